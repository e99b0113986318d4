#include "game/frontend/drawing/shape_cache.h"

#include <algorithm>
#include <span>

#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/drawing/tile_pixels.h"
#include "game/frontend/frame.h"
#include "game/state/felock.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kSlotCount = 2000;
constexpr int kFree = -1;
constexpr int kOldestAge = 3;  // a shape this old may lose its slot to a new one
constexpr uint32_t kWhite = 0xFFFFFFFF;

std::array<FETEXPAGE, 7> g_keyedPages;
std::array<FETEXPAGE, 5> g_blendedPages;
std::array<FETEXSLOT, kSlotCount> g_slots;

// Empty for a gradient.
std::span<FETEXPAGE> BankFor(int type) {
  type = FEDRAW_Unclipped(type);
  if (type >= kDrawGradient) return {};
  if (type == kDrawRemapped || type == kDrawBlended) return g_blendedPages;
  return g_keyedPages;
}

int FreeCells(std::span<const FETEXPAGE> bank) {
  int cells = 0;
  for (const FETEXPAGE& page : bank) cells += page.free_cells();
  return cells;
}

// The first slot, going round from a shape's own place, that passes the test.
FETEXSLOT* Probe(const SHAPE* shape, auto test) {
  const int start = reinterpret_cast<uintptr_t>(shape) / 16 % kSlotCount;
  for (int step = 0; step < kSlotCount; ++step) {
    FETEXSLOT& slot = g_slots[(start + step) % kSlotCount];
    if (test(slot)) return &slot;
  }
  return nullptr;
}

FETEXSLOT* FirstPiece(FETEXSLOT* piece) {
  while (piece && piece->previouspiece) piece = piece->previouspiece;
  return piece;
}

// By address alone: the shape itself may be gone.
FETEXSLOT* Lookup(const SHAPE* shape) {
  return FirstPiece(Probe(
      shape, [=](const FETEXSLOT& slot) { return slot.age != kFree && slot.shape == shape; }));
}

// A slot like `model`, for `shape`, with no links to other slots.
FETEXSLOT* NewSlot(const SHAPE* shape, FETEXSLOT model) {
  FETEXSLOT* slot = Probe(
      shape, [](const FETEXSLOT& slot) { return slot.age == kFree || slot.age >= kOldestAge; });
  if (!slot) return nullptr;
  FETEX_Release(slot);
  *slot = model;
  slot->shape = shape;
  slot->age = 0;
  slot->previouspiece = slot->nextpiece = nullptr;
  slot->nextcopy = slot;
  return slot;
}

void LinkAfter(FETEXSLOT* before, FETEXSLOT* piece) {
  piece->previouspiece = before;
  piece->nextpiece = before->nextpiece;
  if (piece->nextpiece) piece->nextpiece->previouspiece = piece;
  before->nextpiece = piece;
}

bool TryPage(FETEXSLOT* piece, FETEXPAGE* page) {
  const auto cells = page->Take(piece->width / kCellPixels, piece->height / kCellPixels);
  if (!cells) return false;
  piece->page = page;
  piece->cells = *cells;
  return true;
}

// The pages of the earlier pieces come first, so that a shape binds few textures.
bool FindRoom(FETEXSLOT* piece) {
  for (FETEXSLOT* earlier = FirstPiece(piece); earlier != piece; earlier = earlier->nextpiece) {
    if (TryPage(piece, earlier->page)) return true;
  }
  return std::ranges::any_of(BankFor(piece->type),
                             [=](FETEXPAGE& page) { return TryPage(piece, &page); });
}

// Moves half of the longer side into a new piece that follows this one.
bool Split(FETEXSLOT* piece) {
  if (piece->width == kCellPixels && piece->height == kCellPixels) return false;
  FETEXSLOT* rest = NewSlot(piece->shape, *piece);
  if (!rest) return false;
  LinkAfter(piece, rest);
  const bool wide = piece->width > piece->height;
  const auto start = wide ? &FETEXSLOT::x : &FETEXSLOT::y;
  const auto size = wide ? &FETEXSLOT::width : &FETEXSLOT::height;
  piece->*size = piece->*size / kCellPixels / 2 * kCellPixels;
  rest->*start += piece->*size;
  rest->*size -= piece->*size;
  return true;
}

int WholeCells(int pixels) { return (pixels + kCellPixels - 1) / kCellPixels; }

// Finds cells for a whole shape, halving each piece until it fits somewhere.
bool Place(FETEXSLOT* first) {
  const int columns = WholeCells(first->width);
  const int rows = WholeCells(first->height);
  if (columns <= 0 || rows <= 0 || columns * rows > FreeCells(BankFor(first->type))) return false;
  first->width = columns * kCellPixels;
  first->height = rows * kCellPixels;
  for (FETEXSLOT* piece = first; piece; piece = piece->nextpiece) {
    while (!FindRoom(piece)) {
      if (!Split(piece)) return false;
    }
  }
  return true;
}

void TakePixels(FETEXSLOT* first) {
  if (!first->page) return FETEX_SampleColours(first);
  for (FETEXSLOT* piece = first; piece; piece = piece->nextpiece) FETEX_UploadPiece(*piece);
}

