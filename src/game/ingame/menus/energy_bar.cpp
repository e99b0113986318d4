#include "game/ingame/menus/energy_bar.h"

#include <algorithm>

#include "game/state/stat_line.h"
#include "vaun/gfx/drawing/draw.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kGround = 0xFF505050;
constexpr uint32_t kUnlit = 0xFF080808;

// Red falls fast at first, then in proportion to what is left; green grows slowly at first, then
// closes on full in the columns that remain.
constexpr uint32_t kRedStart = 0xEE0000;
constexpr uint32_t kRedFall = 0x1DC0000;
constexpr uint32_t kRedSlowBelow = 0x7E4ADC;
constexpr uint32_t kGreenFull = 0xFFFF;
constexpr uint32_t kGreenFastAbove = 4384;

// The colour of the lit bar's columns from left to right, over `usable` columns.
class Gradient {
 public:
  explicit Gradient(int usable) : usable_(usable) {}

  uint32_t Colour() const { return kOpaque | (red_ & 0xFF0000) | (green_ & 0xFF00); }

  void Step() {
    red_ -= std::min(red_, red_ < kRedSlowBelow ? red_ * 4 / usable_ : kRedFall / (5 * usable_));
    const uint32_t left = std::max(1, usable_ - column_++);
    green_ += green_ > kGreenFastAbove ? (kGreenFull - green_) / left : kGreenFull / (3 * usable_);
    green_ = std::min(green_, kGreenFull);
  }

 private:
  int usable_;
  int column_ = 0;
  uint32_t red_ = kRedStart, green_ = 0;
};

}  // namespace

void SUBS_DrawEnergyBar(int x, int y, int width, int height, int segments, int value) {
  if (segments <= 0 || height <= 0) return;
  const int usable = (width - 1) / segments * segments;
  WINDOW_fillrect(x, y, std::max(width, 0), height, kGround);
  if (usable <= 0) return;
  const int pitch = usable / segments;
  const int lit = std::clamp(value, 0, int{kEnergyFull}) * segments / kEnergyFull;
  Gradient gradient(usable);
  for (int segment = 0; segment < segments; ++segment) {
    const int left = x + segment * pitch;
    const int drawn = std::max(pitch - 1, 1);
    if (segment >= lit) {
      WINDOW_fillrect(left, y, drawn, height, kUnlit);
      continue;
    }
    for (int column = 0; column < pitch; ++column, gradient.Step())
      if (column < drawn) WINDOW_fillrect(left + column, y, 1, height, gradient.Colour());
  }
}

const char* SUBS_StatusKey(int value) {
  if (value == kEnergyFouledOut) return "GLOBALTXT_FOULEDOUT";
  return value < 0 ? "GLOBALTXT_INJURED" : nullptr;
}
