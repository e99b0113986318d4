// Reading the kinds of field that the league's sources share.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "game/state/statistics.h"
#include "mkdata/source.h"

namespace mkdata {

using RatingChanges = Ratings<int16_t>;

// A field's words, or its parts between other marks, as a row from the same line.
Row Words(const Row& row, size_t index, char mark = ' ');

// Which of `names` the field is; `kind` says what they are, for the complaint.
int Choice(const Row& row, size_t index, std::span<const std::string_view> names, const char* kind);

// Adds a field such as "3pt+10" to `changes`.
void ReadRatingChange(const Row& row, size_t index, RatingChanges& changes);

// Stores a field in a text member, or fails if it is too wide.
void ReadText(const Row& row, size_t index, std::span<char> member);
// The same for a text that is known to fit.
void SetText(std::span<char> member, const std::string& text);

// As the tables have it: CCYYMMDD.
std::string DateText(int julian_day);
int JulianDay(int year, int month, int day);

}  // namespace mkdata
