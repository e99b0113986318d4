// The screens after a period and after a match, over a match that the game really played.

#include <algorithm>
#include <string>

#include "database/base/list.h"
#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/league/match/match_teams.h"
#include "game/match/simulation.h"
#include "game/screens/after/after_entries.h"
#include "game/state/felock.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "layouts/end1on1.h"
#include "layouts/keyplyrs.h"
#include "layouts/plrogame.h"
#include "layouts/qstats.h"
#include "layouts/vict1on1.h"
#include "layouts/victory.h"

namespace {

using namespace player;

std::atomic<int> g_bounced;

constexpr int kButton = 0;
constexpr char kLayout[] =
    "[item0]\nnumber_items=1\nxpos=0\nypos=0\nwidth=640\nheight=440\nstyle=1\n"
    "[item1]\nkovtype=2\nxpos=240\nypos=220\nwidth=160\nheight=32\nstyle=8\nIDENT=A\n"
    "text=GLOBALTXT_LOADING\nfont=FONT_LABEL\n";
lminst* g_plain;
std::atomic<int> g_target;  // where its button leads

// A screen with one button, which stands in for game set-up after the match.
void ShowPlainScreen() {
  g_plain = LAYMAN_Load("plain.lay", kLayoutScreen);
  LAYMAN_CreateButton(g_plain, kButton, nullptr, nullptr, [](KOVBUTTONDATA*, int code) {
    if (code != BM_CLICK) return;
    LAYMAN_DisableLayout(g_plain);
    FE_StartTransitionOut(
        [](intptr_t target) {
          LAYMAN_Free(g_plain);
          SCREEN_Set(static_cast<int>(target));
        },
        g_target, kWipeOutToLeft, kLayoutScreen);
  });
  LAYMAN_DisableLayout(g_plain);
  FE_StartTransitionIn([](intptr_t) { LAYMAN_EnableLayout(g_plain); }, 0, kWipeInFromRight,
                       kLayoutScreen);
}

std::atomic<bool> g_oneOnOne;

// One-on-one to 11 on the playground, 765 at home against 350.
void SetUpOneOnOne() {
  GAMESETUP.mode = kModeOneOnOne;
  GAMESETUP.oneonone = true;
  GAMESETUP.ptstowin = 11;
  GAMESETUP.oneononeplr2 = 765;
  GAMESETUP.oneononeplr1 = 350;
}

// The first game set-up plays a match of 30-second quarters, or a game of one-on-one; after it,
// game set-up is the plain screen.
void PlayFirst() {
  static bool played;
  if (std::exchange(played, true)) return ShowPlainScreen();
  if (g_oneOnOne) SetUpOneOnOne();
  GAMESETUP.quarter = 11;
  {
    const ScopedLock lock(FELOCK);
    se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
  }
  SCREEN_Set(kScreenStartMatch);
}

// Stands in for a screen that is not this test's, and leads back to game set-up.
void Bounce() {
  g_bounced = SCREEN_GetCurrent();
  SCREEN_Set(kScreenGameSetup);
}

Start AfterAMatch(Start start = {}, bool one_on_one = false) {
  g_oneOnOne = one_on_one;
  InstallGame();
  WriteScratchFile("demo/layouts/plain.lay", kLayout);
  start.clock_speed = 32;
  start.prepare = [one_on_one] {
    g_oneOnOne = one_on_one;
    SCREEN_SetEntry(kScreenGameSetup, PlayFirst);
    for (const int screen : {kScreenEndGame, kScreenHalftime, kScreenResumeMatch, kScreenSchedule,
                             kScreenOneOnOneSetup})
      SCREEN_SetEntry(screen, Bounce);
  };
  return start;
}

void GoTo(int screen) {
  g_target = screen;
  Click(kButton);
  WaitForScreen(screen);
}

// What the grid shows in a row, column by column as they stand.
std::vector<std::string> Row(int object, int row) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  std::vector<std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
    const char* text = column->cell_callback(grid, column, row);
    cells.emplace_back(text ? text : "");
  }
  return cells;
}

int Sum(int side, int block, int code) {
  int sum = 0;
  for (int i = 0; i < kMatchRosterSize; ++i)
    sum += BOXSCORE[side * kMatchRosterSize + i].value[block][code];
  return sum;
}

std::string Ratio(int side, int block, int made, int attempts) {
  return std::to_string(Sum(side, block, made)) + "/" + std::to_string(Sum(side, block, attempts));
}

enum Side { kHome, kAway };

