// The tables that define a PVL bitstream, for the decoder and for encoders. The matrix, the scan
// and the run/level codes are those of ISO/IEC 11172-2.
//
// A frame is its macroblocks in raster order. In a delta frame each starts with which of its blocks
// are copied: 1 for all, 01 and six flags, or 00 for none; the first two are followed by the
// motion, x then y, as small values. Then come the six blocks. A copied one is a small value, which
// is added to its samples. A coded one is its mean, doubled, in 8 signed bits; run/level codes; end
// of block.
#pragma once

#include <array>
#include <cstdint>

namespace pvl {

constexpr int kBlockSide = 8;
constexpr int kBlockSamples = kBlockSide * kBlockSide;

// In stream order. Bit n of the six flags, read as one number, is block n's.
enum BlockIndex { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCb, kCr, kBlocksPerMacroblock };

// Blocks code samples less this. Level l of coefficient i stands for l * kQuantiser[i] * quality /
// 16 in the orthonormal transform of those samples.
constexpr int kSampleBias = 64;
constexpr int kLargestSample = 127;

// The low `length` bits of `bits`, the highest first.
struct Code {
  uint16_t bits;
  uint8_t length;
};

constexpr Code kEndOfBlock = {0b10, 2};

// Followed by a signed level and then a run.
constexpr Code kEscape = {0b000001, 6};
constexpr int kEscapeLevelBits = 10;
constexpr int kEscapeRunBits = 6;

constexpr int kLargestSmallValue = 16;

// The code of a value from -16 to 16.
constexpr Code SmallValueCode(int value) {
  if (value == 0) return {0, 1};
  return {static_cast<uint16_t>(value > 0 ? 0b10'0000 + value - 1 : 0b11'0000 + value + 16), 6};
}

// clang-format off

// By 8 * vertical + horizontal frequency.
inline constexpr std::array<uint8_t, kBlockSamples> kQuantiser = {
     8, 16, 19, 22, 26, 27, 29, 34,
    16, 16, 22, 24, 27, 29, 34, 37,
    19, 22, 26, 27, 29, 34, 34, 38,
    22, 22, 26, 27, 29, 34, 37, 40,
    22, 26, 27, 29, 32, 35, 40, 48,
    26, 27, 29, 32, 35, 40, 48, 58,
    26, 27, 29, 34, 38, 46, 56, 69,
    27, 29, 35, 38, 46, 56, 69, 83,
};

// The coefficients in the order in which they are coded.
inline constexpr std::array<uint8_t, kBlockSamples> kScan = {
     0,  1,  8, 16,  9,  2,  3, 10, 17, 24, 32, 25, 18, 11,  4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,  6,  7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// `run` zero coefficients and then one of this level. A sign bit follows the code, 1 for negative.
struct RunLevel {
  uint8_t run;
  uint8_t level;
  Code code;
};

inline constexpr RunLevel kRunLevels[] = {
    { 0,  1, {0b11, 2}},                 { 0,  2, {0b0100, 4}},
    { 0,  3, {0b00101, 5}},              { 0,  4, {0b0000110, 7}},
    { 0,  5, {0b00100110, 8}},           { 0,  6, {0b00100001, 8}},
    { 0,  7, {0b0000001010, 10}},        { 0,  8, {0b000000011101, 12}},
    { 0,  9, {0b000000011000, 12}},      { 0, 10, {0b000000010011, 12}},
    { 0, 11, {0b000000010000, 12}},      { 0, 12, {0b0000000011010, 13}},
    { 0, 13, {0b0000000011001, 13}},     { 0, 14, {0b0000000011000, 13}},
    { 0, 15, {0b0000000010111, 13}},     { 0, 16, {0b00000000011111, 14}},
    { 0, 17, {0b00000000011110, 14}},    { 0, 18, {0b00000000011101, 14}},
    { 0, 19, {0b00000000011100, 14}},    { 0, 20, {0b00000000011011, 14}},
    { 0, 21, {0b00000000011010, 14}},    { 0, 22, {0b00000000011001, 14}},
    { 0, 23, {0b00000000011000, 14}},    { 0, 24, {0b00000000010111, 14}},
    { 0, 25, {0b00000000010110, 14}},    { 0, 26, {0b00000000010101, 14}},
    { 0, 27, {0b00000000010100, 14}},    { 0, 28, {0b00000000010011, 14}},
    { 0, 29, {0b00000000010010, 14}},    { 0, 30, {0b00000000010001, 14}},
    { 0, 31, {0b00000000010000, 14}},    { 0, 32, {0b000000000011000, 15}},
    { 0, 33, {0b000000000010111, 15}},   { 0, 34, {0b000000000010110, 15}},
    { 0, 35, {0b000000000010101, 15}},   { 0, 36, {0b000000000010100, 15}},
    { 0, 37, {0b000000000010011, 15}},   { 0, 38, {0b000000000010010, 15}},
    { 0, 39, {0b000000000010001, 15}},   { 0, 40, {0b000000000010000, 15}},
    { 1,  1, {0b011, 3}},                { 1,  2, {0b000110, 6}},
    { 1,  3, {0b00100101, 8}},           { 1,  4, {0b0000001100, 10}},
    { 1,  5, {0b000000011011, 12}},      { 1,  6, {0b0000000010110, 13}},
    { 1,  7, {0b0000000010101, 13}},     { 1,  8, {0b000000000011111, 15}},
    { 1,  9, {0b000000000011110, 15}},   { 1, 10, {0b000000000011101, 15}},
    { 1, 11, {0b000000000011100, 15}},   { 1, 12, {0b000000000011011, 15}},
    { 1, 13, {0b000000000011010, 15}},   { 1, 14, {0b000000000011001, 15}},
    { 1, 15, {0b0000000000010011, 16}},  { 1, 16, {0b0000000000010010, 16}},
    { 1, 17, {0b0000000000010001, 16}},  { 1, 18, {0b0000000000010000, 16}},
    { 2,  1, {0b0101, 4}},               { 2,  2, {0b0000100, 7}},
    { 2,  3, {0b0000001011, 10}},        { 2,  4, {0b000000010100, 12}},
    { 2,  5, {0b0000000010100, 13}},     { 3,  1, {0b00111, 5}},
    { 3,  2, {0b00100100, 8}},           { 3,  3, {0b000000011100, 12}},
    { 3,  4, {0b0000000010011, 13}},     { 4,  1, {0b00110, 5}},
    { 4,  2, {0b0000001111, 10}},        { 4,  3, {0b000000010010, 12}},
    { 5,  1, {0b000111, 6}},             { 5,  2, {0b0000001001, 10}},
    { 5,  3, {0b0000000010010, 13}},     { 6,  1, {0b000101, 6}},
    { 6,  2, {0b000000011110, 12}},      { 6,  3, {0b0000000000010100, 16}},
    { 7,  1, {0b000100, 6}},             { 7,  2, {0b000000010101, 12}},
    { 8,  1, {0b0000111, 7}},            { 8,  2, {0b000000010001, 12}},
    { 9,  1, {0b0000101, 7}},            { 9,  2, {0b0000000010001, 13}},
    {10,  1, {0b00100111, 8}},           {10,  2, {0b0000000010000, 13}},
    {11,  1, {0b00100011, 8}},           {11,  2, {0b0000000000011010, 16}},
    {12,  1, {0b00100010, 8}},           {12,  2, {0b0000000000011001, 16}},
    {13,  1, {0b00100000, 8}},           {13,  2, {0b0000000000011000, 16}},
    {14,  1, {0b0000001110, 10}},        {14,  2, {0b0000000000010111, 16}},
    {15,  1, {0b0000001101, 10}},        {15,  2, {0b0000000000010110, 16}},
    {16,  1, {0b0000001000, 10}},        {16,  2, {0b0000000000010101, 16}},
    {17,  1, {0b000000011111, 12}},      {18,  1, {0b000000011010, 12}},
    {19,  1, {0b000000011001, 12}},      {20,  1, {0b000000010111, 12}},
    {21,  1, {0b000000010110, 12}},      {22,  1, {0b0000000011111, 13}},
    {23,  1, {0b0000000011110, 13}},     {24,  1, {0b0000000011101, 13}},
    {25,  1, {0b0000000011100, 13}},     {26,  1, {0b0000000011011, 13}},
    {27,  1, {0b0000000000011111, 16}},  {28,  1, {0b0000000000011110, 16}},
    {29,  1, {0b0000000000011101, 16}},  {30,  1, {0b0000000000011100, 16}},
    {31,  1, {0b0000000000011011, 16}},
};

// clang-format on

}  // namespace pvl
