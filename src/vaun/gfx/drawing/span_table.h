// For each row of a window, a value on one edge of a polygon: where the edge crosses the row, or a
// texel coordinate there.
#pragma once

#include <array>
#include <cstdint>

constexpr int kSpanTableRows = 1200;

struct SpanTable {
  int32_t operator[](int row) const { return entries[row - top]; }

  int top;  // the window row of the first entry
  std::array<int32_t, kSpanTableRows> entries = {};
};

// Each builder interpolates over `count` rows from `first_row`, and fills those that lie within the
// current window's clip rectangle. Rows beyond the table are reported, and left out.

// Whole pixels: the leftmost, or the rightmost, that the edge reaches in each row. They return the
// 16.16 step, or 0 when the edge is above or below the clip rectangle.
int64_t buildtablemin(SpanTable& table, int first_row, int count, int start, int end);
int64_t buildtablemax(SpanTable& table, int first_row, int count, int start, int end);

// 16.16 values, taken at the same pixels as the table whose step is given.
void buildfixedtablemin(SpanTable& table, int first_row, int count, int32_t start, int32_t end,
                        int64_t x_step);
void buildfixedtablemax(SpanTable& table, int first_row, int count, int32_t start, int32_t end,
                        int64_t x_step);
