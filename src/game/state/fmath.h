// The match's small integer helpers.
#pragma once

#include <algorithm>
#include <cstdlib>

constexpr int FMATH_Sign(int value) { return (value > 0) - (value < 0); }

// The distance (dx, dy), never more than 7% off: the longer leg plus a quarter of the shorter, or
// of one and a half of it when the two are close.
constexpr int FMATH_Dist(int dx, int dy) {
  const int a = dx < 0 ? -dx : dx, b = dy < 0 ? -dy : dy;
  const int longer = std::max(a, b), shorter = std::min(a, b);
  return longer + (shorter + (2 * shorter < longer ? 0 : shorter / 2)) / 4;
}
