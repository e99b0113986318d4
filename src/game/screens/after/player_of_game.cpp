// The one best player of the match, after its end: each side's best by the key-player rating, and
// 20 more to the winners' man.
#include <utility>

#include "game/audio/commentary/play_by_play.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/league/players/player_text.h"
#include "game/render/player/player_figures.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_pose.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stat_grid.h"
#include "game/screens/after/stat_lines.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/team_record.h"
#include "layouts/plrogame.h"
#include "vaun/font/game_font.h"

namespace {

using namespace layouts::plrogame;

enum Column { kLabelColumn, kValueColumn };
enum Side { kHome, kAway };

constexpr int kRowCount = 13;
constexpr float kWinnersBonus = 20.0f;

// The chosen player stands in the screen's figure, the viewer's player of draw slot 8, who gets
// back the player he showed as the screen goes. Over the match the figure is the match's actor 32,
// who is lent for the while.
bool g_lent = false;
FEPLAYER g_keptFigure;

void PLROGAME_ShowChosen(const SEPLAYER& chosen, const SETEAM& team, bool home) {
  if (g_bInMatch) return PLRMODEL_PresentPlayer(chosen, home ? kHome : kAway);
  const FEPLAYER* figure = FEPLAYER_Slot(kFirstFigureSlot);
  if (g_lent || !figure) return;
  g_lent = true;
  g_keptFigure = *figure;
  FEPLAYER_ShowPlayer(chosen, team);
  PLRMODEL_RebuildTextures();
}

void PLROGAME_GiveBack() {
  PLRMODEL_GiveBackPresented();
  if (!std::exchange(g_lent, false)) return;
  FEPLAYER_ShowPlayer(g_keptFigure.info, g_keptFigure.team);
  PLRMODEL_RebuildTextures();
}

void PLROGAME_Exit(int) {
  SPEECH_StopAll();
  SPEECH_StopTask();
  const ScopedLock lock(FELOCK);
  PLROGAME_GiveBack();
}

int PLROGAME_NextScreen(int choice) {
  if (choice == kChoiceConnectionLost) return kScreenDisconnected;
  return choice == kChoiceNext ? kScreenEndGame : SCREEN_GetPrevious();
}

// The commentators introduce the player of the game.
constexpr int kPlayerOfGameLine = 57;

void PLROGAME_EnterDone() {
  SPEECH_StartTask();
  PBP_ScreenLines(kPlayerOfGameLine);
}

void PLROGAME_OnGlobalMsg(HWND, UINT message, WPARAM, LPARAM);

Screen g_screen({.name = "plrogame",
                 .on_shown = PLROGAME_EnterDone,
                 .on_message = PLROGAME_OnGlobalMsg,
                 .on_exit = PLROGAME_Exit,
                 .next_screen = PLROGAME_NextScreen});

void PLROGAME_OnGlobalMsg(HWND, UINT message, WPARAM, LPARAM) {
  if (message != kMsgConnectionLost) return;
  INGAME_LeaveNetworkGame();
  g_screen.Leave(kChoiceConnectionLost, kWipeOutToLeft);
}

PeriodList g_periods;
PlayerOfGame g_chosen;
struct Line {
  const char* label;
  char value[10];
};
Line g_lines[kRowCount];
char g_name[80];

void PLROGAME_PickPlayer() {
  float rating[2];
  const int line[2] = {STATLINE_BestLine(kHome, &rating[kHome]),
                       STATLINE_BestLine(kAway, &rating[kAway])};
  if (TEAMRECS[kHome].score > TEAMRECS[kAway].score)
    rating[kHome] += kWinnersBonus;
  else
    rating[kAway] += kWinnersBonus;
  // A tie goes to the away side.
  const Side side = rating[kAway] < rating[kHome] ? kHome : kAway;
  g_chosen.line = line[side];
  g_chosen.home = side == kHome;
  g_chosen.team = side == kHome ? MATCHSETUP.home_team : MATCHSETUP.away_team;
  g_chosen.player = side == kHome ? MATCHSETUP.home.players[line[side]]
                                  : MATCHSETUP.away.players[line[side] - kMatchRosterSize];
}

void PLROGAME_BuildLines() {
  const std::span<const StatRow> rows = STATLINE_Rows(/*player_of_game=*/true);
  for (size_t i = 0; i < rows.size(); ++i) {
    g_lines[i].label = TEXT_Get(rows[i].label);
    STATLINE_PlayerValue(g_lines[i].value, rows[i], g_chosen.line, g_periods.Block());
  }
}

// The jersey, the first name (or its initial), the last name and the position, each as the league
// writes it.
void PLROGAME_WriteName(bool initial) {
  char part[80];
  g_name[0] = '\0';
  for (const int stat : {kStatJersey, kStatFirstName, kStatLastName, kStatPosition}) {
    se_playr_text(stat, &g_chosen.player, part, sizeof part);
    if (initial && stat == kStatFirstName && part[0]) {
      size_t letter = 1;
      if (static_cast<unsigned char>(part[0]) >= 0xC0)
        while ((static_cast<unsigned char>(part[letter]) & 0xC0) == 0x80) ++letter;
      part[letter] = '.';
      part[letter + 1] = '\0';
    }
    TEXT_Format(g_name, g_name[0] ? "%s %s" : "%s%s", g_name, part);
  }
}

// The name stays within its box, which ends where the figure's column begins: in the box's own
// font when it fits, else in the first smaller one that does; a name too long for the smallest
// gives the first name as its initial.
void PLROGAME_FitName() {
  const laymanobj& object = static_cast<lminst*>(g_screen)->objects[kPlayerName];
  int& font = object.attributes_as<TextAttributes>().font;
  const int own = font;
  const ScopedLock lock(FELOCK);
  for (const bool initial : {false, true}) {
    PLROGAME_WriteName(initial);
    for (const int smaller : {own, int{kFontRegular}, int{kFontSmall}, int{kFontSmaller}}) {
      font = smaller;
      FONT_Select(font);
      if (FONT_TextWidth(kFontCurrent, g_name) <= object.width) return;
    }
  }
}

const char* PLROGAME_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  if (row < 0 || row >= kRowCount) return nullptr;
  return column->id == kLabelColumn ? g_lines[row].label : g_lines[row].value;
}

