// Trigonometry and roots, in integers for the simulation and in floats for the picture.
//
// An integer angle has 1024 units to the turn, a fine angle 65536, and a float angle is in turns.
// Integer sines and cosines are 16.16 values.
#pragma once

#include <cstdint>

void MATH_sincos(int angle, int* sin, int* cos);
int MATH_sin(int angle);
int MATH_cos(int angle);

// For fine angles: one step along the slope from the integer angle below.
int MATH_sinfine(int angle);
int MATH_cosfine(int angle);
void MATH_finesincos(int angle, int* sin, int* cos);  // cos rounds unlike MATH_cosfine

// The 16.16 quotient of two integers, cut towards zero; b must not be 0.
int MATH_fixdiv(int a, int b);

struct FIXQUOTIENT {
  int quotient;
  int remainder;
};
FIXQUOTIENT MATH_fixdivparts(int a, int b);

// The square root, rounded down.
uint32_t MATH_isqrt(uint32_t n);

// The direction of (x, y) as an integer angle or a fine one, within half a turn of 0. The zero
// vector gives an eighth of a turn.
int MATH_atan2i(int y, int x);
int MATH_atan2fix(int y, int x);

// The length of (x, y), as exact as the angle tables allow.
int MATH_length2d(int x, int y);

float MATH_sqrtf(float value);
float MATH_sinf(float turns);
float MATH_cosf(float turns);
void MATH_sincosf(const float* turns, float* sin, float* cos);
float MATH_tanf(float turns);
float MATH_atan2f(float y, float x);

// Angles in radians, times this, are in turns.
constexpr double kTurnsPerRadian = 0.1591549515724182;
