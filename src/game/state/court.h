// The court, in the units of the simulation. A court unit is an eighth of a foot; positions carry
// 8 fraction bits more. x runs along the court (the baskets at -x and +x), y across it, z up. The
// renderer's unit is a sixty-fourth of a foot, so a position shifted right by 5 is in its units.
#pragma once

#include <cstdint>

constexpr int32_t kCourtUnitsPerFoot = 8;
constexpr int kPositionFractionBits = 8;
constexpr int32_t kPositionOne = 1 << kPositionFractionBits;  // one court unit
constexpr int kPositionToRenderShift = 5;                     // 256 per court unit to 8

// A length in feet and inches, in court units.
constexpr int32_t CourtFeet(int32_t feet, int32_t inches = 0) {
  return feet * kCourtUnitsPerFoot + inches * kCourtUnitsPerFoot / 12;
}
// The same, as a position with its fraction bits.
constexpr int32_t CourtPosition(int32_t feet, int32_t inches = 0) {
  return CourtFeet(feet, inches) * kPositionOne;
}

// 94 by 50 feet, centred on the middle of the half-court line.
constexpr int32_t kCourtHalfLength = CourtFeet(47);
constexpr int32_t kCourtHalfWidth = CourtFeet(25);
constexpr int32_t kRimHeight = CourtFeet(10);
constexpr int32_t kRimFromBaseline = CourtFeet(5, 3);             // to the rim's centre
constexpr int32_t kRimX = kCourtHalfLength - kRimFromBaseline;    // 334: the rims at -kRimX, +kRimX
constexpr int32_t kRimRadius = CourtFeet(0, 9);                   // an 18-inch ring
constexpr int32_t kBackboardX = kCourtHalfLength - CourtFeet(4);  // the board's plane
constexpr int32_t kBackboardHalfWidth = CourtFeet(3);
constexpr int32_t kBackboardBottom = CourtFeet(9, 6);
constexpr int32_t kBackboardTop = CourtFeet(13, 0);
constexpr int32_t kFreeThrowX = kBackboardX - CourtFeet(15);  // the line, measured from the board
constexpr int32_t kKeyHalfWidth = CourtFeet(8);               // the key is 16 feet wide
constexpr int32_t kThreePointRadius = CourtFeet(23, 9);       // from the rim's centre
constexpr int32_t kThreePointCorner = CourtFeet(22);          // from the rim's line, in the corners
constexpr int32_t kRestrictedRadius = CourtFeet(4);
constexpr int32_t kBallRadius = CourtFeet(0, 5);  // a ball of 29.5 inches round

// The ticks of a match: 60 a second of play.
constexpr int kMatchTicksPerSecond = 60;
constexpr int32_t MatchSeconds(int32_t seconds) { return seconds * kMatchTicksPerSecond; }

// Angles in 1024ths of a turn.
constexpr int kAngleBits = 10;
constexpr int kFullTurn = 1 << kAngleBits;
constexpr int kAngleMask = kFullTurn - 1;