void PLROGAME_ChoosePeriod(int entry) {
  {
    const ScopedLock lock(FELOCK);
    g_periods.current = entry;
    PLROGAME_BuildLines();
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector Period() {
  return STATLINE_PeriodSelector(g_periods, kPeriod, kPeriodList, PLROGAME_ChoosePeriod);
}

void PLROGAME_OnPeriodButton(KOVMLTIBUTDATA*, int code) { Period().Handle(g_screen, code); }

void PLROGAME_OnToolBarMSG(int choice) { g_screen.Leave(choice, kWipeOutToLeft); }

}  // namespace

void PLROGAME_Enter() {
  if (g_screen.IsBuilt()) return;
  {
    const ScopedLock lock(FELOCK);
    g_periods = STATLINE_BuildPeriods(PeriodsOf::kPlayerOfGame);
    PLROGAME_PickPlayer();
    PLROGAME_BuildLines();
    PLROGAME_ShowChosen(g_chosen.player, g_chosen.team, g_chosen.home);
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, &g_chosen.team, nullptr);
  PLROGAME_FitName();
  LAYMAN_CreateText(g_screen, kPlayerName, g_name);
  Period().Create(g_screen, PLROGAME_OnPeriodButton);
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, kRowCount, /*header_rows=*/0, 0, 0, 0, nullptr, nullptr,
                        nullptr, "plrogame.gcd");
  STATGRID_AddColumns(g_screen, kGrid, {kLabelColumn, kValueColumn}, kLabelColumn,
                      PLROGAME_ColDispFunc);
  g_screen.AddToolbar(PLROGAME_OnToolBarMSG);
  TOOLBAR_Command(kToolbarHide, kToolbarMenuBits);
  g_screen.Show();
}

const PlayerOfGame& PLROGAME_Chosen() { return g_chosen; }
