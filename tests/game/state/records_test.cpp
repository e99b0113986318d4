#include <gtest/gtest.h>

#include <cmath>

#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/court.h"
#include "game/state/fmath.h"
#include "game/state/match_globals.h"
#include "game/state/play_tables.h"
#include "game/state/random.h"
#include "game/state/replay.h"
#include "game/state/shootout.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"

namespace {

TEST(Fmath, DistanceStaysWithinAFewPercentOfTheTrueOne) {
  struct Case {
    int dx, dy, expected;
  };
  // The two branches: a short leg under half the long one adds a quarter of it, else 3/8.
  for (const Case& c : {Case{100, 0, 100}, Case{0, -100, 100}, Case{100, 40, 110},
                        Case{-100, 50, 118}, Case{100, 100, 137}, Case{3, 4, 5}}) {
    EXPECT_EQ(FMATH_Dist(c.dx, c.dy), c.expected) << c.dx << "," << c.dy;
  }
  for (int dy = 0; dy <= 1000; dy += 7) {
    const double truth = std::hypot(1000.0, dy);
    EXPECT_NEAR(FMATH_Dist(1000, dy), truth, truth * 0.07) << dy;
  }
  EXPECT_EQ(FMATH_Sign(-7), -1);
  EXPECT_EQ(FMATH_Sign(0), 0);
  EXPECT_EQ(FMATH_Sign(9), 1);
}

TEST(Random, BothStreamsAreTheOneCongruentialGenerator) {
  GAMESETUP.seed = 1;
  GAMESETUP.seed2 = 0xFFFFFFFF;
  EXPECT_EQ(RAND_NextGame(), static_cast<int32_t>(1103515245u + 12345u) >> 15);
  // The shift is arithmetic: a state with its top bit set gives a negative draw.
  const uint32_t state = 0xFFFFFFFFu * 1103515245u + 12345u;
  EXPECT_EQ(RAND_Next(), static_cast<int32_t>(state) >> 15);
  EXPECT_LT(static_cast<int32_t>(state), 0);
  EXPECT_EQ(GAMESETUP.seed2, state);
}

TEST(Court, LinesAreWhereTheRenderersUnitsPutThem) {
  // The renderer has the rims at +-2672 and 640 high, 64 units a foot.
  EXPECT_EQ(CourtPosition(0) >> kPositionToRenderShift, 0);
  EXPECT_EQ((kRimX * kPositionOne) >> kPositionToRenderShift, 2672);
  EXPECT_EQ((kRimHeight * kPositionOne) >> kPositionToRenderShift, 640);
  EXPECT_EQ(kCourtHalfLength - kFreeThrowX, CourtFeet(19));  // 15 feet from a board 4 from the line
}

}  // namespace
