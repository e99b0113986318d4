// A league game's result in the schedule, on the shipped league.
#include <cstring>

#include "game/league/match/match_teams.h"
#include "game/league/season/new_season.h"
#include "game/league/shipped_league.h"
#include "game/league/tables/users.h"
#include "game/match/results/save_results.h"
#include "game/state/court.h"
#include "game/state/match_globals.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"

namespace {

class Results : public ShippedLeagueTest {
 protected:
  Results() {
    GAMESETUP.mode = kModeSeason;
    feglobal.gamesperteam = 82;
    if (Games().empty()) {
      EXPECT_EQ(se_sched_new_season(), 1);
    }
    MATCHGLOBALS = {};
    TEAMRECS[0] = {};
    TEAMRECS[1] = {};
  }
};

TEST_F(Results, AGamesScoreGoesIntoItsOwnRowAlone) {
  const std::vector<SESCHED> before = Games();
  ASSERT_GT(before.size(), 10u);
  const SESCHED& game = before[7];
  MATCHSETUP.home_team = Team(game.HOME_TEAM);
  platform::CopyText(MATCHSETUP.game_date, game.DATE);
  TEAMRECS[0].score = 104;
  TEAMRECS[1].score = 99;
  MATCHGLOBALS.overtimes = 1;
  ASSERT_TRUE(GAME_SaveResults());

  const std::vector<SESCHED> after = Games();
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i].HOME_TEAM != game.HOME_TEAM || std::strcmp(after[i].DATE, game.DATE) != 0) {
      EXPECT_EQ(after[i].PLAYED, before[i].PLAYED) << i;
      continue;
    }
    ++changed;
    EXPECT_EQ(after[i].HOME_SCORE, 104);
    EXPECT_EQ(after[i].AWAY_SCORE, 99);
    EXPECT_TRUE(after[i].PLAYED);
    EXPECT_TRUE(after[i].OVERTIME);
  }
  EXPECT_EQ(changed, 1);
}

TEST_F(Results, AGameThatTheScheduleLacksChangesNothing) {
  const std::vector<SESCHED> before = Games();
  MATCHSETUP.home_team = Team(0);
  platform::CopyText(MATCHSETUP.game_date, "18000101");
  TEAMRECS[0].score = 50;
  EXPECT_FALSE(GAME_SaveResults());
  const std::vector<SESCHED> after = Games();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].PLAYED, before[i].PLAYED) << i;
}

// A finished exhibition counts for the user who played it, and nowhere else in the league.
TEST_F(Results, AnExhibitionChangesTheUsersAlone) {
  GAMESETUP.mode = kModeExhibition;
  SEUSER user = {.USERID = kNoUser, .USERNAME = "Tamsin"};
  const int16_t id = se_users_write_record(&user);
  se_load_match_teams(4, 9);
  MATCHSETUP.slots[0] = {.USERID = id, .USERNAME = "Tamsin"};
  GAMESETUP.ctrlside[0] = kSideHome;
  USERS[0] = {};
  USERS[0].tonight.PTSFOR = 31;
  USERS[0].tonight.GOALS = 12;
  for (auto& line : BOXSCORE) line = {};
  BOXSCORE[0].value[kBoxScoreGame][kStatFieldGoalsMade] = 12;
  BOXSCORE[0].value[kBoxScoreGame][kStatPoints] = 31;
  BOXSCORE[0].ticks[kBoxScoreGame] = 30 * 60 * kMatchTicksPerSecond;
  TEAMRECS[0].score = 90;
  TEAMRECS[1].score = 80;
  const std::vector<SESCHED> games = Games();
  const SEPLAYER scorer = Player(MATCHSETUP.home.players[0].PLAYERID);
  const SETEAM home = Team(4);

  GAME_RecordMatch(/*finished=*/true);
  ASSERT_EQ(se_users_seek(id), 0);
  se_users_read_record(&user);
  EXPECT_EQ(user.stats.PTSFOR, 31);
  EXPECT_EQ(user.stats.GOALS, 12);
  EXPECT_EQ(user.stats.GAMES, 1);
  EXPECT_EQ(user.stats.HWINS, 1);
  const SEPLAYER after = Player(scorer.PLAYERID);
  EXPECT_EQ(std::memcmp(&after.stats, &scorer.stats, sizeof after.stats), 0);
  const SETEAM home_after = Team(4);
  EXPECT_EQ(std::memcmp(&home_after.stats, &home.stats, sizeof home.stats), 0);
  EXPECT_EQ(Games().size(), games.size());
  for (size_t i = 0; i < games.size(); ++i) EXPECT_EQ(Games()[i].PLAYED, games[i].PLAYED);
}

}  // namespace
