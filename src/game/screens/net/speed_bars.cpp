#include "game/screens/net/speed_bars.h"

#include <algorithm>
#include <iterator>

#include "vaun/gfx/drawing/draw.h"

namespace {

constexpr uint32_t kGreen = 0xFF00AA00;
constexpr uint32_t kYellow = 0xE2E2E250;
constexpr uint32_t kRed = 0xFFAA0000;
constexpr uint32_t kSelectedCell = 0xFFFFFFFF;

// The latency below which a game gets five bars, four, and so on down to one.
constexpr uint32_t kBarLimits[kMostSpeedBars] = {80, 135, 200, 245, 300};

// The cell keeps this much room: the gaps between the bars and at both ends.
constexpr int kBarGap = 2;
constexpr int kCellMargin = 12;

}  // namespace

SpeedBars NETCONN_SpeedBars(uint32_t latency) {
  const auto slower =
      std::ranges::find_if(kBarLimits, [&](uint32_t limit) { return latency < limit; });
  const int count = kMostSpeedBars - static_cast<int>(slower - std::begin(kBarLimits));
  return {count, count >= 4 ? kGreen : count == 3 ? kYellow : kRed};
}

void NETCONN_DrawSpeedBars(int x, int y, int width, int height, uint32_t latency, bool selected) {
  if (selected) WINDOW_fillrect(x, y, width, height, kSelectedCell);
  const SpeedBars bars = NETCONN_SpeedBars(latency);
  const int bar_width = (width - kCellMargin) / kMostSpeedBars;
  if (bar_width <= 0 || height <= 2) return;
  for (int bar = 0; bar < bars.count; ++bar)
    WINDOW_fillrect(x + kBarGap + bar * (bar_width + kBarGap), y + 1, bar_width, height - 2,
                    bars.colour);
}
