// The screens after a period and after a match, over a match that the game really played.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "database/base/list.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/screen.h"
#include "game/base/vpath.h"
#include "game/driver/game_run.h"
#include "game/driver/plain_screen.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/layout/create.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/league/match/match_teams.h"
#include "game/match/loop/match_loop.h"
#include "game/match/saved/saved_match.h"
#include "game/match/simulation.h"
#include "game/render/player/player_pose.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/player_stats.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user.h"
#include "layouts/compare.h"
#include "layouts/end1on1.h"
#include "layouts/keyplyrs.h"
#include "layouts/playstat.h"
#include "layouts/plrogame.h"
#include "layouts/plyrcalc.h"
#include "layouts/qstats.h"
#include "layouts/scenario.h"
#include "layouts/teamstat.h"
#include "layouts/userstat.h"
#include "layouts/vict1on1.h"
#include "layouts/victory.h"
#include "layouts/viewplr.h"
#include "platform/folder.h"
#include "platform/keyboard.h"
#include "platform/player_input.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/font/game_font.h"

namespace {

using namespace player;

std::atomic<int> g_bounced;

using plain::kButton;

std::atomic<bool> g_oneOnOne, g_userOnSide;

// The rows between `top` and `bottom` in which something far brighter than the screen's dark
// ground shows between the columns `left` and `right`: the player figure that stands there.
struct Rows {
  int first = -1, last = -1;
};
Rows BrightRows(const platform::Frame& frame, int left, int right, int top, int bottom) {
  constexpr int kBright = 330;  // of 765, the sum of the three colours
  constexpr int kPixelsInARow = 3;
  Rows rows;
  for (int y = top; y < bottom; ++y) {
    int bright = 0;
    for (int x = left; x < right; ++x) {
      const uint16_t pixel = frame.at(x, y);
      const int sum = ((pixel >> 11) << 3) + (((pixel >> 5) & 63) << 2) + ((pixel & 31) << 3);
      bright += sum > kBright;
    }
    if (bright < kPixelsInARow) continue;
    if (rows.first < 0) rows.first = y;
    rows.last = y;
  }
  return rows;
}

// One-on-one to 11 on the playground, 765 at home against 350.
void SetUpOneOnOne() {
  GAMESETUP.mode = kModeOneOnOne;
  GAMESETUP.oneonone = true;
  GAMESETUP.ptstowin = 11;
  GAMESETUP.oneononeplr2 = 765;
  GAMESETUP.oneononeplr1 = 350;
}

// The screens that the match itself opens at the ends of periods, which wait for a click: the
// match plays through them, and the test visits them afterwards. The match's own screens are
// clicked through by the tests of the match.
constexpr int kScreensOverPeriodEnds[] = {kScreenKeyPlayers,      kScreenPlayerOfGame,
                                          kScreenOneOnOneVictory, kScreenEqualScore,
                                          kScreenHalftime,        kScreenEndGame};
ScreenEntry g_overPeriodEnds[std::size(kScreensOverPeriodEnds)];

// The first game set-up plays a match of 30-second quarters, or a game of one-on-one; after it,
// game set-up is the plain screen.
void PlayFirst() {
  static bool played;
  if (std::exchange(played, true)) {
    for (size_t i = 0; i < std::size(kScreensOverPeriodEnds); ++i)
      if (g_overPeriodEnds[i]) SCREEN_SetEntry(kScreensOverPeriodEnds[i], g_overPeriodEnds[i]);
    return plain::Enter();
  }
  if (g_oneOnOne) SetUpOneOnOne();
  // The first controller joins the home side, with nobody logged in on it.
  if (g_userOnSide) GAMESETUP.ctrlside[0] = kSideHome;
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

Start AfterAMatch(Start start = {}, bool one_on_one = false, bool user_on_side = false) {
  InstallGame();
  plain::WriteLayout();
  start.clock_speed = 32;
  start.prepare = [one_on_one, user_on_side] {
    g_oneOnOne = one_on_one;
    g_userOnSide = user_on_side;
    SCREEN_SetEntry(kScreenGameSetup, PlayFirst);
    for (const int screen : {kScreenEndGame, kScreenHalftime, kScreenResumeMatch, kScreenSchedule,
                             kScreenOneOnOneSetup})
      SCREEN_SetEntry(screen, Bounce);
    for (size_t i = 0; i < std::size(kScreensOverPeriodEnds); ++i)
      g_overPeriodEnds[i] = SCREEN_SetEntry(kScreensOverPeriodEnds[i], nullptr);
  };
  return start;
}

void GoTo(int screen) {
  plain::target = screen;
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

// The cells of a row by column id, hidden columns too.
std::map<int, std::string> Cells(int object, int row) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  if (grid->prerender_callback) grid->prerender_callback(grid, row);
  if (grid->row_callback) grid->row_callback(grid, 0);
  std::map<int, std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
    const char* text = column->cell_callback(grid, column, row);
    cells[column->id] = text ? text : "";
  }
  return cells;
}

int RowCount(int object) { return VOCT_GridGetRowCount(WindowOf(object)); }

// The screens below see the match as one that is still loaded, as they do over a pause.
void EnterInTheMatch(int screen) {
  OnGameThread([] { g_bInMatch = true; });
  GoTo(screen);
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

// The player of the game's name, however long, is written whole within its box, which ends at the
// grid's right edge, before the column where the figure stands.
TEST(AfterTheMatch, ThePlayerOfTheGamesLongNameStaysWithinItsBox) {
  Play(AfterAMatch(), [] {
    ASSERT_TRUE(MATCH_IsOver());
    std::vector<std::pair<std::string, std::string>> names;
    OnGameThread([&] {
      for (MatchSide* side : {&MATCHSETUP.home, &MATCHSETUP.away})
        for (SEPLAYER& player : side->players) {
          names.emplace_back(player.FNAME, player.NAME);
          std::snprintf(player.FNAME, sizeof player.FNAME, "Maximilianovich");
          std::snprintf(player.NAME, sizeof player.NAME, "Vanderschootenberg");
        }
    });
    GoTo(kScreenPlayerOfGame);
    using namespace layouts::plrogame;
    EXPECT_NE(TextOf(kPlayerName).find("Vanderschootenberg"), std::string::npos);
    const platform::Frame frame = Shot("plrogame_long_name");
    const RECT box = RectOf(kPlayerName), grid = RectOf(kGrid);
    EXPECT_LE(box.right, grid.right);
    // The lettering's amber, from the box's left to the figure's column.
    int first = -1, last = -1;
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < grid.right + 24; ++x) {
        const uint16_t pixel = frame.at(x, y);
        const int red = (pixel >> 11) << 3, green = ((pixel >> 5) & 63) << 2,
                  blue = (pixel & 31) << 3;
        if (red < 160 || red < 2 * blue || green > red) continue;
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
    EXPECT_GE(first, box.left) << "the name is written";
    EXPECT_GT(last - first, (box.right - box.left) / 2) << "the whole name";
    EXPECT_LT(last, box.right - 2) << "and it ends inside its box";
    OnGameThread([&] {
      auto name = names.begin();
      for (MatchSide* side : {&MATCHSETUP.home, &MATCHSETUP.away})
        for (SEPLAYER& player : side->players) {
          std::snprintf(player.FNAME, sizeof player.FNAME, "%s", name->first.c_str());
          std::snprintf(player.NAME, sizeof player.NAME, "%s", name->second.c_str());
          ++name;
        }
    });
  });
}

TEST(AfterTheMatch, QuickStatisticsShowEachPeriodsTeamFiguresAndLeadToThePlayerOfTheGame) {
  Play(AfterAMatch(), [] {
    ASSERT_TRUE(MATCH_IsOver());
    ASSERT_EQ(MATCHGLOBALS.matchstop, kStopEndOfGame);
    // The banks of the game's own lines are never chosen; the screens ask for them all the same.
    OnGameThread([] { SPEECHFLAGS |= kSpeechGameLines; });
    GoTo(kScreenQuickStats);
    using namespace layouts::qstats;
    // The commentators said the final buzzer's line as the screen came, and then the player of
    // the game's: each is said once a match.
    constexpr int kFinalBuzzerSaid = 8, kPlayerOfGameSaid = 3;
    OnGameThread([] { EXPECT_TRUE(SPEECH_TestAndSetSaid(kFinalBuzzerSaid)); });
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

    // The viewer's figure stands for the player of the game, and shows his own player after.
    FEPLAYER own;
    uint8_t moving = 0;
    OnGameThread([&] {
      own = *FEPLAYER_Slot(feplayer::kFirstSlot);
      moving = DETAILSVARS.movingbg;
    });
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenPlayerOfGame);
    using namespace layouts::plrogame;
    const PlayerOfGame& chosen = PLROGAME_Chosen();
    const SEPLAYER& player = chosen.player;
    // He stays while the screen does, though the figure changes every few seconds elsewhere.
    NextFrames(20);
    OnGameThread([&] {
      const FEPLAYER& shown = *FEPLAYER_Slot(feplayer::kFirstSlot);
      EXPECT_STREQ(shown.info.NAME, player.NAME);
      EXPECT_STREQ(shown.info.FNAME, player.FNAME);
      EXPECT_EQ(shown.team.TEAMNUM, chosen.team.TEAMNUM);
      EXPECT_TRUE(shown.dressed);
      EXPECT_EQ(g_frontEndFigures[0]->player, &shown.info);
      // From here the figure changes no more, so that what he shows after is what he was given.
      DETAILSVARS.movingbg = 0;
    });
    EXPECT_NE(TextOf(kPlayerName).find(player.NAME), std::string::npos) << TextOf(kPlayerName);
    EXPECT_EQ(Row(layouts::plrogame::kGrid, 0)[1],
              std::to_string(BOXSCORE[chosen.line].value[kBoxScoreGame][kStatPoints]));
    EXPECT_EQ(Row(layouts::plrogame::kGrid, 12)[0], "Assists");
    EXPECT_EQ(layouts::plrogame::kGrid, 1);
    // He stands whole beside the grid, his head under the title and his feet above the toolbar.
    const platform::Frame frame = Shot("plrogame");
    const RECT grid = RectOf(layouts::plrogame::kGrid), name = RectOf(kPlayerName);
    const int toolbar = RectOf(Toolbar(kToolbarNext)).top;
    constexpr int kMargin = 8;
    const Rows figure =
        BrightRows(frame, grid.right + kMargin, frame.width - kMargin, name.top, toolbar - kMargin);
    EXPECT_GT(figure.first, name.top);
    EXPECT_LT(figure.last, toolbar - 2 * kMargin);
    EXPECT_GT(figure.last - figure.first, (toolbar - name.top) / 2);
    OnGameThread([] { EXPECT_TRUE(SPEECH_TestAndSetSaid(kPlayerOfGameSaid)); });
    Click(Toolbar(kToolbarNext));
    WaitUntil("the end-of-game menu", [] { return g_bounced == kScreenEndGame; });
    OnGameThread([&] {
      const FEPLAYER& shown = *FEPLAYER_Slot(feplayer::kFirstSlot);
      EXPECT_STREQ(shown.info.NAME, own.info.NAME);
      EXPECT_EQ(shown.info.PLAYERID, own.info.PLAYERID);
      EXPECT_EQ(shown.team.TEAMNUM, own.team.TEAMNUM);
      DETAILSVARS.movingbg = moving;
    });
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
      EXPECT_EQ(MATCHSETUP.restartmatch, rematch ? 1 : 0);
      // The next game ends on this screen again, now over the match that is still loaded.
      WaitUntil("the next game", [] { return g_bInMatch.load(); });
      WaitForScreen(kScreenOneOnOneVictory);
      WaitUntilIdle();
      Shot("vict1on1_over_the_match");
      // Over the match the bar's menus are the match's, and stay shut here too.
      for (const int button : {kToolbarMain, kToolbarTeam, kToolbarStats, kToolbarSave})
        EXPECT_FALSE(CanClick(Toolbar(button))) << button;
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

TEST(AfterTheMatch, TeamStatisticsShowTheGameOnceHoweverOftenTheyAreEntered) {
  Play(AfterAMatch(), [] {
    using namespace layouts::teamstat;
    for (int visit = 0; visit < 2; ++visit) {
      EnterInTheMatch(kScreenTeamStats);
      EXPECT_EQ(TextOf(kView), "Game");
      EXPECT_FALSE(CanClick(kLeftTeam));
      EXPECT_EQ(RowCount(kGrid), 19);
      // The away side on the left.
      EXPECT_EQ(Row(kGrid, 0)[0], std::to_string(TEAMRECS[kAway].score));
      EXPECT_EQ(Row(kGrid, 0)[2], std::to_string(TEAMRECS[kHome].score));
      EXPECT_EQ(Row(kGrid, 15)[2], std::to_string(TEAMRECS[kHome].fouls));
      EXPECT_EQ(Row(kGrid, 16)[0], std::to_string(TEAMRECS[kAway].timeouts));
      if (visit == 0) Shot("teamstat_game");
      // After the match, the end-of-game menu; here it leads back to the plain screen.
      g_bounced = 0;
      Click(Toolbar(kToolbarNext));
      WaitUntil("the end-of-game menu", [] { return g_bounced == kScreenEndGame; });
      OnGameThread([] { g_bInMatch = false; });
      WaitForScreen(kScreenGameSetup);
    }
  });
}

TEST(AfterTheMatch, TeamStatisticsOfPastSeasonsShowEachTeamsOwnFigures) {
  Play(AfterAMatch({.language = kGerman}), [] {
    using namespace layouts::teamstat;
    GoTo(kScreenTeamStats);
    EXPECT_EQ(RowCount(kGrid), 14);
    EXPECT_TRUE(CanClick(kLeftTeam));
    const std::string away = TextOf(kLeftTeam);
    EXPECT_EQ(away, MATCHSETUP.away_team.CITYNAME);
    EXPECT_NE(Row(kGrid, 0)[0], "k. A.");
    Shot("teamstat_season");
    ClickPrevious(kSeason);
    EXPECT_EQ(TextOf(kSeason), "1997-1998");
    ClickNext(kView);
    EXPECT_EQ(TextOf(kView), "Play-off");
    ClickNext(kTotals);
    EXPECT_EQ(Row(kGrid, 0)[1], "Punkte pro Spiel");
    ClickPrevious(kLeftTeam);
    EXPECT_NE(TextOf(kLeftTeam), away);
    ClickNext(kLeftTeam);
    EXPECT_EQ(TextOf(kLeftTeam), away);
  });
}

TEST(AfterTheMatch, PlayerStatisticsShowTheBoxScoreAndPrintIt) {
  Play(AfterAMatch(), [] {
    using namespace layouts::playstat;
    EnterInTheMatch(kScreenPlayerStats);
    EXPECT_EQ(TextOf(kLevel), "Game");
    EXPECT_EQ(TextOf(kSide), "Home");
    ASSERT_EQ(RowCount(kGrid), MATCHSETUP.home.player_count);
    constexpr int kPointsColumn = 44, kNameColumn = 1, kReboundsColumn = 54;
    for (int row = 0; row < RowCount(kGrid); ++row) {
      const auto cells = Cells(kGrid, row);
      EXPECT_EQ(cells.at(kNameColumn), MATCHSETUP.home.players[row].NAME);
      EXPECT_EQ(cells.at(kPointsColumn),
                std::to_string(BOXSCORE[row].value[kBoxScoreGame][kStatPoints]));
      EXPECT_EQ(cells.at(kReboundsColumn),
                std::to_string(BOXSCORE[row].value[kBoxScoreGame][kStatRebounds]));
    }
    Shot("playstat_game");
    ClickNext(kTeam);
    EXPECT_EQ(TextOf(kSide), "Away");
    EXPECT_EQ(Cells(kGrid, 0).at(kNameColumn), MATCHSETUP.away.players[0].NAME);

    // The print-out: the level, an empty line, the headers and a line for each player.
    Click(kPrintButton);
    WaitUntilIdle();
    Shot("playstat_printed");
    std::ifstream file(ScratchFolder() / "stats" / "stats000.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    ASSERT_EQ(std::ssize(lines), 3 + MATCHSETUP.away.player_count);
    EXPECT_EQ(lines[0], "Game");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(20, 4), "Name");
    EXPECT_EQ(lines[3].substr(20, std::strlen(MATCHSETUP.away.players[0].NAME)),
              MATCHSETUP.away.players[0].NAME);
    Click(kPopupYes);

    // The first free number, and none when the folder cannot be written.
    OnGameThread([] {
      const ScopedLock lock(FELOCK);
      EXPECT_EQ(PLAYSTAT_Print(), 1);
      std::filesystem::remove(ScratchFolder() / "stats" / "stats000.txt");
      EXPECT_EQ(PLAYSTAT_Print(), 0);
      std::filesystem::remove_all(ScratchFolder() / "stats");
      std::ofstream(ScratchFolder() / "stats") << "in the way";
      EXPECT_EQ(PLAYSTAT_Print(), -1);
    });

    // The card and the comparison open on the current row's player.
    const std::string name = MATCHSETUP.away.players[0].NAME;
    Click(kViewButton);
    WaitForScreen(kScreenViewPlayer);
    EXPECT_THAT(TextOf(layouts::viewplr::kName), testing::HasSubstr(name));
    Click(layouts::viewplr::kCompareButton);
    WaitForScreen(kScreenComparePlayers);
    EXPECT_THAT(TextOf(layouts::compare::kLeftPlayer), testing::HasSubstr(name));
    EXPECT_EQ(TextOf(layouts::compare::kLeftTeam), MATCHSETUP.away_team.CITYNAME);
    Shot("compare_in_match");
  });
}

// The cells of a row whose text runs past its column, as the grid draws them: "'90/1053".
std::vector<std::string> Overflowing(int object, int row) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  if (grid->prerender_callback) grid->prerender_callback(grid, row);
  if (grid->row_callback) grid->row_callback(grid, 0);
  std::vector<std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
    const char* text = column->hidden ? nullptr : column->cell_callback(grid, column, row);
    if (text && FONT_TextWidth(column->cell_font, text) + column->margin > column->width)
      cells.push_back(std::to_string(column->id) + ": " + text);
  }
  return cells;
}

// In the middle of a match, as a player opens them from the pause menu: the game level shows each
// player's figures of the game so far, where the league's rows still hold the season's, and every
// level's figures fit their columns.
TEST(AfterTheMatch, PlayerStatisticsOverAPauseShowTheGameSoFar) {
  Start start = AfterAMatch();
  start.prepare = [after = start.prepare] {
    after();
    SCREEN_SetEntry(kScreenGameSetup, plain::Enter);
  };
  Play(start, [] {
    using namespace layouts::playstat;
    // Quarters of twelve minutes, so that however slowly the machine runs the script, the pause
    // comes in the first.
    GAMESETUP.quarter = 10;
    GAMESETUP.ctrlside[0] = kSideHome;  // the keyboard, whose Escape pauses
    OnGameThread([] {
      const ScopedLock lock(FELOCK);
      se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
    });
    // A click would wait for the game to be idle, which it is again after the match.
    OnWindowThread([] { plain::Leave(kScreenStartMatch); });
    // The match's records are read once it is held: until then the count of its ticks tells.
    WaitUntil("three minutes of the match",
              [] { return GAME_TicksPlayed() > 180 * kMatchTicksPerSecond; });
    // Held until the match has taken it: the controllers are sampled a tick at a time.
    platform::PressKey(platform::KeyOf(VK_ESCAPE));
    WaitForScreen(kScreenPause);
    platform::ReleaseKey(platform::KeyOf(VK_ESCAPE));
    ASSERT_FALSE(MATCH_IsOver());
    ASSERT_GT(TEAMRECS[0].score + TEAMRECS[1].score, 0) << "points in the match";
    // What the players' rows hold of the season, which the captions of the match show.
    std::vector<SEPLAYER> rows(MATCHSETUP.home.players,
                               MATCHSETUP.home.players + MATCHSETUP.home.player_count);
    const auto open_statistics = [](int entry, int screen) {
      constexpr int kMenuRowHeight = 14;
      Click(Toolbar(kToolbarTeam));
      int x, y, width, height;
      VOCT_GetWindowRect(LAYMAN_GetPopupWindow(), &x, &y, &width, &height);
      ClickAt({x + width / 2, y + entry * kMenuRowHeight + 10});
      WaitForScreen(screen);
    };
    open_statistics(0, kScreenPlayerStats);
    EXPECT_EQ(TextOf(kLevel), "Game");
    Shot("playstat_paused");  // before the cells are read, which draws the bars where they stood
    constexpr int kPointsColumn = 44, kFieldGoalsColumn = 35, kNameColumn = 1;
    int points = 0;
    for (int row = 0; row < RowCount(kGrid); ++row) {
      const auto cells = Cells(kGrid, row);
      const int16_t* game = BOXSCORE[row].value[kBoxScoreGame];
      SCOPED_TRACE(cells.at(kNameColumn));
      EXPECT_EQ(cells.at(kPointsColumn), std::to_string(game[kStatPoints]));
      EXPECT_EQ(cells.at(kFieldGoalsColumn), std::to_string(game[kStatFieldGoalsMade]) + "/" +
                                                 std::to_string(game[kStatFieldGoalsAttempted]));
      points += std::stoi(cells.at(kPointsColumn));
    }
    EXPECT_EQ(points, TEAMRECS[0].score);
    for (const std::string level : {"Season", "Playoff", "Ratings", "Game"}) {
      if (TextOf(kLevel) != level) ClickNext(kLevel);
      ASSERT_EQ(TextOf(kLevel), level);
      for (const std::string side : {"Home", "Away"}) {
        if (TextOf(kSide) != side) ClickNext(kTeam);
        for (const std::string figures : {"Totals", "Averages"}) {
          if (level != "Ratings" && TextOf(kTotals) != figures) ClickNext(kTotals);
          for (int row = 0; row < RowCount(kGrid); ++row)
            EXPECT_THAT(Overflowing(kGrid, row), testing::IsEmpty())
                << level << " " << side << " " << figures;
          if (level == "Playoff" || level == "Ratings" || side != "Home" || figures != "Totals")
            continue;
          // The totals in view, past the players' identity.
          const RECT slider = RectOf(kColumnSlider);
          for (int step = 0; step < 7; ++step)
            ClickAt({slider.right - 6, (slider.top + slider.bottom) / 2});
          LetTimePass(100);
          Shot("playstat_paused_" + level);
        }
      }
    }

    // The team statistics take the game's figures into the teams' rows, and leave the players'.
    open_statistics(1, kScreenTeamStats);
    EXPECT_EQ(TextOf(layouts::teamstat::kView), "Game");
    EXPECT_EQ(Row(layouts::teamstat::kGrid, 0)[2], std::to_string(TEAMRECS[kHome].score));
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_EQ(
          std::memcmp(&rows[i].stats, &MATCHSETUP.home.players[i].stats, sizeof rows[i].stats), 0)
          << rows[i].NAME;
  });
}

// The custom button opens the calculator over the screen; coming back, every row's custom cell is
// the formula's value, with the column in view, and a formula that does not read says so.
TEST(AfterTheMatch, TheCustomColumnIsTheCalculatorsFormula) {
  Play(AfterAMatch(), [] {
    using namespace layouts::playstat;
    constexpr int kCustomColumn = 64;
    EnterInTheMatch(kScreenPlayerStats);
    const auto write = [](const std::function<void()>& keys) {
      Click(kCustomButton);
      WaitForScreen(kScreenStatCalculator);
      Click(layouts::plyrcalc::kClear);
      keys();
      Click(layouts::plyrcalc::kEquals);
      WaitForScreen(kScreenPlayerStats);
      WaitUntilIdle();
    };
    write([] {
      const RECT fields = RectOf(layouts::plyrcalc::kFields);
      ClickAt({fields.left + 40, fields.top + 7});  // games
      Type("*2+1");
    });
    EXPECT_GT(VOCT_GridGetFirstColumn(WindowOf(kGrid)), 0);
    for (int row = 0; row < RowCount(kGrid); ++row) {
      char value[16];
      std::snprintf(value, sizeof value, "%.2f", MATCHSETUP.home.players[row].GAMES * 2 + 1.0);
      EXPECT_EQ(Cells(kGrid, row).at(kCustomColumn), value) << row;
    }
    Shot("playstat_custom");
    // The screen still answers: the next side's rows carry the formula too.
    ClickNext(kTeam);
    EXPECT_EQ(TextOf(kSide), "Away");
    char value[16];
    std::snprintf(value, sizeof value, "%.2f", MATCHSETUP.away.players[0].GAMES * 2 + 1.0);
    EXPECT_EQ(Cells(kGrid, 0).at(kCustomColumn), value);
    write([] { Type("2*("); });
    EXPECT_EQ(Cells(kGrid, 0).at(kCustomColumn), "Error");
    write([] {});
    EXPECT_EQ(Cells(kGrid, 0).at(kCustomColumn), "N/A");
  });
}

TEST(AfterTheMatch, UserStatisticsListTheControllersOnASide) {
  Play(AfterAMatch({.language = kGerman}, false, /*user_on_side=*/true), [] {
    using namespace layouts::userstat;
    EnterInTheMatch(kScreenUserStats);
    ASSERT_EQ(RowCount(kGrid), 1);
    const auto cells = Cells(kGrid, 0);
    EXPECT_EQ(cells.at(1), "Spieler 1");
    EXPECT_EQ(cells.at(32), "1");
    Shot("userstat_game");
    ClickNext(kMode);
    EXPECT_EQ(TextOf(kMode), "Schnitt");
  });
}

// A scenario of the match that was played: its teams, a mode, the skill and the rules.
std::vector<uint8_t> ScenarioFile(const char* title, uint8_t mode, uint8_t skill) {
  std::vector<uint8_t> bytes(792);
  bytes[0] = 1;
  std::strcpy(reinterpret_cast<char*>(bytes.data() + 4), title);
  std::strcpy(reinterpret_cast<char*>(bytes.data() + 260),
              "The visitors lead by six with a minute to play.\nCan the home side come back?");
  const uint8_t settings[] = {static_cast<uint8_t>(MATCHSETUP.away_team.TEAMNUM),
                              static_cast<uint8_t>(MATCHSETUP.home_team.TEAMNUM),
                              1,
                              mode,
                              skill,
                              11,
                              4,
                              4,
                              6,
                              1,
                              1,
                              1,
                              1,
                              1,
                              1,
                              1,
                              1,
                              1,
                              1,
                              1};
  std::memcpy(bytes.data() + 772, settings, sizeof settings);
  return bytes;
}

// Slots 0, 7 and 12, and a folder that is no slot. Slot 0 needs a saved league that is not there.
void WriteSlots() {
  char folder[256];
  VPATH_Resolve(folder, "scen");
  CreateDirectoryA(folder, nullptr);
  CreateDirectoryA((std::string(folder) + "\\ab1").c_str(), nullptr);
  const struct {
    const char* name;
    const char* title;
    uint8_t mode;
  } slots[] = {{"000", "Zero Hour", kModeExhibition},
               {"007", "Comeback", kModeSeason},
               {"012", "Buzzer Beater", kModeSeason}};
  for (const auto& slot : slots) {
    const std::string path = std::string(folder) + "\\" + slot.name;
    CreateDirectoryA(path.c_str(), nullptr);
    const std::vector<uint8_t> bytes = ScenarioFile(slot.title, slot.mode, 2);
    FILE_saveatomic((path + "\\scenario.dat").c_str(), bytes);
    // The saved match holds the same settings. The game's set-up is read by the window thread's
    // music under the front end's lock.
    const ScopedLock lock(FELOCK);
    const GameSetup kept = GAMESETUP;
    GAMESETUP.scenariogame = 1;
    GAMESETUP.mode = slot.mode;
    GAMESETUP.skill = 2;
    MATCH_SaveGame((path + "\\game.dat").c_str());
    GAMESETUP = kept;
  }
}

TEST(AfterTheMatch, ScenariosListTheirSlotsAndPlayTheChosenOne) {
  const Start start = AfterAMatch();
  std::filesystem::remove_all(ScratchFolder() / "demo" / "scen");  // the shipped ones
  Play(start, [] {
    using namespace layouts::scenario;
    OnGameThread([] {
      const ScopedLock lock(FELOCK);
      WriteSlots();
    });
    const int16_t home = MATCHSETUP.home_team.TEAMNUM;
    GoTo(kScreenScenario);
    ASSERT_EQ(RowCount(kSlotList), 3);
    EXPECT_EQ(Row(kSlotList, 0)[0], "Zero Hour");
    EXPECT_EQ(Row(kSlotList, 1)[0], "Comeback");
    EXPECT_EQ(Row(kSlotList, 2)[1], "Y");

    // Row 1 holds slot 7.
    const RECT list = RectOf(kSlotList);
    ClickAt({list.left + 40, list.top + 15 + 15 + 7});
    EXPECT_EQ(Row(kDescription, 0)[0], "The visitors lead by six with a minute ");
    Shot("scenario");
    ClickNext(kSkill);
    Click(kPlayButton);
    WaitUntil("the controllers", [] {
      return g_bounced == kScreenControllerSetup || SCREEN_GetCurrent() == kScreenControllerSetup;
    });
    EXPECT_EQ(MATCHSETUP.exhibhome, home);
    EXPECT_EQ(GAMESETUP.skill, 2);
    EXPECT_EQ(GAMESETUP.mode, kModeSeason);
    EXPECT_EQ(feglobal.scenario, 1);
  });
}

// The scenarios that the game ships: each is listed, and playing one goes through the controllers
// and the starters into its match at its moment: when it ends, the points of the periods before
// are the scenario's.
TEST(AfterTheMatch, TheShippedScenariosResumeTheirMatchesAtTheirMoments) {
  const struct {
    int row;
    const char* title;
    int16_t home, away;
    int16_t period;
    int16_t points[2][4];  // of the periods before this one
    int16_t score[2];      // at the moment
  } scenarios[] = {
      {0, "Down Three, Twenty-Four to Go", 0, 2, 3, {{26, 24, 27}, {25, 27, 24}}, {98, 101}},
      {1,
       "Overtime, All Square",
       3,
       7,
       kOvertimePeriod,
       {{27, 25, 22, 28}, {24, 26, 29, 23}},
       {102, 102}},
  };
  for (const auto& scenario : scenarios) {
    SCOPED_TRACE(scenario.title);
    Start start = {.screen = kScreenScenario, .clock_speed = 16, .prepare = [] {
                     if (!SCREEN_GetEntry(kScreenGameIntro))
                       SCREEN_SetEntry(kScreenGameIntro, [] { SCREEN_Set(kScreenStartMatch); });
                   }};
    Play(start, [&scenario] {
      using namespace layouts::scenario;
      ASSERT_EQ(RowCount(kSlotList), 4);
      for (const auto& [row, title] :
           {std::pair{0, "Down Three, Twenty-Four to Go"}, std::pair{1, "Overtime, All Square"},
            std::pair{2, "Twelve Down in the Fourth"},
            std::pair{3, "One Possession in Snow Harbor"}})
        EXPECT_EQ(Row(kSlotList, row)[0], title);
      const RECT list = RectOf(kSlotList);
      ClickAt({list.left + 40, list.top + 15 + 15 * scenario.row + 7});
      EXPECT_NE(Row(kDescription, 0)[0], "");
      if (scenario.row == 0) Shot("shipped_scenario");
      Click(kPlayButton);
      WaitForScreen(kScreenControllerSetup);
      EXPECT_EQ(MATCHSETUP.exhibhome, scenario.home);
      EXPECT_EQ(MATCHSETUP.exhibaway, scenario.away);
      EXPECT_EQ(GAMESETUP.mode, kModeScenario);
      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenStarters);
      Click(Toolbar(kToolbarNext));
      // The match's records are the game thread's, which runs errands only between front-end
      // frames: they are read on the screen after the match. The points of the periods before
      // the moment are the scenario's only where the match began at it.
      PlayMatchUntil(kScreenPlayerOfGame);
      OnGameThread([&scenario] {
        for (int side = 0; side < 2; ++side) {
          for (int period = 0; period < std::min<int>(scenario.period, 4); ++period)
            EXPECT_EQ(TEAMRECS[side].periodscore[period], scenario.points[side][period]);
          EXPECT_GE(TEAMRECS[side].score, scenario.score[side]);
        }
      });
      if (scenario.row == 0) Shot("shipped_scenario_match");
    });
  }
}

// Backing out of a scenario before its match, from the controllers and then from the list, leads
// to game set-up, and the next match starts afresh.
TEST(AfterTheMatch, AScenarioLeftUnplayedLeavesNoMomentBehind) {
  Play({.screen = kScreenScenario}, [] {
    using namespace layouts::scenario;
    const RECT list = RectOf(kSlotList);
    ClickAt({list.left + 40, list.top + 15 + 7});
    Click(kPlayButton);
    WaitForScreen(kScreenControllerSetup);
    EXPECT_EQ(MATCH_ResumeMoment().set, 1);
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenScenario);
    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    EXPECT_EQ(MATCH_ResumeMoment().set, 0);
  });
}