TEST(AfterTheMatch, QuickStatisticsShowEachPeriodsTeamFiguresAndLeadToThePlayerOfTheGame) {
  Play(AfterAMatch(), [] {
    ASSERT_TRUE(MATCH_IsOver());
    ASSERT_EQ(MATCHGLOBALS.matchstop, kStopEndOfGame);
    GoTo(kScreenQuickStats);
    using namespace layouts::qstats;
    const int last = MATCHGLOBALS.lastperiod;
    EXPECT_EQ(TextOf(kPeriod), last == 3 ? "4th Quarter" : "Overtime");
    // Away, label, home.
    const auto quarter_points = Row(kGrid, 0);
    EXPECT_EQ(quarter_points[0], std::to_string(Sum(kAway, last, kStatPoints)));
    EXPECT_EQ(quarter_points[1], "Points");
    EXPECT_EQ(quarter_points[2], std::to_string(Sum(kHome, last, kStatPoints)));

    ClickNext(kPeriod);
    EXPECT_EQ(TextOf(kPeriod), "Game");
    EXPECT_EQ(Row(kGrid, 0)[0], std::to_string(TEAMRECS[kAway].score));
    EXPECT_EQ(Row(kGrid, 0)[2], std::to_string(TEAMRECS[kHome].score));
    EXPECT_EQ(Row(kGrid, 1)[2],
              Ratio(kHome, kBoxScoreGame, kStatFieldGoalsMade, kStatFieldGoalsAttempted));
    EXPECT_EQ(Row(kGrid, 5)[0],
              Ratio(kAway, kBoxScoreGame, kStatFreeThrowsMade, kStatFreeThrowsAttempted));
    EXPECT_EQ(Row(kGrid, 12)[0], std::to_string(Sum(kAway, kBoxScoreGame, kStatTurnovers)));
    EXPECT_EQ(Row(kGrid, 13)[1], "Assists");
    Shot("qstats");
    ClickNext(kPeriod);
    EXPECT_EQ(TextOf(kPeriod), "1st Quarter");
    ClickPrevious(kPeriod);
    EXPECT_EQ(TextOf(kPeriod), "Game");

    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenPlayerOfGame);
    using namespace layouts::plrogame;
    const PlayerOfGame& chosen = PLROGAME_Chosen();
    const SEPLAYER& player = chosen.player;
    EXPECT_NE(TextOf(kPlayerName).find(player.NAME), std::string::npos) << TextOf(kPlayerName);
    EXPECT_EQ(Row(layouts::plrogame::kGrid, 0)[1],
              std::to_string(BOXSCORE[chosen.line].value[kBoxScoreGame][kStatPoints]));
    EXPECT_EQ(Row(layouts::plrogame::kGrid, 12)[0], "Assists");
    EXPECT_EQ(layouts::plrogame::kGrid, 1);
    Shot("plrogame");
    Click(Toolbar(kToolbarNext));
    WaitUntil("the end-of-game menu", [] { return g_bounced == kScreenEndGame; });
  });
}

TEST(AfterTheMatch, KeyPlayersShowEachSidesBestLine) {
  Play(AfterAMatch({.language = kGerman}), [] {
    GoTo(kScreenKeyPlayers);
    using namespace layouts::keyplyrs;
    EXPECT_EQ(TextOf(kPeriod), "Halbzeit");
    for (const Side side : {kHome, kAway}) {
      const int line = KEYPLYRS_KeyLine(side);
      EXPECT_EQ(line / kMatchRosterSize, side);
      EXPECT_EQ(Row(kGrid, 0)[side == kAway ? 0 : 2],
                std::to_string(BOXSCORE[line].value[kBoxScoreGame][kStatPoints]));
      EXPECT_EQ(Row(kGrid, 11)[side == kAway ? 0 : 2],
                std::to_string(BOXSCORE[line].value[kBoxScoreGame][kStatSteals]));
    }
    EXPECT_EQ(Row(kGrid, 0)[1], "Punkte");
    Shot("keyplyrs");
    Click(Toolbar(kToolbarNext));
    WaitUntil("the pause menu", [] { return g_bounced == kScreenHalftime; });
  });
}

TEST(AfterTheMatch, OneOnOneShowsBothPlayersFiguresAndOffersTheRematch) {
  for (const Language language : {kEnglish, kGerman}) {
    Play(AfterAMatch({.language = language}, /*one_on_one=*/true), [language] {
      ASSERT_TRUE(MATCH_IsOver());
      GoTo(kScreenOneOnOneVictory);
      using namespace layouts::vict1on1;
      EXPECT_EQ(Row(kGrid, 0)[0], std::to_string(TEAMRECS[kAway].score));
      EXPECT_EQ(Row(kGrid, 0)[2], std::to_string(TEAMRECS[kHome].score));
      EXPECT_EQ(Row(kGrid, 1)[2], Ratio(kHome, kBoxScoreGame, kStatTwosMade, kStatTwosAttempted));
      EXPECT_EQ(Row(kGrid, 2)[0],
                Ratio(kAway, kBoxScoreGame, kStatThreesMade, kStatThreesAttempted));
      EXPECT_EQ(Row(kGrid, 6)[0], std::to_string(Sum(kAway, kBoxScoreGame, kStatFouls)));
      EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
      Shot("vict1on1");

      // Cancelling the choices comes back to a screen that still works.
      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenOneOnOneEnd);
      Shot("end1on1");
      Click(layouts::end1on1::kCancelButton);
      WaitForScreen(kScreenOneOnOneVictory);
      WaitUntilIdle();
      EXPECT_TRUE(CanClick(Toolbar(kToolbarNext)));

      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenOneOnOneEnd);
      // Both leave the front end for the match, which here is over, so that it is played anew.
      const bool rematch = language == kEnglish;
      Click(rematch ? layouts::end1on1::kWinnerButton : layouts::end1on1::kPlayersButton);
      WaitForScreen(kScreenGameSetup);
      EXPECT_EQ(MATCHSETUP.restartmatch, rematch ? 1 : 0);
    });
  }
}

TEST(AfterTheMatch, VictoryShowsTheChampionAndTurnsTheLeagueOver) {
  Play(AfterAMatch(), [] {
    feglobal.keephistory = 1;
    feglobal.leaguekind = kLeagueFranchise;
    feglobal.offseason = 0;
    feglobal.playoffbracket[kPlayoffEntryCount - 1].team = MATCHSETUP.home_team.TEAMNUM;
    GoTo(kScreenVictory);
    EXPECT_EQ(VICTORY_Champion().TEAMNUM, MATCHSETUP.home_team.TEAMNUM);
    Shot("victory");
    Click(Toolbar(kToolbarNext));
    WaitUntil("the schedule", [] { return g_bounced == kScreenSchedule; });
  });
}

}  // namespace
