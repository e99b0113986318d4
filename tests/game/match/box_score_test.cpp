#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "game/match/box_score.h"
#include "game/match/lineup.h"
#include "game/state/court.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"

namespace {

constexpr int kMinute = 60 * kMatchTicksPerSecond;

class BoxScoreTest : public testing::Test {
 protected:
  BoxScoreTest() {
    MATCHSETUP = {};
    GAMESETUP = {};
    for (auto& line : BOXSCORE) line = {};
    TEAMRECS[0] = {};
    TEAMRECS[1] = {};
    MATCHSETUP.home.player_count = 7;
    MATCHSETUP.away.player_count = 6;
    // Seven home players share 5 x 48 minutes unevenly, in odd seconds.
    const int seconds[7] = {2400, 2301, 2299, 2100, 2090, 2840, 370};
    for (int i = 0; i < 7; ++i)
      BOXSCORE[i].ticks[kBoxScoreGame] = seconds[i] * kMatchTicksPerSecond;
    for (int i = 0; i < 6; ++i) BOXSCORE[12 + i].ticks[kBoxScoreGame] = 2400 * kMatchTicksPerSecond;
    Shot(0, 3, true);
    Shot(0, 2, true);
    Shot(1, 2, false);
    BOXSCORE[1].value[kBoxScoreGame][kStatFouls] = 6;
    BOXSCORE[1].energy = kEnergyFouledOut;
    BOXSCORE[2].injury = 4;
    BOXSCORE[0].started = 1;
    Shot(12, 2, true);
    TEAMRECS[0].score = 5;
    TEAMRECS[1].score = 2;
    TEAMRECS[0].fouls = 3;
  }

