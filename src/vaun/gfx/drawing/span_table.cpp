#include "vaun/gfx/drawing/span_table.h"

#include <algorithm>

#include "vaun/core/diagnostics/error.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kFractionBits = 16;

struct Edge {
  int first_row;
  int count;
  int64_t start, end;  // 16.16

  int64_t step() const { return (end - start) / count; }
};

bool IsInSight(const Edge& edge) {
  const WINDOW& window = *WINDOW_current();
  return edge.count > 0 && edge.first_row < window.clipy1 &&
         int64_t{edge.first_row} + edge.count >= window.clipy0;
}

// With `leading`, a row takes the value at which the edge leaves it, not the one it enters with.
void Fill(SpanTable& table, const Edge& edge, bool leading, int shift, const char* name) {
  const WINDOW& window = *WINDOW_current();
  const int from = std::max({edge.first_row, window.clipy0, table.top});
  int to = std::min<int64_t>(int64_t{edge.first_row} + edge.count, window.clipy1);
  if (to - table.top > kSpanTableRows) {
    ERROR_report("%s (linearmapf) - exceeded 1200 max height (%d)\n", name, to - table.top);
    to = table.top + kSpanTableRows;
  }
  const int64_t step = edge.step();
  int64_t value = edge.start + step * (int64_t{from} - edge.first_row + leading);
  for (int row = from; row < to; ++row, value += step)
    table.entries[row - table.top] = static_cast<int32_t>(value >> shift);
}

// `side` is -1 for the left of a polygon and 1 for its right.
int64_t BuildPixels(SpanTable& table, int first_row, int count, int start, int end, int side) {
  const Edge edge = {first_row, count, int64_t{start} << kFractionBits,
                     int64_t{end} << kFractionBits};
  if (!IsInSight(edge)) return 0;
  Fill(table, edge, edge.step() * side > 0, kFractionBits, "buildtablemin");
  return edge.step();
}

}  // namespace

int64_t buildtablemin(SpanTable& table, int first_row, int count, int start, int end) {
  return BuildPixels(table, first_row, count, start, end, -1);
}

int64_t buildtablemax(SpanTable& table, int first_row, int count, int start, int end) {
  return BuildPixels(table, first_row, count, start, end, 1);
}

void buildfixedtablemin(SpanTable& table, int first_row, int count, int32_t start, int32_t end,
                        int64_t x_step) {
  const Edge edge = {first_row, count, start, end};
  if (IsInSight(edge)) Fill(table, edge, x_step < 0, 0, "buildfixedtablemin");
}

void buildfixedtablemax(SpanTable& table, int first_row, int count, int32_t start, int32_t end,
                        int64_t x_step) {
  const Edge edge = {first_row, count, start, end};
  if (IsInSight(edge)) Fill(table, edge, x_step > 0, 0, "buildtablemin");
}
