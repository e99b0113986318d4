// The kinds that only show something: progress bars, rectangles, pictures and movies.

#include <algorithm>

#include "controls/art.h"
#include "controls/common.h"
#include "controls/library.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_quad.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"

using namespace controls;

namespace {

constexpr int kSlotRim = 2;
constexpr uint32_t kMovieColour = 0xFF00AA00;  // until the front end draws a frame over it

// In pixels. A position beyond the maximum runs on over the slot's rim.
int FilledLength(const KOVPROGRESSBAR& bar) {
  const double range = static_cast<double>(bar.maximum) - bar.minimum;
  if (range == 0) return 0;
  const double share = (static_cast<double>(bar.position) - bar.minimum) / range;
  return static_cast<int>(
      std::clamp<double>((bar.width - 2 * kSlotRim) * share, 0, kMaxShapeWidth));
}

const SHAPE* ShownFrame(const KOVGENARTDATA& picture) {
  const SHAPEFILE* file = picture.art.contents;
  const bool listed = file && picture.frame >= 0 && picture.frame < SHAPE_count(file);
  return listed ? SHAPE_entry(file, picture.frame) : picture.art.shape;
}

}  // namespace

int RenderProgressBar(KOVPROGRESSBAR* bar) {
  if (!BeginRender(*bar, VOPLAINSTATE_VISIBLE)) return 0;
  SHAPE_drawopaque(ART_Lookup(kProgressArt, "slot"), 0, 0);

  const SHAPE* left = ART_Lookup(kProgressArt, "left");
  const SHAPE* right = ART_Lookup(kProgressArt, "rite");
  const int end = kSlotRim + FilledLength(*bar);
  GRAPH_setclip(kSlotRim, kSlotRim, end, kSlotRim + left->height);
  SHAPE_drawopaque(ART_Lookup(kProgressArt, "mid "), kSlotRim, kSlotRim);
  SHAPE_drawopaque(left, kSlotRim, kSlotRim);
  SHAPE_drawopaque(right, end - right->width, kSlotRim);
  return 0;
}

void GetProgressBarDimension(const KOVPROGRESSBAR*, int* width, int* height) {
  TakeSize(ART_First(kProgressArt), width, height);
}

int RenderRectangleControl(KOVRECTDATA* box) {
  if (!BeginRender(*box, VOPLAINSTATE_VISIBLE)) return 0;
  if (box->style & VORECTSTYLE_FRAME) {
    // The outermost frame's far edges lie outside the control, so those sides are a pixel thinner.
    const int frames = std::min(box->thickness, std::max(box->width, box->height));
    for (int i = 0; i < frames; ++i)
      GRAPH_framerect(i, i, box->width - i, box->height - i, COLOUR_pack(box->border_colour));
  }
  if (box->style & (VORECTSTYLE_HORIZONTALLINE | VORECTSTYLE_VERTICALLINE | VORECTSTYLE_FILLED))
    WINDOW_fillrect(0, 0, box->width, box->height, COLOUR_pack(box->fill_colour));
  return 0;
}

void GetRectangleControlDimensions(const KOVRECTDATA* box, int* width, int* height) {
  if (height && (box->style & VORECTSTYLE_HORIZONTALLINE)) *height = box->thickness;
  if (width && (box->style & VORECTSTYLE_VERTICALLINE)) *width = box->thickness;
}

int RenderGenericArtControl(KOVGENARTDATA* picture) {
  if (!BeginRender(*picture, VOPLAINSTATE_VISIBLE)) return 0;
  const int width = picture->width;
  const int height = picture->height;
  if (picture->style & VOARTSTYLE_BORDER)
    GRAPH_framerect(0, 0, width - 1, height - 1, COLOUR_pack(picture->border_colour));
  if (!picture->art.shape) return 0;

  const PremultipliedScope blending;
  const SHAPE* shape = ShownFrame(*picture);
  if (picture->style & VOARTSTYLE_STRETCH) {
    SHAPE_drawtoquad(shape, {{{0, 0}, {width, 0}, {width, height}, {0, height}}});
  } else if (picture->style & VOARTSTYLE_CENTRE) {
    Draw(shape, width / 2 - shape->width / 2, height / 2 - shape->height / 2);
  } else {
    Draw(shape, 0, 0);
  }
  return 0;
}

int RenderMovieControl(KOVMOVIEDATA* movie) {
  if (BeginRender(*movie, VOPLAINSTATE_VISIBLE)) WINDOW_clear(COLOUR_pack(kMovieColour));
  return 0;
}

void GetMovieDimensions(const KOVMOVIEDATA* movie, int* width, int* height) {
  *width = movie->width;
  *height = movie->height;
}
