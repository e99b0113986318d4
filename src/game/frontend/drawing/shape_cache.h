// With a 3D card each shape of the front end is copied once into texture pages, in pieces if need
// be, and stays there for as long as it is drawn. Any thread; a slot is good only while FELOCK is
// held.
#pragma once

#include <array>
#include <cstdint>

#include "game/frontend/drawing/texture_page.h"

struct SHAPE;

// One piece of a shape.
struct FETEXSLOT {
  FETEXPAGE* page;  // null for a gradient
  CellRect cells;   // in the page
  const SHAPE* shape;
  std::array<uint32_t, 4> colours;  // clockwise from the top left
  int x, y, width, height;          // in the shape
  int shapewidth, shapeheight;
  int type;  // a FEDRAWTYPE
  uint32_t flags;
  int age = -1;  // frames since it was drawn; -1 in a free slot
  FETEXSLOT* previouspiece;
  FETEXSLOT* nextpiece;
  FETEXSLOT* nextcopy;  // round the ring of pieces that share these cells
};

// Makes the textures, unless the driver is the software one.
void FETEX_CreatePages();

// Forgets every shape.
void FETEX_Reset();

// The first piece of a shape, or null when it is not there and is not to be, or cannot be, added.
FETEXSLOT* FETEX_Find(const SHAPE* shape, int type, uint32_t flags, bool create);

// Takes the pixels of a cached shape again; call it after drawing into one.
void FETEX_Refresh(const SHAPE* shape);

// Forgets the whole shape of a piece. Null is ignored.
void FETEX_Release(FETEXSLOT* slot);

// The same by the shape's address, which need not be valid any more.
void FETEX_Forget(const SHAPE* shape);

// A copy of a shape and its attached records, for MEM_free; null without memory.
SHAPE* FETEX_CopyShape(const SHAPE* shape);

// Caches `copy` in the cells of a slot's shape. Null when there are too few slots.
FETEXSLOT* FETEX_CopyChain(FETEXSLOT* slot, const SHAPE* copy);

// Ends a frame: shapes that have not been drawn for a few are released.
void FETEX_Age();

// Draw a whole shape or one piece, with the shape's top-left corner at (x, y). Under FELOCK.
void FETEX_DrawPieces(const FETEXSLOT* chain, float x, float y, float scale);
void FETEX_DrawPiece(float x, float y, const FETEXSLOT* slot, float scale);
