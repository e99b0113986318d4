#include "controls/common.h"

#include "controls/library.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/draw.h"
#include "vaun/gfx/draw_shape.h"
#include "vaun/gfx/window.h"

namespace controls {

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
