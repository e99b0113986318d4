// A league game's result in the schedule, on the shipped league.
#include <cstring>

#include "game/league/season/new_season.h"
#include "game/league/shipped_league.h"
#include "game/match/results/save_results.h"
#include "game/state/match_globals.h"
#include "game/state/team_record.h"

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

}  // namespace
