#include "game/frontend/drawing/tile_pixels.h"

#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/drawing/shape_cache.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"

namespace {

constexpr uint16_t kAlphaBit = 0x8000;

// Past the frame of a panel.
constexpr int kSampleInset = 4;

// Draws into a shape to the end of the scope.
class ShapeTarget {
 public:
  explicit ShapeTarget(SHAPE* shape) : window_(WINDOW_fromshape(shape, kMemTop)) {
    GRAPH_savestate(&before_);
    WINDOW_set(window_);
  }
  ~ShapeTarget() {
    WINDOW_destroy(window_);
    GRAPH_restorestate(&before_);
  }

 private:
  WINDOW* window_;
  DRAWSTATE before_;
};

// Filtering blends an edge with the texels beside it, so those get its colour without its alpha.
void DrawHalo(const SHAPE* shape, int x, int y) {
  for (const int dx : {1, -1})
    for (const int dy : {1, -1}) SHAPE_draw(shape, x + dx, y + dy);
  const WINDOW& page = *WINDOW_current();
  for (int row = page.clipy0; row < page.clipy1; ++row) {
    for (int column = page.clipx0; column < page.clipx1; ++column) {
      uint8_t* texel = page.address(column, row);
      StorePixel<2>(texel, LoadPixel<2>(texel) & ~kAlphaBit);
    }
  }
}

// The same for a blended piece, whose clear texels are black and would darken its thin strokes.
void BleedColours() {
  constexpr uint16_t kAlphaBits = 0xF000;
  const WINDOW& page = *WINDOW_current();
  const auto lend = [&](int column, int row, uint16_t colour) {
    if (column < page.clipx0 || column >= page.clipx1 || row < page.clipy0 || row >= page.clipy1)
      return;
    uint8_t* texel = page.address(column, row);
    if (!(LoadPixel<2>(texel) & kAlphaBits)) StorePixel<2>(texel, colour & ~kAlphaBits);
  };
  for (int row = page.clipy0; row < page.clipy1; ++row) {
    for (int column = page.clipx0; column < page.clipx1; ++column) {
      const uint16_t texel = LoadPixel<2>(page.address(column, row));
      if (!(texel & kAlphaBits)) continue;
      for (const int step : {1, -1}) {
        lend(column + step, row, texel);
        lend(column, row + step, texel);
      }
    }
  }
}

uint32_t ColourAt(const SHAPE* shape, int x, int y) {
  struct {
    SHAPE header = SHAPE_header(kShape32Bit, 1, 1);
    uint32_t colour = 0;
  } pixel;
  const ShapeTarget target(&pixel.header);
  SHAPE_drawopaque(shape, -x, -y);
  return pixel.colour;
}

}  // namespace

void FETEX_UploadPiece(const FETEXSLOT& piece) {
  DTEX_LockInfo texture;
  if (!DTEX_lock(piece.page->texture, &texture)) return;
  const ShapeTarget target(texture.shape);
  const int left = piece.cells.x * kCellPixels;
  const int top = piece.cells.y * kCellPixels;
  GRAPH_setclip(left, top, left + piece.width, top + piece.height);
  WINDOW_clear(0);

  const SHAPE* shape = piece.shape;
  const int x = left - piece.x;
  const int y = top - piece.y;
  switch (FEDRAW_Unclipped(piece.type)) {
    case kDrawBlended:
      SHAPE_drawopaque(shape, x, y);
      if (FE_IsScaled()) BleedColours();
      break;
    case kDrawKeyed:
      if (FE_IsScaled()) DrawHalo(shape, x, y);
      SHAPE_draw(shape, x, y);
      break;
    default: WINDOW_fillrect(x, y, shape->width, shape->height, kAlphaBit); SHAPE_draw(shape, x, y);
  }
  DTEX_unlock(piece.page->texture);
}

void FETEX_SampleColours(FETEXSLOT* piece) {
  const SHAPE* shape = piece->shape;
  if (shape->width <= 2 * kSampleInset || shape->height <= 0) return;
  const int last = shape->width - kSampleInset - (shape->type == kShape8Bit);
  const uint32_t left = ColourAt(shape, kSampleInset, shape->height / 2);
  const uint32_t right = ColourAt(shape, last, shape->height / 2);
  piece->colours = {left, right, right, left};
}
