// How the schema describes a column: its form in the file, and its place in the in-memory row.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

namespace league {

constexpr size_t kColumnNameLength = 10;
constexpr int kEveryLevel = -1;

struct Column {
  char name[kColumnNameLength + 1] = "";
  char type = 'N';  // N, C, L or D
  uint8_t width = 0;
  uint8_t decimals = 0;

  // Several columns may share a member; the table's bound level (a stat level, or a language)
  // picks.
  int8_t level = kEveryLevel;
  std::string_view stem;  // its name without the level's prefix, and uncut
  uint16_t offset = 0;
  uint8_t size = 0;  // 0: the row has no member for it
  bool is_signed = false;

  constexpr Column Named(std::string_view head, std::string_view tail = "") const {
    Column named = *this;
    std::fill_n(named.name, sizeof name, '\0');
    std::copy_n(tail.begin(), std::min(tail.size(), kColumnNameLength - head.size()),
                std::copy(head.begin(), head.end(), named.name));
    return named;
  }
  constexpr Column As(char new_type, int new_width, int new_decimals = 0) const {
    Column changed = *this;
    changed.type = new_type;
    changed.width = static_cast<uint8_t>(new_width);
    changed.decimals = static_cast<uint8_t>(new_decimals);
    return changed;
  }
  constexpr Column AtLevel(int new_level) const {
    Column changed = *this;
    changed.level = static_cast<int8_t>(new_level);
    return changed;
  }
};

struct TableSchema {
  const char* name;  // its file's, without ".DBF"
  std::span<const Column> columns;
};

// A column that the row does not carry.
constexpr Column Unbound(std::string_view name, char type, int width) {
  return Column{}.Named(name).As(type, width);
}

// The column for a member: text as long as the member holds, or a number with room for any value.
template <typename Member>
constexpr Column ColumnFor(std::string_view name, size_t offset) {
  Column column{.stem = name, .offset = static_cast<uint16_t>(offset), .size = sizeof(Member)};
  if constexpr (std::is_array_v<Member>) {
    return column.Named(name).As('C', sizeof(Member) - 1);
  } else {
    column.is_signed = std::is_signed_v<Member>;
    return column.Named(name).As('N', std::numeric_limits<Member>::digits10 + 1 + column.is_signed);
  }
}

template <size_t... kSizes>
constexpr auto Join(const std::array<Column, kSizes>&... groups) {
  std::array<Column, (kSizes + ...)> joined;
  auto end = joined.begin();
  ((end = std::copy(groups.begin(), groups.end(), end)), ...);
  return joined;
}

// The columns of a group that lies at `offset` in its row.
template <size_t kSize>
constexpr auto At(size_t offset, std::array<Column, kSize> group) {
  for (Column& column : group) column.offset += offset;
  return group;
}

// The columns of one stat level, whose names begin with its prefix and are cut to fit.
template <size_t kSize>
constexpr auto Level(int level, std::string_view prefix, std::array<Column, kSize> group) {
  for (Column& column : group) column = column.Named(prefix, column.name).AtLevel(level);
  return group;
}

// NAME1, NAME2 and so on, for the elements of an array that begins with `first`.
template <size_t kSize>
constexpr auto Numbered(const Column& first, char first_digit = '1') {
  std::array<Column, kSize> group;
  for (size_t i = 0; i < kSize; ++i) {
    const char digit = static_cast<char>(first_digit + i);
    group[i] = first.Named(first.name, {&digit, 1});
    group[i].offset += i * first.size;
  }
  return group;
}

// NAMER, NAMEG and NAMEB, for the bytes of a word 0xFFRRGGBB.
constexpr auto Channels(const Column& word) {
  const auto channel = [&](std::string_view letter, size_t byte) {
    return ColumnFor<uint8_t>("", word.offset + byte).Named(word.name, letter);
  };
  return std::array{channel("R", 2), channel("G", 1), channel("B", 0)};
}

// A text in the five languages: English, then the stem with G, F, S and I.
constexpr auto Translated(const Column& english, std::string_view stem) {
  return std::array{english.AtLevel(0), english.Named(stem, "G").AtLevel(1),
                    english.Named(stem, "F").AtLevel(2), english.Named(stem, "S").AtLevel(3),
                    english.Named(stem, "I").AtLevel(4)};
}

}  // namespace league
