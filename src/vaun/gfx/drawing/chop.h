// Drawing shapes through the 3D driver, cut into tiles that are uploaded one after another.
#pragma once

#include "braxd/driver.h"
#include "vaun/gfx/drawing/blitter.h"

struct CHOPTEX {
  // Used in turn, so that a card need not finish one quad before the next tile goes up.
  BRAXELTEXTURE textures[2];
  SHAPE* tile;
  int turn;
};

// Two textures and a shape of that size and TextureFormat; null when any of them cannot be made.
CHOPTEX* CHOP_create(int width, int height, int format, int memflags);

// Frees the shape and no more. Returns 1.
int CHOP_freeshape(CHOPTEX* chop);

// Draws the shape stretched to width x height, in the driver's present state. A shape that does not
// convert to the tile's format in one step is not drawn.
void CHOP_draw(CHOPTEX* chop, const SHAPE* shape, int x, int y, int width, int height);

// Draws on the driver's selected page in the given style, and leaves the driver's state as it was.
void BlitThroughDriver(const SHAPE* shape, int x, int y, BlitStyle style);
