// Column files (.gcd) keep the column widths that the player gave a data grid: a signature, then
// one record for each column, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

constexpr uint16_t kColumnFileSignature = 2000;

// A grid reads back only the id, the width and, unless it is 0, the line height.
struct GCDCOLUMN {
  uint32_t unused_links[2];
  int32_t id;
  int32_t cell_alignment;
  int32_t header_alignment;
  int32_t width;
  int32_t line_height;
  int32_t margin;
  uint32_t cell_background;
  uint32_t header_background;
  uint32_t text_colour;
  uint32_t header_text_colour;
  uint32_t current_text_colour;
  uint32_t current_highlight;
  int32_t hidden;
  int32_t cell_font;
  int32_t header_font;
  char title[100];
  uint32_t unused_callback;
};
static_assert(sizeof(GCDCOLUMN) == 172 && offsetof(GCDCOLUMN, id) == 8);
static_assert(offsetof(GCDCOLUMN, width) == 20 && offsetof(GCDCOLUMN, title) == 68);

// No column is wider, and no line higher.
constexpr int kLargestColumnSize = 32767;

inline std::vector<uint8_t> GCD_Encode(std::span<const GCDCOLUMN> columns) {
  std::vector<uint8_t> bytes(sizeof kColumnFileSignature + columns.size_bytes());
  std::memcpy(bytes.data(), &kColumnFileSignature, sizeof kColumnFileSignature);
  if (!columns.empty())
    std::memcpy(&bytes[sizeof kColumnFileSignature], columns.data(), columns.size_bytes());
  return bytes;
}

// The whole records of a file. Nothing for a foreign file, or one with an impossible size in it.
inline std::optional<std::vector<GCDCOLUMN>> GCD_Decode(std::span<const uint8_t> bytes) {
  constexpr size_t kStart = sizeof kColumnFileSignature;
  if (bytes.size() < kStart || (bytes[0] | bytes[1] << 8) != kColumnFileSignature) return {};

  std::vector<GCDCOLUMN> columns((bytes.size() - kStart) / sizeof(GCDCOLUMN));
  const uint8_t* next = bytes.data() + kStart;
  for (GCDCOLUMN& column : columns) {
    std::memcpy(&column, next, sizeof column);
    next += sizeof column;
    if (column.width < 0 || column.width > kLargestColumnSize) return {};
    if (column.line_height < 0 || column.line_height > kLargestColumnSize) return {};
  }
  return columns;
}
