#include "controls/common.h"

#include <algorithm>
#include <utility>

#include "controls/library.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/windows/window.h"

namespace controls {
namespace {

uint32_t Straightened(uint32_t colour) {
  const uint32_t alpha = AlphaOf(colour);
  if (alpha == 0 || alpha == 255) return colour;
  const auto raise = [alpha](uint32_t channel) { return std::min(channel * 255 / alpha, 255u); };
  return MakeArgb(alpha, raise(RedOf(colour)), raise(GreenOf(colour)), raise(BlueOf(colour)));
}

}  // namespace

void Target(const CONTROLHEAD& control) {
  WINDOW_set(control.surface);
  GRAPH_resetclip();
}

void ClearToTransparent() { WINDOW_clear(Settings().depth == 8 ? kTransparentIndex : 0); }

bool BeginRender(const CONTROLHEAD& control, uint32_t visible_bit) {
  if (!control.surface) return false;
  Target(control);
  ClearToTransparent();
  return control.state & visible_bit;
}

void Draw(const SHAPE* shape, int x, int y) {
  if (shape) SHAPE_draw(shape, x, y);
}

PremultipliedScope::PremultipliedScope() : straight_(std::exchange(UnattenuatedFlag, false)) {}

PremultipliedScope::~PremultipliedScope() {
  UnattenuatedFlag = straight_;
  const WINDOW& surface = *WINDOW_current();
  if (!straight_ || surface.type != kShape32Bit) return;
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      uint8_t* pixel = surface.address(x, y);
      StorePixel<4>(pixel, Straightened(LoadPixel<4>(pixel)));
    }
  }
}

void TakeSize(const SHAPE* shape, int* width, int* height) {
  if (!shape) return;
  *width = shape->width;
  *height = shape->height;
}

TextBox::TextBox(const char* text) { FONT_MeasureText(text, &left, &top, &width, &height); }

void Print(int x, int y, uint32_t colour, const char* text) {
  FONT_SetColour(colour);
  FONT_PrintAt(x, y, text);
}

bool UpdateState(CONTROLHEAD& control, uint32_t mask, uint32_t bits) {
  const bool changed = (control.state & mask) != bits;
  control.state = (control.state & ~mask) | bits;
  return changed;
}

}  // namespace controls
