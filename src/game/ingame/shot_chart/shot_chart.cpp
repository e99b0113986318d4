#include "game/ingame/shot_chart/shot_chart.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// The court's half length and half width in court units, and what they measure on the chart.
constexpr int kCourtAlong = 376, kChartAlong = 146;
constexpr int kCourtAcross = 215, kChartAcross = 82;

// The arc on the chart: from the basket, beyond 67 and short of 77 pixels a shot counts as on it,
// and is drawn at 76. In the corners, within 11 pixels of the basket's line, it runs straight at
// 74 across.
constexpr int kArcInside = 67 * 67, kArcOutside = 77 * 77, kArcRadius = 76;
constexpr int kCornerAlong = 11, kCornerAcross = 74;
constexpr double kCornerPush = 1.05;

constexpr int kHalfTimePeriod = 2;

}  // namespace

ShotChartPoint SHOTCHART_SnapToArc(int a, int b) {
  const int u = kShotChartBasketX - std::abs(a);
  const int w = std::abs(b);
  const double d = static_cast<double>(u) * u + static_cast<double>(w) * w;
  const double angle = w == 0 ? std::numbers::pi / 2 : std::atan(static_cast<double>(u) / w);
  double radius;
  if (u <= kCornerAlong) {
    if (w >= kCornerAcross) return {a, b};
    radius = kCornerPush * std::sqrt(d);
  } else {
    if (d <= kArcInside || d >= kArcOutside) return {a, b};
    radius = kArcRadius;
  }
  const int x = kShotChartBasketX - static_cast<int>(radius * std::sin(angle));
  const int y = static_cast<int>(radius * std::cos(angle));
  return {a < 0 ? -x : x, b < 0 ? -y : y};
}

ShotChartPoint SHOTCHART_Place(const SHOTRECORD& shot) {
  // The match records each shot as seen attacking the basket at the far end of y.
  ShotChartPoint point = {shot.y * kChartAlong / kCourtAlong, shot.x * kChartAcross / kCourtAcross};
  if (shot.flags & kShotThree) point = SHOTCHART_SnapToArc(point.x, point.y);
  if (shot.period < kHalfTimePeriod)
    return {kShotChartOriginX - point.x, kShotChartOriginY - point.y};
  return {kShotChartOriginX + point.x, kShotChartOriginY + point.y};
}

bool SHOTCHART_Keeps(const SHOTRECORD& shot, const ShotFilter& filter) {
  const bool three = shot.flags & kShotThree;
  if ((filter.kind == kInsideShots && three) || (filter.kind == kOutsideShots && !three))
    return false;
  const int period = shot.period;
  switch (filter.period) {
    case kShotWholeGame:
      if (period >= kShotWholeGame) return false;
      break;
    case kShotFirstHalf:
      if (period >= kHalfTimePeriod) return false;
      break;
    case kShotSecondHalf:
      if (period < kHalfTimePeriod || period > kShotOvertime) return false;
      break;
    default:
      if (period != filter.period) return false;
  }
  return filter.player < 0 || shot.shooter == filter.player;
}

int ShotTally::Percent() const {
  return attempts ? static_cast<int>(std::lround(100.0 * made / attempts)) : 0;
}

ShotTally SHOTCHART_Count(std::span<const SHOTRECORD> shots, const ShotFilter& filter) {
  ShotTally tally;
  for (const SHOTRECORD& shot : shots) {
    if (!SHOTCHART_Keeps(shot, filter)) continue;
    ++tally.attempts;
    if (shot.flags & kShotMade) ++tally.made;
  }
  return tally;
}

int SHOTCHART_PeriodEntries(int period, int overtimes,
                            std::span<ShotPeriodEntry, kMaxShotPeriodEntries> entries) {
  const ShotPeriodEntry all[] = {{"TXT_ENTIRE_GAME", kShotWholeGame},
                                 {"TXT_1ST_QUARTER", 0},
                                 {"TXT_2ND_QUARTER", 1},
                                 {"TXT_3RD_QUARTER", 2},
                                 {"TXT_4TH_QUARTER", 3},
                                 {"TXT_1ST_HALF", kShotFirstHalf},
                                 {"TXT_2ND_HALF", kShotSecondHalf},
                                 {"TXT_OVERTIME", kShotOvertime}};
  // Each entry is offered from the period recorded last at which it has begun.
  const bool offered[] = {true,       period >= 0, period > 0, period > 1,
                          period > 2, period > 0,  period > 2, overtimes > 0};
  int count = 0;
  for (size_t i = 0; i < std::size(all); ++i)
    if (offered[i]) entries[count++] = all[i];
  return count;
}
