// Multi-buttons: a left arrow, a stretching middle with the caption, and a right arrow.

#include <bit>

#include "controls/art.h"
#include "controls/art_pixels.h"
#include "controls/common.h"
#include "controls/library.h"
#include "vaun/font/game_font.h"

using namespace controls;

namespace {

constexpr int kCaptionMargin = 6;
constexpr uint32_t kSegments = VOMULTISTATE_ONLEFT | VOMULTISTATE_ONMIDDLE | VOMULTISTATE_ONRIGHT;
constexpr uint32_t kPushed = VOMULTISTATE_MOUSEDOWN | VOMULTISTATE_INSIDE;

constexpr LookNames kLeftArrows = {"lup ", "lhl ", "ldn ", "lgr "};
constexpr LookNames kLeftCaps = {"bup ", "bhl ", "bdn ", "bgr "};
constexpr LookNames kRightCaps = {"aup ", "ahl ", "adn ", "agr "};
constexpr LookNames kRightArrows = {"rup ", "rhl ", "rdn ", "rgr "};

struct Pieces {
  const SHAPE* left_arrow;
  const SHAPE* left_cap;
  const SHAPE* right_cap;
  const SHAPE* right_arrow;
};

Pieces ChoosePieces(const KOVMLTIBUTDATA& button) {
  const uint32_t colours = button.style & VOMULTISTYLE_COLOURS;
  const int art = kFirstMultiButtonArt + (colours ? std::countr_zero(colours) : 0);
  const auto piece = [&](LookNames& names, uint32_t segment) {
    return ART_Lookup(art, names[LookOf(button.state & VOMULTISTATE_ENABLED, button.state & segment,
                                        button.state & VOMULTISTATE_MOUSEDOWN)]);
  };
  return {piece(kLeftArrows, VOMULTISTATE_ONLEFT), piece(kLeftCaps, VOMULTISTATE_ONMIDDLE),
          piece(kRightCaps, VOMULTISTATE_ONMIDDLE), piece(kRightArrows, VOMULTISTATE_ONRIGHT)};
}

void DrawArt(const KOVMLTIBUTDATA& button, const Pieces& pieces) {
  const SHAPE* left = pieces.left_cap;
  const SHAPE* right = pieces.right_cap;
  const int gap_start = pieces.left_arrow->width + left->width;
  const int gap_end = button.width - pieces.right_arrow->width - right->width;
  Draw(pieces.left_arrow, 0, 0);
  Draw(pieces.right_arrow, gap_end + right->width, 0);
  Draw(left, pieces.left_arrow->width, 0);
  Draw(right, gap_end, 0);

  const auto fill = [&](int sample_x, int left_y, int right_y, int y, int height) {
    ART_GradientFill(ART_PaletteColour(left, sample_x, left_y),
                     ART_PaletteColour(right, sample_x, right_y), gap_start, y, gap_end - gap_start,
                     height);
  };
  fill(3, 3, 3, 0, button.height);
  for (int inset : {0, 1}) {
    fill(1, inset, inset, inset, 1);
    fill(3, left->height - 1 - inset, right->height - 1 - inset, button.height - 1 - inset, 1);
  }
}

uint32_t SegmentAt(const KOVMLTIBUTDATA& button, int x, int y) {
  if (x > button.width || y > button.height) return 0;
  const Pieces pieces = ChoosePieces(button);
  const int right_start = button.width - pieces.right_arrow->width;
  if (!ART_IsMiss(pieces.left_arrow, x, y)) return VOMULTISTATE_ONLEFT;
  if (!ART_IsMiss(pieces.right_arrow, x - right_start, y)) return VOMULTISTATE_ONRIGHT;
  const bool between = x > pieces.left_arrow->width && x < right_start;
  return BitIf(between && y > 0 && y < pieces.left_cap->height, VOMULTISTATE_ONMIDDLE);
}

}  // namespace

int RenderMultiButton(KOVMLTIBUTDATA* button) {
  if (!BeginRender(*button, VOMULTISTATE_VISIBLE)) return 0;
  const Pieces pieces = ChoosePieces(*button);
  DrawArt(*button, pieces);
  if (!button->caption || !*button->caption) return 0;

  const bool active =
      (button->state & VOMULTISTATE_ENABLED) || (button->state & kPushed) == kPushed;
  FONT_Select(button->font);
  Print(pieces.left_arrow->width + kCaptionMargin,
        TextBox(button->caption).MiddleOf(button->height),
        active ? kCaptionColour : kGreyCaptionColour, button->caption);
  return 0;
}

void GetMultiButtonControlDimensions(const KOVMLTIBUTDATA* button, int* width, int* height) {
  *width = button->width;
  *height = ART_First(kFirstMultiButtonArt)->height;
}

int SetMultiButtonHitFlags(KOVMLTIBUTDATA* button, uint32_t keys, uint32_t point) {
  const Pointer pointer(keys, point);
  const uint32_t segment = SegmentAt(*button, pointer.x, pointer.y);
  return UpdateState(
      *button, kSegments | kPushed,
      segment | BitIf(segment, VOMULTISTATE_INSIDE) | BitIf(pointer.down, VOMULTISTATE_MOUSEDOWN));
}