// Each screen with this match's figures, in English and in German, for the eye.
TEST(AfterTheMatch, EveryScreenInBothLanguages) {
  for (const Language language : {kEnglish, kGerman}) {
    Play(AfterAMatch({.language = language}, false, /*user_on_side=*/true), [] {
      const auto visit = [](int screen, const char* name, bool in_match, int ends_on) {
        if (in_match)
          EnterInTheMatch(screen);
        else
          GoTo(screen);
        WaitUntilIdle();
        Shot(name);
        Click(Toolbar(kToolbarNext));
        WaitForScreen(ends_on);
        OnGameThread([] { g_bInMatch = false; });
      };
      visit(kScreenQuickStats, "all_qstats", false, kScreenPlayerOfGame);
      Shot("all_plrogame");
      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenGameSetup);
      visit(kScreenKeyPlayers, "all_keyplyrs", false, kScreenGameSetup);
      for (const auto& [screen, name] : {std::pair{+kScreenTeamStats, "all_teamstat"},
                                         std::pair{+kScreenPlayerStats, "all_playstat"},
                                         std::pair{+kScreenUserStats, "all_userstat"}}) {
        visit(screen, name, true, kScreenGameSetup);
      }
      OnGameThread([] {
        const ScopedLock lock(FELOCK);
        WriteSlots();
        feglobal.playoffbracket[kPlayoffEntryCount - 1].team = MATCHSETUP.away_team.TEAMNUM;
      });
      GoTo(kScreenScenario);
      Shot("all_scenario");
      Click(Toolbar(kToolbarBack));
      WaitForScreen(kScreenGameSetup);
      visit(kScreenVictory, "all_victory", false, kScreenGameSetup);
    });
  }
}

}  // namespace
