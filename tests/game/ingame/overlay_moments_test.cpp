#include <gtest/gtest.h>

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_moments.h"
#include "game/state/match_globals.h"
#include "game/state/team_record.h"

namespace {

struct Moment {
  int home_score, away_score;
  uint16_t home_run, away_run;
  uint32_t home_last, away_last;
  bool close, run, drought;
};

TEST(OverlayMomentsTest, ReadTheScoresRunsAndDroughts) {
  OVERLAYSTATUS.runthreshold = 8;
  MATCHGLOBALS.gameclock = 20000;
  const Moment moments[] = {
      {50, 47, 0, 0, 20000, 20000, true, false, false},
      {50, 46, 0, 0, 20000, 20000, false, false, false},
      {40, 52, 0, 8, 25399, 20000, false, true, false},
      {40, 52, 7, 0, 25400, 20000, false, false, true},
      {40, 52, 8 | kRunShown, 0, 25400 | kDroughtShown, 26000, false, false, true},
      {40, 52, 12 | kRunShown, 0, 30000 | kDroughtShown, 20001, false, false, false},
  };
  for (const Moment& m : moments) {
    TEAMRECS[0] = {};
    TEAMRECS[1] = {};
    TEAMRECS[0].score = static_cast<int16_t>(m.home_score);
    TEAMRECS[1].score = static_cast<int16_t>(m.away_score);
    TEAMRECS[0].run = m.home_run;
    TEAMRECS[1].run = m.away_run;
    TEAMRECS[0].lastscore = m.home_last;
    TEAMRECS[1].lastscore = m.away_last;
    EXPECT_EQ(OVERLAY_IsCloseGame(), m.close) << m.home_score << "-" << m.away_score;
    EXPECT_EQ(OVERLAY_IsRun(), m.run) << m.home_run << " " << m.away_run;
    EXPECT_EQ(OVERLAY_IsDrought(), m.drought) << m.home_last << " " << m.away_last;
  }
}

}  // namespace
