// Statistics as the screens show them.
#pragma once

#include <cstdint>
#include <span>

#include "game/state/statistics.h"

enum StatFormat {
  kFormatPlain = 0,
  kFormatNegativeAsZero = 1,
  kFormatNegativeAsDash = 2,
  kFormatJersey = 3,   // "00" when negative
  kFormatOrdinal = 4,  // "-" when negative
  kFormatAverage = 5,  // this and the next are for ratios
  kFormatPerGame = 6,
  kFormatOptionalByte = 7,  // 0 and 255 are not available
  kFormatOptional = 8,      // 0 is not available
};

// How a ratio with a -1 in it is shown.
enum MissingKind { kMissingAsNumbers = 0, kMissingAsNotAvailable = 1, kMissingAsDash = 2 };

// Both return their buffer. A ratio in any other format is "made/attempts".
char* se_format_value(std::span<char> buffer, int value, int format);
char* se_format_ratio(std::span<char> buffer, int made, int attempts, int format, int missing);

namespace league {

// What a *_text call answers: a number, a pair of them, or the address of `engine.text`.
using StatValue = intptr_t;

// The first in the high 16 bits.
constexpr StatValue Pair(int first, int second) {
  return static_cast<int32_t>(static_cast<uint32_t>(first) << 16 | (second & 0xFFFF));
}

// Writes one statistic into `engine.text` and, on leaving, copies that to the caller's buffer,
// which may be null. Each call answers the statistic's usual value.
class StatText {
 public:
  StatText(char* out, int length, MissingKind missing = kMissingAsDash)
      : out_(out), length_(length), missing_(missing) {}
  StatText(const StatText&) = delete;
  ~StatText();

  StatValue String(const char* text);
  StatValue Key(const char* text_key);
  StatValue Number(int value, StatFormat format = kFormatPlain);
  StatValue Count(int value);  // a dash when negative, if that is how missing values are shown
  StatValue Fraction(int made, int attempts);  // the pair
  StatValue Average(int made, int attempts);   // the pair
  StatValue PerGame(int total, int games);     // the total
  StatValue Record(int wins, int losses);      // the pair
  // Four statistics in a row: made over attempted, attempts, made, average.
  StatValue Shooting(int index, int made, int attempts);
  // The kTotalsStatCount statistics that teams, their seasons and users share.
  StatValue Totals(int index, const TeamTotals& totals);

 private:
  void Ratio(int made, int attempts, StatFormat format);

  char* out_;
  int length_;
  MissingKind missing_;
};

constexpr int kTotalsStatCount = 34;  // from points for to minutes

// The text of a column header; empty for an id that the keys lack.
const char* Header(std::span<const char* const> keys, int id);
// The same where the keys are followed by those of the totals, and of wins, losses, record and
// winning percentage.
const char* HeaderWithTotals(std::span<const char* const> first_keys, int id);

}  // namespace league