  static void Shot(int line, int points, bool made) {
    int16_t* game = BOXSCORE[line].value[kBoxScoreGame];
    ++game[kStatFieldGoalsAttempted];
    ++game[points == 3 ? kStatThreesAttempted : kStatTwosAttempted];
    if (!made) return;
    ++game[kStatFieldGoalsMade];
    ++game[points == 3 ? kStatThreesMade : kStatTwosMade];
    game[kStatPoints] += points;
  }
};

TEST_F(BoxScoreTest, TheTallyWritesTheGameOnceHoweverOftenItRuns) {
  GAME_TallyBoxScores();
  const SEPLAYER first = MATCHSETUP.home.players[0];
  const SETEAM home = MATCHSETUP.home_team;
  GAME_TallyBoxScores();
  GAME_TallyBoxScores();
  EXPECT_EQ(std::memcmp(&first, &MATCHSETUP.home.players[0], sizeof first), 0);
  EXPECT_EQ(std::memcmp(&home, &MATCHSETUP.home_team, sizeof home), 0);

  EXPECT_EQ(first.stats.FGATTEMPTS, 2);
  EXPECT_EQ(first.stats.FGMADE, 2);
  EXPECT_EQ(first.stats.THREEPTMAD, 1);
  EXPECT_EQ(first.stats.Points(), 5);
  EXPECT_EQ(first.GAMES, 1);
  EXPECT_EQ(first.GAMESSTART, 1);
  EXPECT_EQ(MATCHSETUP.home.players[1].EJECT, 1);
  EXPECT_EQ(MATCHSETUP.home.players[2].INJURYID, -4);
  EXPECT_EQ(MATCHSETUP.home.players[7].GAMES, 0);  // past the roster: untouched

  EXPECT_EQ(home.stats.SHOTS, 3);
  EXPECT_EQ(home.stats.PTSFOR, 5);
  EXPECT_EQ(home.stats.PTSAGST, 2);
  EXPECT_EQ(home.stats.HWINS, 1);
  EXPECT_EQ(home.stats.HLOSSES + home.stats.AWINS + home.stats.ALOSSES, 0);
  EXPECT_EQ(MATCHSETUP.away_team.stats.ALOSSES, 1);
  EXPECT_EQ(MATCHSETUP.away_team.stats.MINS, 48);
}

TEST_F(BoxScoreTest, ASidesMinutesAddUpToItsTimeOnCourt) {
  GAME_TallyMinutes();
  int minutes = 0;
  for (int i = 0; i < 7; ++i) minutes += BOXSCORE[i].minutes[kBoxScoreGame];
  EXPECT_EQ(minutes, 240);
  EXPECT_EQ(BOXSCORE[0].minutes[kBoxScoreGame], 40);
  EXPECT_EQ(BOXSCORE[6].minutes[kBoxScoreGame], 6);   // 6:10 rounds down
  EXPECT_EQ(BOXSCORE[4].minutes[kBoxScoreGame], 35);  // 34:50 and 38:21 round up
  EXPECT_EQ(BOXSCORE[1].minutes[kBoxScoreGame], 39);
  EXPECT_EQ(BOXSCORE[2].minutes[kBoxScoreGame], 38);
  GAME_TallyMinutes();
  EXPECT_EQ(BOXSCORE[0].minutes[kBoxScoreGame], 40);
}

TEST_F(BoxScoreTest, SumsTakeASideABlockAndTheTeamsFouls) {
  int made = -1, attempted = -1;
  STAT_TeamTotals(0, 7, kStatFieldGoalsMade, &made, kStatFieldGoalsAttempted, &attempted);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(attempted, 3);
  STAT_TeamTotals(5, kBoxScoreGame, kStatPoints, &made, -1, &attempted);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(attempted, 3);  // untouched
  STAT_TeamTotals(0, 0, kStatTeamFouls, &made, -1, nullptr);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(STAT_SideSum(0, kBoxScoreGame, 18), 2);
  EXPECT_EQ(STAT_SideSum(0, kBoxScoreGame, kStatFieldGoalsAttempted), 3);
  EXPECT_EQ(STAT_GetPlayerValue(kStatPoints, kBoxScoreGame, 0), 5);
  EXPECT_EQ(STAT_GetPlayerValue(kStatPoints, kBoxScoreGame, 24), 0);
  EXPECT_EQ(STAT_GetPlayerValue(17, kBoxScoreGame, 0), 0);
}

TEST_F(BoxScoreTest, ControllerSlotsTakeTheirUsersGameAndTheResult) {
  GAMESETUP.ctrlside[0] = kSideHome;
  GAMESETUP.ctrlside[1] = kSideAway;
  USERS[0].tonight.GOALS = 4;
  USERS[0].tonight.MINS = 12;
  MATCHSETUP.slots[2].stats.HWINS = 9;
  CTRLSLOT_TakeMatchStats(true);
  EXPECT_EQ(MATCHSETUP.slots[0].stats.GOALS, 4);
  EXPECT_EQ(MATCHSETUP.slots[0].stats.MINS, 12);
  EXPECT_EQ(MATCHSETUP.slots[0].stats.HWINS, 1);
  EXPECT_EQ(MATCHSETUP.slots[1].stats.ALOSSES, 1);
  EXPECT_EQ(MATCHSETUP.slots[2].stats.HWINS, 0);  // on no side
  EXPECT_EQ(MATCHSETUP.slots[2].stats.GAMES, 1);

  TEAMRECS[1].score = 5;  // a tie goes to the away side
  CTRLSLOT_TakeMatchStats(true);
  EXPECT_EQ(MATCHSETUP.slots[0].stats.HLOSSES, 1);
  EXPECT_EQ(MATCHSETUP.slots[1].stats.AWINS, 1);
  CTRLSLOT_TakeMatchStats(false);
  EXPECT_EQ(MATCHSETUP.slots[1].stats.AWINS, 0);
}

TEST(Lineup, TheReplacementIsTheEarliestBenchPlayerWhoFitsThePosition) {
  SEPLAYER roster[8] = {};
  for (SEPLAYER& player : roster) player.POSITION2 = kPositionCount;
  roster[5].POSITION = kPowerForward;
  roster[6].POSITION = kPointGuard;
  roster[7].POSITION = kCentre;
  struct Case {
    int count, position, expected;
  };
  for (const Case& c : {Case{8, kCentre, 7},        // 5 + 25 is dearer than 7
                        Case{7, kCentre, 5},        // without him, the forward
                        Case{8, kPointGuard, 6},    // 6 against 5 + 150
                        Case{8, kSmallForward, 5},  // 5 + 25 against 6 + 100
                        Case{5, kCentre, -1}, Case{8, 9, -1}}) {
    EXPECT_EQ(LINEUP_FindReplacement(roster, c.count, c.position), c.expected)
        << c.count << " " << c.position;
  }
  roster[6].POSITION2 = kSmallForward;
  EXPECT_EQ(LINEUP_FindReplacement(roster, 8, kSmallForward), 6);
}

}  // namespace
