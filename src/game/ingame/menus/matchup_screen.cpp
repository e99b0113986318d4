// The defensive match-ups of one side over the suspended match: each row is a place of the side's
// line-up, the man he guards, and how hard that man is defended. Every change goes to the match at
// once through the match-up message, whose answer fills the rows again.
#include <array>
#include <cstdio>

#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/menus/leaving.h"
#include "game/ingame/menus/lineup_text.h"
#include "game/ingame/menus/menus.h"
#include "game/league/players/player_text.h"
#include "game/net/window_messages.h"
#include "game/settings/game_options.h"
#include "game/state/actor.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "game/state/team_record.h"
#include "layouts/matchup.h"
#include "platform/text.h"

namespace {

using namespace layouts::matchup;

constexpr int kRows = 5;
enum SideIndex { kHome, kAway };

enum RowColumn {
  kPlaceColumn,
  kNumberColumn,
  kNameColumn,
  kOpponentPlaceColumn,
  kOpponentNumberColumn,
  kOpponentNameColumn,
  kDoubleTeamColumn,
  kPressureColumn,
  kRowColumns
};
// The objects of each column, by row.
constexpr int kRowObjects[kRowColumns][kRows] = {
    {kPlace1, kPlace2, kPlace3, kPlace4, kPlace5},
    {kNumber1, kNumber2, kNumber3, kNumber4, kNumber5},
    {kName1, kName2, kName3, kName4, kName5},
    {kOpponentPlace1, kOpponentPlace2, kOpponentPlace3, kOpponentPlace4, kOpponentPlace5},
    {kOpponentNumber1, kOpponentNumber2, kOpponentNumber3, kOpponentNumber4, kOpponentNumber5},
    {kOpponentName1, kOpponentName2, kOpponentName3, kOpponentName4, kOpponentName5},
    {kDoubleTeam1, kDoubleTeam2, kDoubleTeam3, kDoubleTeam4, kDoubleTeam5},
    {kPressure1, kPressure2, kPressure3, kPressure4, kPressure5},
};

constexpr const char* kDoubleTeamNames[kDoubleTeamChoices] = {"TXT_AUTO", "TXT_NO", "TXT_YES"};
constexpr const char* kPressureNames[kPressures] = {"TXT_AUTO", "TXT_LOW", "TXT_MED", "TXT_HIGH"};

struct Matchups {
  int side = kHome;
  int current_row = 0;
  int highlight_row = -1;
  std::array<MPMATCHUP, 2> at_entry{};
  const char* team_names[2] = {};
  std::array<std::array<std::array<char, 64>, kRowColumns>, kRows> texts{};
};
Matchups g_matchups;

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void OnExit(int choice);
int NextScreen(int choice);

Screen g_screen(
    {.name = "matchup", .on_message = OnMessage, .on_exit = OnExit, .next_screen = NextScreen});

int ObjectAt(int column, int row) { return kRowObjects[column][row]; }

// Which column and row an object is.
bool Locate(int object, int* column, int* row) {
  for (int c = 0; c < kRowColumns; ++c)
    for (int r = 0; r < kRows; ++r)
      if (kRowObjects[c][r] == object) {
        *column = c;
        *row = r;
        return true;
      }
  return false;
}

const SETEAM& TeamRow(int side) {
  return side == kHome ? MATCHSETUP.home_team : MATCHSETUP.away_team;
}

// The player and the text of a line-up place of a side.
const ACTOR* OnCourt(int side, int place) { return ACTOR_Object(side * kRows + place); }

void Write(int column, int row, const char* text) {
  platform::CopyText(g_matchups.texts[row][column], text);
  LAYMAN_SetText(g_screen, ObjectAt(column, row), g_matchups.texts[row][column].data());
}

void WritePlayer(int first_column, int row, const ACTOR* actor, int place) {
  char text[64] = "";
  Write(first_column, row, TEXT_Get(menus::PositionKey(place)));
  if (actor && actor->player) {
    SEPLAYER copy = *actor->player;
    se_playr_text(kStatJersey, &copy, text, 8);
    Write(first_column + 1, row, text);
    Write(first_column + 2, row, menus::ShortName(copy));
  } else {
    Write(first_column + 1, row, "");
    Write(first_column + 2, row, "");
  }
}

void Highlight(int row, bool on) {
  for (int column = 0; column < kRowColumns; ++column) {
    const int object = ObjectAt(column, row);
    LAYMAN_SetColour(g_screen, object, 2, on ? COLOURCACHE.text1 : COLOURCACHE.text2);
    LAYMAN_SetColour(g_screen, object, 0, on ? COLOURCACHE.text2 : COLOURCACHE.text1);
  }
}

void MoveHighlight(int row) {
  if (g_matchups.highlight_row >= 0) Highlight(g_matchups.highlight_row, false);
  g_matchups.highlight_row = row;
  Highlight(row, true);
}

void Fill() {
  const int side = g_matchups.side;
  LAYMAN_SetText(g_screen, kSideName,
                 TEXT_Get(side == kHome ? "GLOBALTXT_HOME" : "GLOBALTXT_AWAY"));
  const MPMATCHUP record = MP_GetMatchup(side);
  for (int row = 0; row < kRows; ++row) {
    WritePlayer(kPlaceColumn, row, OnCourt(side, row), row);
    const int guarded = record.guardindex[row];
    const int opponent_place = guarded - (1 - side) * kRows;
    const bool known = opponent_place >= 0 && opponent_place < kRows;
    WritePlayer(kOpponentPlaceColumn, row, known ? OnCourt(1 - side, opponent_place) : nullptr,
                known ? opponent_place : -1);
    const MPMATCHUP* defended = &record;
    const int index = known ? opponent_place : 0;
    Write(kDoubleTeamColumn, row,
          TEXT_Get(kDoubleTeamNames[defended->doubleteam[index] % kDoubleTeamChoices]));
    Write(kPressureColumn, row, TEXT_Get(kPressureNames[defended->pressure[index] % kPressures]));
  }
  // In a network game only the machine that plays the side may change it.
  if (!MP_IsActive()) return;
  const bool ours = CONTSET_CountSide(/*home=*/side == kHome, /*all_slots=*/false) > 0;
  for (int column = 0; column < kRowColumns; ++column)
    for (int row = 0; row < kRows; ++row) g_screen.SetEnabled({ObjectAt(column, row)}, ours);
}

// Changing

void OnRow(KOVTEXTCONTROL* text, int code) {
  int column, row;
  if (code != WM_LBUTTONDOWN || !Locate(text->id, &column, &row)) return;
  if (column <= kNameColumn) {
    g_matchups.current_row = row;
    return MoveHighlight(row);
  }
  MPMATCHUP record = MP_GetMatchup(g_matchups.side);
  const int place = record.guardindex[row] - (1 - g_matchups.side) * kRows;
  if (column <= kOpponentNameColumn) {
    std::swap(record.guardindex[row], record.guardindex[g_matchups.current_row]);
  } else if (place >= 0 && place < kRows && column == kDoubleTeamColumn) {
    record.doubleteam[place] =
        static_cast<uint8_t>((record.doubleteam[place] + 1) % kDoubleTeamChoices);
  } else if (place >= 0 && place < kRows) {
    record.pressure[place] = static_cast<uint8_t>((record.pressure[place] + 1) % kPressures);
  }
  MP_SendPlayerSetup(record);
}

void ShowSide(int side) {
  g_matchups.side = side;
  LAYMAN_SetLogo(g_screen, kLogo, &TeamRow(side));
  Fill();
}

Selector TeamChooser() {
  return {kTeam, kTeamList, g_matchups.team_names, g_matchups.side, ShowSide, 0, VOLISTSTYLE_TEXTS};
}

void OnMessage(HWND, UINT message, WPARAM, LPARAM) {
  if (message == kMsgMatchupChanged) Fill();
}

// Leaving

void OnToolbarTarget(int screen) { menus::LeaveFor(g_screen, screen); }

void OnExit(int choice) {
  if (choice == kChoiceBack)
    for (const MPMATCHUP& record : g_matchups.at_entry) MP_SendPlayerSetup(record);
  if (choice == menus::kChoiceLeaveMatch) {
    INGAMESCREEN_QuitMatch();
  }
}

int NextScreen(int choice) {
  if (choice == menus::kChoiceLeaveMatch) return kScreenGameSetup;
  if (choice == kChoiceBack && GAMESETUP.mode == kModeMultiplayer) return kScreenDisconnected;
  return SCREEN_AfterGame();
}

void CreateRows() {
  for (int column = 0; column < kRowColumns; ++column)
    for (int row = 0; row < kRows; ++row)
      LAYMAN_CreateText(g_screen, ObjectAt(column, row), "", 0, nullptr, OnRow);
}

}  // namespace

