#include "mkdata/league/fields.h"

#include <algorithm>
#include <sstream>

#include "database/database.h"

namespace mkdata {
namespace {

constexpr std::string_view kRatingNames[RatingChanges::kCount] = {
    "fg",    "3pt",   "ft",     "dunk",    "stl",    "blk",   "oreb", "dreb",
    "pass",  "off",   "def",    "spd",     "quick",  "jump",  "drib", "str",
    "hardy", "range", "range2", "stamina", "inside", "clutch"};

}  // namespace

Row Words(const Row& row, size_t index, char mark) {
  Row words{row.file, row.line, {}};
  std::istringstream text(row[index]);
  for (std::string word; std::getline(text, word, mark);)
    if (!word.empty()) words.fields.push_back(word);
  return words;
}

int Choice(const Row& row, size_t index, std::span<const std::string_view> names,
           const char* kind) {
  const auto found = std::ranges::find(names, row[index]);
  if (found == names.end()) row.Fail("'" + row[index] + "' is not " + kind);
  return found - names.begin();
}

void ReadRatingChange(const Row& row, size_t index, RatingChanges& changes) {
  const bool lowers = row[index].find('-') != std::string::npos;
  const Row change = Words(row, index, lowers ? '-' : '+');
  const int rating = Choice(change, 0, kRatingNames, "a rating");
  changes[rating] += change.Int(1, 0, 99) * (lowers ? -1 : 1);
}

void ReadText(const Row& row, size_t index, std::span<char> member) {
  const std::string text = row.GameText(index);
  if (text.size() >= member.size())
    row.Fail("'" + row[index] + "' is too wide for its column, which holds " +
             std::to_string(member.size() - 1));
  SetText(member, text);
}

void SetText(std::span<char> member, const std::string& text) {
  if (text.size() >= member.size()) throw Error("error: '" + text + "' is too wide for its column");
  std::ranges::fill(member, '\0');
  std::ranges::copy(text, member.begin());
}

std::string DateText(int julian_day) {
  std::string text(kDbDateLength, ' ');
  date4assign(text.data(), julian_day);
  return text;
}

int JulianDay(int year, int month, int day) {
  return date4toJulian(std::to_string(year * 10000 + month * 100 + day).c_str());
}

}  // namespace mkdata
