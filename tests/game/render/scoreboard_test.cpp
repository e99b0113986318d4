#include <gtest/gtest.h>

#include "game/render/arena/scoreboard.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"

namespace {

class ScoreboardValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GAMESETUP = {};
    MATCHGLOBALS = {};
    TEAMRECS[0] = {};
    TEAMRECS[1] = {};
    SCOREBOARD_HoldPeriod(-1);
  }
  void TearDown() override { SCOREBOARD_HoldPeriod(-1); }
};

// Clocks count 60 ticks a second.
TEST_F(ScoreboardValuesTest, TheClockChangesEachSecondFromAMinuteUpAndEachTenthBelow) {
  struct Case {
    int gameclock, shown;
  };
  const Case kCases[] = {
      {12 * 3600, 720},
      {12 * 3600 - 55, 720},
      {12 * 3600 - 56, 719},  // whole seconds, rounded up
      {3600, 60},
      {3595, 60},
      {3594, 599},  // under a minute: tenths
      {3589, 599},
      {3588, 598},
      {0, 0},
  };
  for (const Case& c : kCases) {
    MATCHGLOBALS.gameclock = c.gameclock;
    EXPECT_EQ(SCOREBOARD_MainValues().clock, c.shown) << c.gameclock;
  }
}

TEST_F(ScoreboardValuesTest, FoulsToGiveBonusAndShotClockFollowTheRules) {
  struct Case {
    int period, fouls, limit;
    int tofoul, bonus;
  };
  const Case kCases[] = {
      {0, 4, 0, 0, 0}, {0, 5, 0, 0, 1}, {3, 3, 5, 1, 0},
      {3, 5, 5, 0, 1}, {4, 3, 4, 0, 0}, {4, 4, 4, 0, 1},  // overtime: the bonus from the fourth
      {1, 0, 5, 4, 0},
  };
  for (const Case& c : kCases) {
    MATCHGLOBALS.period = static_cast<int16_t>(c.period);
    MATCHGLOBALS.foullimit = static_cast<int16_t>(c.limit);
    TEAMRECS[1].fouls = static_cast<int16_t>(c.fouls);
    const SCOREBOARDMAIN v = SCOREBOARD_MainValues();
    EXPECT_EQ(v.tofoul[1], c.tofoul) << c.period << " " << c.fouls << " " << c.limit;
    EXPECT_EQ(v.bonus[1], c.bonus) << c.period << " " << c.fouls;
    EXPECT_EQ(v.bonus[0], 0);
  }
  MATCHGLOBALS.shotclock = 24 * 60 - 1;
  EXPECT_EQ(SCOREBOARD_MainValues().shotclock, -2) << "the shot clock option is off";
  GAMESETUP.shotclock = 1;
  EXPECT_EQ(SCOREBOARD_MainValues().shotclock, 24);
}

TEST_F(ScoreboardValuesTest, AHeldPeriodIsShownUntilItIsReleased) {
  MATCHGLOBALS.period = 2;
  SCOREBOARD_HoldPeriod(1);
  EXPECT_EQ(SCOREBOARD_MainValues().period, 1);
  SCOREBOARD_HoldPeriod(-1);
  EXPECT_EQ(SCOREBOARD_MainValues().period, 2);
}

}  // namespace