void MATCHUP_Enter() {
  if (g_screen.IsBuilt()) return;
  g_matchups.current_row = 0;
  g_matchups.highlight_row = -1;
  for (const int side : {kHome, kAway}) {
    g_matchups.at_entry[side] = MP_GetMatchup(side);
    g_matchups.team_names[side] = TeamRow(side).CITYNAME;
  }
  const bool home_users = CONTSET_CountSide(/*home=*/true, /*all_slots=*/false) > 0;
  const bool away_users = CONTSET_CountSide(/*home=*/false, /*all_slots=*/false) > 0;
  g_matchups.side = home_users || !away_users ? kHome : kAway;
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kPlaceHeading, kNumberHeading, kNameHeading, kOpponentPlaceHeading,
                        kOpponentNumberHeading, kOpponentNameHeading, kDoubleTeamHeading,
                        kPressureHeading, kSideName});
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, &TeamRow(g_matchups.side), nullptr);
  TeamChooser().Create(g_screen,
                       [](KOVMLTIBUTDATA*, int code) { TeamChooser().Handle(g_screen, code); });
  CreateRows();
  ShowSide(g_matchups.side);
  MoveHighlight(0);
  g_screen.AddToolbar(nullptr, OnToolbarTarget);
  TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
  TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  if (MP_IsActive()) TOOLBAR_Command(kToolbarHide, kToolbarBackBit);
  g_screen.Show();
}
