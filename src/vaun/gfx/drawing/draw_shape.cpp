#include "vaun/gfx/drawing/draw_shape.h"

#include "vaun/gfx/drawing/blitter.h"
#include "vaun/gfx/drawing/chop.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

using enum BlitStyle;

void Draw(const SHAPE* shape, int x, int y, BlitStyle style) {
  if (WINDOW_current()->is_unlocked_page()) {
    BlitThroughDriver(shape, x, y, style);
  } else {
    Blit(shape, x, y, style);
  }
}

// Wraps, so that a wild position stays a wild position.
int Before(int position, int distance) { return unsigned(position) - unsigned(distance); }

void DrawHot(const SHAPE* shape, int x, int y, BlitStyle style) {
  Draw(shape, Before(x, shape->hotx), Before(y, shape->hoty), style);
}

void DrawAtPosition(const SHAPE* shape, BlitStyle style) {
  Draw(shape, shape->x(), shape->y(), style);
}

void CopyFromWindow(SHAPE* shape, int x, int y) {
  Canvas canvas;
  canvas.OpenClipOfLockedPage();
  const size_t bytes = canvas.bytes_per_pixel();
  const bool same_size = GRAPH_storagebits(SHAPE_bpp(shape)) == canvas->storagebits;
  if (!same_size || (shape->type & kShapePacked)) return;

  const VisibleRect rect = canvas.Clip(x, y, shape->width, shape->height);
  const size_t pitch = SHAPE_rowbytes(shape);
  uint8_t* first = shape->pixels() + rect.skipped_rows * pitch + rect.skipped_columns * bytes;
  for (int row = 0; row < rect.height; ++row) {
    std::memmove(first + row * pitch, canvas->address(rect.x, rect.y + row), rect.width * bytes);
  }
}

}  // namespace

void SHAPE_draw(const SHAPE* shape, int x, int y) { Draw(shape, x, y, kTransparent); }
void SHAPE_drawhot(const SHAPE* shape, int x, int y) { DrawHot(shape, x, y, kTransparent); }
void SHAPE_drawatpos(const SHAPE* shape) { DrawAtPosition(shape, kTransparent); }

void SHAPE_drawopaque(const SHAPE* shape, int x, int y) { Draw(shape, x, y, kOpaque); }
void SHAPE_drawopaquehot(const SHAPE* shape, int x, int y) { DrawHot(shape, x, y, kOpaque); }
void SHAPE_drawopaqueatpos(const SHAPE* shape) { DrawAtPosition(shape, kOpaque); }

void SHAPE_drawblend(const SHAPE* shape, int x, int y) { Draw(shape, x, y, kBlend); }
void SHAPE_drawblendhot(const SHAPE* shape, int x, int y) { DrawHot(shape, x, y, kBlend); }
void SHAPE_drawblendatpos(const SHAPE* shape) { DrawAtPosition(shape, kBlend); }

void SHAPE_drawremapped(const SHAPE* shape, int x, int y) { Draw(shape, x, y, kShade); }
void SHAPE_drawremappedhot(const SHAPE* shape, int x, int y) { DrawHot(shape, x, y, kShade); }
void SHAPE_drawremappedatpos(const SHAPE* shape) { DrawAtPosition(shape, kShade); }

void SHAPE_grab(SHAPE* shape, int x, int y) {
  if (!WINDOW_current()->is_unlocked_page()) {
    CopyFromWindow(shape, x, y);
    shape->set_position(x, y);
  } else if (x >= 0 && y >= 0) {
    CopyFromWindow(shape, x, y);
  }
}

void SHAPE_grabhot(SHAPE* shape, int x, int y) {
  SHAPE_grab(shape, Before(x, shape->hotx), Before(y, shape->hoty));
}

void SHAPE_grabatpos(SHAPE* shape) { SHAPE_grab(shape, shape->x(), shape->y()); }
