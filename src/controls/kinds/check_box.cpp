// Check boxes, large and small.

#include "controls/art.h"
#include "controls/common.h"
#include "controls/library.h"
#include "vaun/gfx/drawing/draw_shape.h"

using namespace controls;

namespace {

struct Mark {
  const char* part;
  int x, y;
};

struct Size {
  uint32_t style;
  ArtId art;
  Mark mark;
  Mark grey_mark;
};

constexpr Size kSizes[] = {
    {VOCHECKSTYLE_LARGE, kLargeCheckBoxArt, {"chek", 3, 4}, {"chkg", 3, 5}},
    {VOCHECKSTYLE_SMALL, kSmallCheckBoxArt, {"chek", 1, 3}, {"chkg", 2, 3}},
};

constexpr LookNames kBoxes = {"box ", "hl  ", "hl  ", "boxg"};

const Size* SizeOf(const KOVCHECKBOXDATA& box) {
  for (const Size& size : kSizes)
    if (box.style & size.style) return &size;
  return nullptr;
}

}  // namespace

int RenderCheckBoxControl(KOVCHECKBOXDATA* box) {
  const Size* size = SizeOf(*box);
  if (!BeginRender(*box, VOCHECKSTATE_VISIBLE) || !size) return 0;
  const Look look =
      LookOf(box->state & VOCHECKSTATE_ENABLED, box->state & VOCHECKSTATE_INSIDE, false);
  SHAPE_drawopaque(ART_Lookup(size->art, kBoxes[look]), 0, 0);
  if (box->checked) {
    const Mark& mark = look == kGrey ? size->grey_mark : size->mark;
    SHAPE_drawblend(ART_Lookup(size->art, mark.part), mark.x, mark.y);
  }
  return 0;
}

void GetCheckBoxDimensions(const KOVCHECKBOXDATA* box, int* width, int* height) {
  if (const Size* size = SizeOf(*box)) TakeSize(ART_Lookup(size->art, kBoxes[kUp]), width, height);
}

int SetCheckBoxHitFlags(KOVCHECKBOXDATA* box, uint32_t keys, uint32_t point) {
  const Pointer pointer(keys, point);
  const bool inside = pointer.x <= box->width && pointer.y <= box->height;
  return UpdateState(*box, VOCHECKSTATE_INSIDE, BitIf(inside, VOCHECKSTATE_INSIDE));
}
