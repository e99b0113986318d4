// The best player of each side so far, by the key-player rating, at half time and from the pause
// menu.
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/render/player/player_figures.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stat_grid.h"
#include "game/screens/after/stat_lines.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/keyplyrs.h"

namespace {

using namespace layouts::keyplyrs;

enum Column { kHomeColumn, kAwayColumn, kLabelColumn };
enum Side { kHome, kAway };

constexpr int kRowCount = 14;
constexpr int kRowsInView = 6;

// The match's figures that the portraits borrowed get their own players back.
void KEYPLYRS_Exit(int) {
  SPEECH_StopAll();
  SPEECH_StopTask();
  const ScopedLock lock(FELOCK);
  PLRMODEL_FreeCommon();
  PLRMODEL_Release();
}

int KEYPLYRS_NextScreen(int choice) {
  if (choice == kChoiceNext || SCREEN_GetPrevious() == kScreenHalftime) return kScreenHalftime;
  return kScreenQuickStats;
}

// The commentators introduce the key players.
constexpr int kKeyPlayersLine = 56;

void KEYPLYRS_EnterDone() {
  SPEECH_StartTask();
  PBP_ScreenLines(kKeyPlayersLine);
}

Screen g_screen({.name = "keyplyrs",
                 .on_shown = KEYPLYRS_EnterDone,
                 .on_exit = KEYPLYRS_Exit,
                 .next_screen = KEYPLYRS_NextScreen});

PeriodList g_periods;
int g_keyLine[2];  // home 0-11, away 12-23
struct Line {
  const char* label;
  char value[2][11];
};
Line g_lines[kRowCount];

const SEPLAYER& PlayerOfLine(int line) {
  return line < kMatchRosterSize ? MATCHSETUP.home.players[line]
                                 : MATCHSETUP.away.players[line - kMatchRosterSize];
}

void KEYPLYRS_FindKeyPlayers() {
  for (const Side side : {kHome, kAway}) g_keyLine[side] = STATLINE_BestLine(side, nullptr);
}

void KEYPLYRS_BuildLines() {
  const std::span<const StatRow> rows = STATLINE_Rows(/*player_of_game=*/false);
  for (size_t i = 0; i < rows.size(); ++i) {
    g_lines[i].label = TEXT_Get(rows[i].label);
    for (const Side side : {kHome, kAway})
      STATLINE_PlayerValue(g_lines[i].value[side], rows[i], g_keyLine[side], g_periods.Block());
  }
}

const char* KEYPLYRS_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  if (row < 0 || row >= kRowCount) return nullptr;
  switch (column->id) {
    case kHomeColumn: return g_lines[row].value[kHome];
    case kAwayColumn: return g_lines[row].value[kAway];
    default: return g_lines[row].label;
  }
}

void KEYPLYRS_ChoosePeriod(int entry) {
  {
    const ScopedLock lock(FELOCK);
    g_periods.current = entry;
    KEYPLYRS_BuildLines();
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector Period() {
  return STATLINE_PeriodSelector(g_periods, kPeriod, kPeriodList, KEYPLYRS_ChoosePeriod);
}

void KEYPLYRS_OnPeriodButton(KOVMLTIBUTDATA*, int code) { Period().Handle(g_screen, code); }

void KEYPLYRS_OnToolBarMSG(int choice) { g_screen.Leave(choice, kWipeOutToLeft); }

}  // namespace

void KEYPLYRS_Enter() {
  if (g_screen.IsBuilt()) return;
  {
    const ScopedLock lock(FELOCK);
    PLRMODEL_LoadCommon();
    g_periods = STATLINE_BuildPeriods(PeriodsOf::kKeyPlayers);
    KEYPLYRS_FindKeyPlayers();
    KEYPLYRS_BuildLines();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateLogo(g_screen, kHomeLogo, nullptr, &MATCHSETUP.home_team, nullptr);
  LAYMAN_CreateLogo(g_screen, kAwayLogo, nullptr, &MATCHSETUP.away_team, nullptr);
  LAYMAN_CreatePortrait(g_screen, kAwayPortrait, nullptr, &MATCHSETUP.away_team,
                        &PlayerOfLine(g_keyLine[kAway]), nullptr);
  LAYMAN_CreatePortrait(g_screen, kHomePortrait, nullptr, &MATCHSETUP.home_team,
                        &PlayerOfLine(g_keyLine[kHome]), nullptr);
  Period().Create(g_screen, KEYPLYRS_OnPeriodButton);
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, kRowCount, /*header_rows=*/0, 0, 0, 0, nullptr, nullptr,
                        nullptr, "keyplyrs.gcd");
  STATGRID_AddColumns(g_screen, kGrid, {kAwayColumn, kLabelColumn, kHomeColumn}, kLabelColumn,
                      KEYPLYRS_ColDispFunc);
  LAYMAN_CreateSlider(g_screen, kScrollBar, 0, kRowCount, kRowsInView, 1, nullptr, nullptr,
                      nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kScrollBar);
  g_screen.AddToolbar(KEYPLYRS_OnToolBarMSG);
  TOOLBAR_Command(kToolbarHide,
                  kToolbarMainBit | kToolbarTeamBit | kToolbarStatsBit | kToolbarSaveBit);
  g_screen.Show();
}

int KEYPLYRS_KeyLine(int side) { return g_keyLine[side]; }