FETEXSLOT* Create(const SHAPE* shape, int type) {
  FETEXSLOT* first = NewSlot(shape, {.colours = {kWhite, kWhite, kWhite, kWhite},
                                     .width = shape->width,
                                     .height = shape->height,
                                     .shapewidth = shape->width,
                                     .shapeheight = shape->height,
                                     .type = type});
  if (!first) return nullptr;
  if (!BankFor(type).empty() && !Place(first)) {
    FETEX_Release(first);
    return nullptr;
  }
  TakePixels(first);
  return first;
}

// The cells go back to the page with the last piece that shows them.
void ReleasePiece(FETEXSLOT* piece) {
  FETEXSLOT* before = piece;
  while (before->nextcopy != piece) before = before->nextcopy;
  before->nextcopy = piece->nextcopy;
  if (before == piece && piece->page) piece->page->Give(piece->cells);
  *piece = {};
}

FETEXSLOT* FindCurrent(const SHAPE* shape) {
  FETEXSLOT* first = Lookup(shape);
  if (!first) return nullptr;
  if (first->shapewidth != shape->width || first->shapeheight != shape->height) {
    FETEX_Release(first);
    return nullptr;
  }
  first->age = 0;
  return first;
}

void CreateTextures(std::span<FETEXPAGE> bank, int format) {
  for (FETEXPAGE& page : bank)
    page.texture = DTEX_create(kPagePixels, kPagePixels, format, PALETTE_NONE, 0, "FETEXTURE");
}

}  // namespace

void FETEX_CreatePages() {
  if (g_bSoftDriver) return;
  CreateTextures(g_keyedPages, TEXTURE_ARGB_1555);
  CreateTextures(g_blendedPages, TEXTURE_ARGB_4444);
  FETEX_Reset();
}

void FETEX_Reset() {
  ScopedLock lock(FELOCK);
  ScopedLock cache(FETEXLOCK);
  g_slots.fill({});
  for (FETEXPAGE& page : g_keyedPages) page.Clear();
  for (FETEXPAGE& page : g_blendedPages) page.Clear();
}

FETEXSLOT* FETEX_Find(const SHAPE* shape, int type, uint32_t flags, bool create) {
  if (!shape) return nullptr;
  ScopedLock lock(FELOCK);
  ScopedLock cache(FETEXLOCK);
  FETEXSLOT* first = FindCurrent(shape);
  if (!create) return first;

  // What is cached for this address may be another shape's, which has been freed since.
  if (first && BankFor(first->type).data() != BankFor(type).data()) {
    FETEX_Release(first);
    first = nullptr;
  }
  if (!first) first = Create(shape, type);
  for (FETEXSLOT* piece = first; piece; piece = piece->nextpiece) {
    piece->flags = flags;
    piece->type = type;
  }
  return first;
}

void FETEX_Refresh(const SHAPE* shape) {
  ScopedLock lock(FELOCK);
  ScopedLock cache(FETEXLOCK);
  FETEXSLOT* first = FindCurrent(shape);
  if (!first) return;
  if (first->nextcopy == first) {
    TakePixels(first);
  } else {
    FETEX_Release(first);  // its frozen copy keeps the cells, and the old picture in them
  }
}

void FETEX_Release(FETEXSLOT* slot) {
  ScopedLock cache(FETEXLOCK);
  if (!slot || slot->age == kFree) return;
  for (FETEXSLOT* piece = FirstPiece(slot); piece;) {
    FETEXSLOT* next = piece->nextpiece;
    ReleasePiece(piece);
    piece = next;
  }
}

void FETEX_Forget(const SHAPE* shape) {
  ScopedLock cache(FETEXLOCK);
  FETEX_Release(Lookup(shape));
}

SHAPE* FETEX_CopyShape(const SHAPE* shape) {
  if (shape->type & kShapePacked) return SHAPE_unpack(shape);
  const SHAPE* last = shape;
  while (const SHAPE* next = SHAPE_next(last)) last = next;
  const ptrdiff_t size = last->pixels() - shape->pixels() + SHAPE_recordsize(last);
  auto* copy = static_cast<SHAPE*>(MEM_alloc("shpcpy", size, MEM_defaultflags));
  if (copy) MEM_copy(copy, shape, size);
  return copy;
}

FETEXSLOT* FETEX_CopyChain(FETEXSLOT* slot, const SHAPE* copy) {
  ScopedLock cache(FETEXLOCK);
  FETEXSLOT* first = FirstPiece(slot);
  first->age = 0;
  FETEX_Forget(copy);
  FETEXSLOT* last_twin = nullptr;
  for (FETEXSLOT* piece = first; piece; piece = piece->nextpiece) {
    FETEXSLOT* twin = NewSlot(copy, *piece);
    if (!twin) {
      FETEX_Release(last_twin);
      return nullptr;
    }
    twin->nextcopy = piece->nextcopy;
    piece->nextcopy = twin;
    if (last_twin) LinkAfter(last_twin, twin);
    last_twin = twin;
  }
  return FirstPiece(last_twin);
}

void FETEX_Age() {
  ScopedLock cache(FETEXLOCK);
  for (FETEXSLOT& slot : g_slots) {
    if (slot.age != kFree && !slot.previouspiece && ++slot.age > kOldestAge) FETEX_Release(&slot);
  }
}
