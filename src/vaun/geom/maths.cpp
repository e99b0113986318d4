#include "vaun/geom/maths.h"

#include <cmath>
#include <cstdlib>

#include "vaun/geom/angle_tables.h"

namespace {

constexpr int kQuarterTurn = 256;
constexpr int kFineQuarterTurn = 0x4000;
constexpr int kFineBits = 6;
constexpr double kRadiansPerTurn = 6.28318452835083;

// What a slope adds over the fraction of a fine angle.
int FineStep(int slope, int angle) {
  constexpr int kTwoPi = 411774;  // 16.16
  const int fraction = ((angle & ((1 << kFineBits) - 1)) * kTwoPi) >> 9;
  return ((slope >> 2) * fraction) >> 21;
}

// The direction of (x, y), from a function that knows the first eighth of the turn.
int Direction(int y, int x, int quarter_turn, int (*first_octant)(uint64_t low, uint64_t high)) {
  const uint64_t across = std::abs(int64_t{x});
  const uint64_t up = std::abs(int64_t{y});
  int angle = quarter_turn / 2;
  if (up < across) angle = first_octant(up, across);
  if (up > across) angle = quarter_turn - first_octant(across, up);
  if (x < 0) angle = 2 * quarter_turn - angle;
  return y < 0 ? -angle : angle;
}

int NearestArctangent(uint64_t low, uint64_t high) {
  return kArctangent[(low * 256 + high / 2) / high];
}

int InterpolatedArctangent(uint64_t low, uint64_t high) {
  const uint64_t ratio = (low << 32) / high;
  const int entry = ratio >> 24;
  const int fraction = (ratio >> 8) & 0xFFFF;
  const int rise = kFineArctangent[entry + 1] - kFineArctangent[entry];
  return kFineArctangent[entry] + ((rise * fraction) >> 16);
}

}  // namespace

int MATH_sin(int angle) {
  const int step = angle & (kQuarterTurn - 1);
  const int size = kQuarterSine[angle & kQuarterTurn ? kQuarterTurn - step : step];
  return angle & (2 * kQuarterTurn) ? -size : size;
}

int MATH_cos(int angle) { return MATH_sin((angle & (4 * kQuarterTurn - 1)) + kQuarterTurn); }

void MATH_sincos(int angle, int* sin, int* cos) {
  *sin = MATH_sin(angle);
  *cos = MATH_cos(angle);
}

int MATH_sinfine(int angle) {
  return MATH_sin(angle >> kFineBits) + FineStep(MATH_cos(angle >> kFineBits), angle);
}

int MATH_cosfine(int angle) {
  return MATH_cos(angle >> kFineBits) + FineStep(-MATH_sin(angle >> kFineBits), angle);
}

void MATH_finesincos(int angle, int* sin, int* cos) {
  *sin = MATH_sinfine(angle);
  *cos = MATH_cos(angle >> kFineBits) - FineStep(MATH_sin(angle >> kFineBits), angle);
}

int MATH_fixdiv(int a, int b) { return MATH_fixdivparts(a, b).quotient; }

FIXQUOTIENT MATH_fixdivparts(int a, int b) {
  const int64_t scaled = int64_t{a} * 65536;
  return {static_cast<int>(scaled / b), static_cast<int>(scaled % b)};
}

// A double's root is correctly rounded, and has bits to spare for any 32-bit number.
uint32_t MATH_isqrt(uint32_t n) { return static_cast<uint32_t>(std::sqrt(static_cast<double>(n))); }

int MATH_atan2i(int y, int x) { return Direction(y, x, kQuarterTurn, NearestArctangent); }

int MATH_atan2fix(int y, int x) {
  return Direction(y, x, kFineQuarterTurn, InterpolatedArctangent);
}

int MATH_length2d(int x, int y) {
  int angle = std::abs(MATH_atan2i(y, x));
  if (angle > kQuarterTurn) angle = 2 * kQuarterTurn - angle;
  const bool steep = angle > kQuarterTurn / 2;
  const int64_t side = std::abs(int64_t{steep ? y : x});
  return static_cast<int>(side * 32768 / ((steep ? MATH_sin(angle) : MATH_cos(angle)) >> 1));
}

float MATH_sqrtf(float value) { return std::sqrt(value); }
float MATH_sinf(float turns) { return static_cast<float>(std::sin(turns * kRadiansPerTurn)); }
float MATH_cosf(float turns) { return static_cast<float>(std::cos(turns * kRadiansPerTurn)); }
float MATH_tanf(float turns) { return MATH_sinf(turns) / MATH_cosf(turns); }

void MATH_sincosf(const float* turns, float* sin, float* cos) {
  const float angle = *turns;  // either result may take its place
  *sin = MATH_sinf(angle);
  *cos = MATH_cosf(angle);
}

float MATH_atan2f(float y, float x) {
  return static_cast<float>(std::atan2(double{y}, double{x}) * kTurnsPerRadian);
}
