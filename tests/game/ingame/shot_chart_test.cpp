#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ingame/shot_chart/shot_chart.h"

namespace {

using testing::ElementsAre;

struct Snap {
  int a, b;
  int x, y;  // where it is drawn; -1, -1 for "on the arc, 76 from the basket"
};

TEST(ShotChart, ThreesJustOffTheArcAreDrawnOnIt) {
  const Snap cases[] = {
      {70, 48, -1, -1},        // 69 from the basket: onto the arc
      {-70, -48, -1, -1},      // and in the other quadrants alike
      {43, 0, 43, 0},          // exactly 77: stays
      {60, 0, 60, 0},          // 60: far inside, stays
      {115, 80, 115, 80},      // a corner shot 74 or more across stays
      {-112, -60, -112, -63},  // a corner shot nearer the middle moves out by a twentieth
  };
  for (const Snap& snap : cases) {
    const ShotChartPoint point = SHOTCHART_SnapToArc(snap.a, snap.b);
    SCOPED_TRACE(std::to_string(snap.a) + "," + std::to_string(snap.b));
    if (snap.x == -1) {
      EXPECT_NEAR(std::hypot(kShotChartBasketX - std::abs(point.x), point.y), 76, 1.5);
      EXPECT_EQ(point.x < 0, snap.a < 0);
      EXPECT_EQ(point.y < 0, snap.b < 0);
    } else {
      EXPECT_EQ(point.x, snap.x);
      EXPECT_EQ(point.y, snap.y);
    }
  }
}

TEST(ShotChart, TheFirstHalfGoesToTheLeftBasketAndTheRestToTheRight) {
  SHOTRECORD shot{.y = 188, .x = 43, .clock = 0, .shooter = 0, .period = 1, .flags = kShotMade};
  const ShotChartPoint first = SHOTCHART_Place(shot);
  EXPECT_EQ(first.x, kShotChartOriginX - 73);
  EXPECT_EQ(first.y, kShotChartOriginY - 16);
  shot.period = 2;
  const ShotChartPoint second = SHOTCHART_Place(shot);
  EXPECT_EQ(second.x, kShotChartOriginX + 73);
  EXPECT_EQ(second.y, kShotChartOriginY + 16);
}

TEST(ShotChart, AFilterKeepsItsPlayerPeriodAndKind) {
  const std::vector<SHOTRECORD> shots = {
      {100, 0, 0, 3, 0, kShotMade},               // a two in the first quarter
      {250, 0, 0, 3, 1, kShotThree},              // a missed three in the second
      {250, 0, 0, 5, 2, kShotThree | kShotMade},  // another player's three in the third
      {50, 0, 0, 3, 4, 0},                        // a miss in overtime
  };
  struct Case {
    ShotFilter filter;
    int made, attempts, percent;
  };
  const Case cases[] = {
      {{-1, kShotWholeGame, kAllShots}, 2, 4, 50},
      {{3, kShotWholeGame, kAllShots}, 1, 3, 33},
      {{-1, kShotWholeGame, kOutsideShots}, 1, 2, 50},
      {{-1, kShotWholeGame, kInsideShots}, 1, 2, 50},
      {{-1, kShotFirstHalf, kAllShots}, 1, 2, 50},
      {{-1, kShotSecondHalf, kAllShots}, 1, 2, 50},
      {{-1, kShotOvertime, kAllShots}, 0, 1, 0},
      {{5, 0, kAllShots}, 0, 0, 0},  // nothing kept: no attempts, no per cent
  };
  for (const Case& c : cases) {
    const ShotTally tally = SHOTCHART_Count(shots, c.filter);
    SCOPED_TRACE(std::to_string(c.filter.player) + " " + std::to_string(c.filter.period) + " " +
                 std::to_string(c.filter.kind));
    EXPECT_EQ(tally.made, c.made);
    EXPECT_EQ(tally.attempts, c.attempts);
    EXPECT_EQ(tally.Percent(), c.percent);
  }
  EXPECT_EQ((ShotTally{2, 3}.Percent()), 67) << "rounded to the nearest";
}

std::vector<std::string> Periods(int period, int overtimes) {
  ShotPeriodEntry entries[kMaxShotPeriodEntries];
  const int count = SHOTCHART_PeriodEntries(period, overtimes, entries);
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back(entries[i].key);
  return keys;
}

TEST(ShotChart, OffersThePeriodsThatHaveBegun) {
  EXPECT_THAT(Periods(0, 0), ElementsAre("TXT_ENTIRE_GAME", "TXT_1ST_QUARTER"));
  EXPECT_THAT(Periods(2, 0), ElementsAre("TXT_ENTIRE_GAME", "TXT_1ST_QUARTER", "TXT_2ND_QUARTER",
                                         "TXT_3RD_QUARTER", "TXT_1ST_HALF"));
  EXPECT_THAT(Periods(4, 1), ElementsAre("TXT_ENTIRE_GAME", "TXT_1ST_QUARTER", "TXT_2ND_QUARTER",
                                         "TXT_3RD_QUARTER", "TXT_4TH_QUARTER", "TXT_1ST_HALF",
                                         "TXT_2ND_HALF", "TXT_OVERTIME"));
}

}  // namespace
