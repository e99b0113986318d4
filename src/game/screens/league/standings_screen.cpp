#include "game/screens/entries.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/frontend/screen_switch.h"
#include "game/league/saves/saves.h"
#include "game/league/season/divisions.h"
#include "game/league/season/standings.h"
#include "game/league/tables/teams.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "layouts/standing.h"

namespace {

using namespace layouts::standing;

// The column file may put any of the last three in the place of another.
enum Column {
  kMarks,
  kTeam,
  kWins,
  kLosses,
  kGamesBehind,
  kPercentage,
  kStreak,
  kDivisionRecord,
  kConferenceRecord,
  kLastTen,
};

constexpr const char* kColumnTitles[] = {"",       "TXT_TEAM", "TXT_W",     "TXT_L",
                                         "TXT_GB", "TXT_%",    "TXT_STREAK"};
constexpr const char* kViewNames[] = {"TXT_COASTAL_DIVISION",
                                      "TXT_PRAIRIE_DIVISION",
                                      "TXT_UPLANDS_DIVISION",
                                      "TXT_SEABOARD_DIVISION",
                                      "TXT_WESTERN_CONFERENCE",
                                      "TXT_EASTERN_CONFERENCE",
                                      "TXT_LEAGUE"};

// The all-star teams bear the crests of their conferences.
constexpr int16_t kEastTeam = 30;
constexpr int16_t kWestTeam = 31;

constexpr uint32_t kUserClinchedColour = 0xFFFCFC98;
constexpr uint32_t kUserEliminatedColour = 0xFFFE6F7C;
constexpr int kLineHeight = 15;
constexpr int kChoiceGameSetup = 100;

void STANDING_Exit(int choice);
int NextScreen(int choice) {
  return choice == kChoiceGameSetup ? kScreenGameSetup : SCREEN_AfterGame();
}

Screen g_screen({.name = "standing", .on_exit = STANDING_Exit, .next_screen = NextScreen});
STANDINGVARS* g_standings;  // under FELOCK

// The cells

uint32_t RowColour(const STANDINGENTRY& entry) {
  if (entry.marks & STANDMARK_CLINCHED)
    return entry.isuser ? kUserClinchedColour : g_standings->clinchedcolour;
  if (entry.marks & STANDMARK_ELIMINATED)
    return entry.isuser ? kUserEliminatedColour : g_standings->eliminatedcolour;
  return entry.isuser ? COLOURCACHE.def_white : g_standings->normalcolour;
}

const char* GamesBehind(TextBuffer text, const STANDINGENTRY& entry) {
  const int half_games = g_standings->viewlist[0]->diff - entry.diff;
  return half_games ? LOCALE_FormatFixed(text, static_cast<float>(half_games) / 2, 1) : " -";
}

const char* Streak(std::span<char> text, int streak) {
  if (streak == 0) return TEXT_Get("TXT_STREAK0");
  return TEXT_Format(text, TEXT_Get(streak > 0 ? "TXT_STREAK+" : "TXT_STREAK-"), std::abs(streak));
}

const char* LastTen(std::span<char> text, const STANDINGENTRY& entry) {
  const int games = std::clamp<int>(entry.played, 0, 10);
  const int wins = std::popcount(entry.lastten & ((1u << games) - 1));
  return TEXT_Format(text, "%d-%d", wins, games - wins);
}

const char* STANDING_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[40];
  if (!g_standings || row >= g_standings->numview) return nullptr;
  const STANDINGENTRY& entry = *g_standings->viewlist[row];
  column->text_colour = column->current_text_colour = RowColour(entry);
  switch (column->id) {
    case kMarks:
      return TEXT_Format(text, "%s%s", entry.divleader ? "+" : "",
                         entry.marks & STANDMARK_DIVISION ? "*" : "");
    case kTeam: return entry.team.CITYNAME;
    case kWins: return TEXT_Format(text, "%d", entry.wins);
    case kLosses: return TEXT_Format(text, "%d", entry.played - entry.wins);
    case kGamesBehind: return GamesBehind(text, entry);
    case kPercentage: return LOCALE_FormatAverage(text, entry.wins, entry.played);
    case kStreak: return Streak(text, entry.team.WINSTREAK);
    case kDivisionRecord: return TEXT_Format(text, "%d-%d", entry.divwins, entry.divlosses);
    case kConferenceRecord: return TEXT_Format(text, "%d-%d", entry.confwins, entry.conflosses);
    case kLastTen: return LastTen(text, entry);
    default: return "";
  }
}

int AlignmentOf(int column) {
  if (column == kMarks) return VOALIGN_CENTRE;
  return column == kTeam ? VOALIGN_LEFT : VOALIGN_RIGHT;
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_SILENT | VOGRIDSTYLE_AUTOVERTICALBAR |
      VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, g_standings->numview, /*header_rows=*/1, 0, 0, 0, nullptr,
                        nullptr, nullptr, "standing.gcd");
  TABLE_AddColumns(g_screen, kGrid, kColumnTitles, AlignmentOf, STANDING_ColDispFunc, kLineHeight);
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kScrollBar, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kScrollBar);
}

// The views

// Null for the league, whose own crest the logo then shows.
const SETEAM* STANDING_GetViewLogo() {
  static SETEAM team;
  const int view = g_standings->view;
  if (view == kViewLeague) return nullptr;
  const ScopedLock lock(FELOCK);
  se_teams_seek(view == kViewWest || view < kDivisionCount / 2 ? kWestTeam : kEastTeam);
  se_teams_read(&team, 1);
  return &team;
}

void ChooseView(int view) {
  if (view == g_standings->view) return;
  {
    const ScopedLock lock(FELOCK);
    g_standings->view = view;
    STANDING_SelectView(g_standings);
  }
  LAYMAN_SetGridRowCount(g_screen, kGrid, g_standings->numview);
  LAYMAN_SetGridTopRow(g_screen, kGrid, 0);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  LAYMAN_SetLogo(g_screen, kLogo, STANDING_GetViewLogo());
}

Selector View() { return {kView, kViewList, kViewNames, g_standings->view, ChooseView}; }

// Unlike the other screens' arrows, the left one leads down the list.
void STANDING_OnViewButton(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgLeftClicked) return View().Handle(g_screen, kMsgRightClicked);
  View().Handle(g_screen, code == kMsgRightClicked ? int{kMsgLeftClicked} : code);
}

// Leaving

// It asks in every game mode.
void STANDING_OnToolBarTarget(int screen) {
  if (screen != kScreenGameSetup) return g_screen.LeaveFor(screen);
  g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceGameSetup,
                       kWipeOutToLeft);
}

// The grid saves its columns as it is destroyed.
void STANDING_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  STANDING_Release(std::exchange(g_standings, nullptr));
  if (choice == kChoiceGameSetup) se_reset_mode_database();
}

}  // namespace

void STANDING_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  {
    const ScopedLock lock(FELOCK);
    league::SeatDefaultDivisions();
    g_standings = STANDING_Compute(MATCHSETUP.selteam);
  }
  if (!g_standings) return SCREEN_Set(kScreenGameSetup);

  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  View().Create(g_screen, STANDING_OnViewButton);
  CreateGrid();
  g_screen.CreateTexts({kLeaderLegend, kChampionLegend, kClinchedLegend, kEliminatedLegend});
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, STANDING_GetViewLogo(), nullptr);
  g_screen.AddToolbar(nullptr, STANDING_OnToolBarTarget);
  g_screen.Show();
}
