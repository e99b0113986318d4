// Drawing shapes into the current window, clipped and converted to its format.
//
// Each family places a shape in three ways: its top-left corner at (x, y), its hotspot at (x, y),
// or at the position stored in it. On an unlocked driver page the unscaled families draw textured
// quads through the 3D driver.
#pragma once

#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

// Leaves out the transparent pixels: index 255 (0 at four bits), 16-bit 0, 24-bit black, alpha 0.
void SHAPE_draw(const SHAPE* shape, int x, int y);
void SHAPE_drawhot(const SHAPE* shape, int x, int y);
void SHAPE_drawatpos(const SHAPE* shape);

// Copies every pixel.
void SHAPE_drawopaque(const SHAPE* shape, int x, int y);
void SHAPE_drawopaquehot(const SHAPE* shape, int x, int y);
void SHAPE_drawopaqueatpos(const SHAPE* shape);

// Blends premultiplied colours over the window.
void SHAPE_drawblend(const SHAPE* shape, int x, int y);
void SHAPE_drawblendhot(const SHAPE* shape, int x, int y);
void SHAPE_drawblendatpos(const SHAPE* shape);

// As SHAPE_draw, but the shadow indices 253 and 254 darken the window.
void SHAPE_drawremapped(const SHAPE* shape, int x, int y);
void SHAPE_drawremappedhot(const SHAPE* shape, int x, int y);
void SHAPE_drawremappedatpos(const SHAPE* shape);

// Copies window pixels into a shape of the window's type, and stores the position in it.
void SHAPE_grab(SHAPE* shape, int x, int y);
void SHAPE_grabhot(SHAPE* shape, int x, int y);
void SHAPE_grabatpos(SHAPE* shape);

// Stretches to width x height by point sampling, opaque. A negative size mirrors that axis.
void SHAPE_drawscaledclut(const SHAPE* shape, int x, int y, int width, int height);
void SHAPE_drawscaledcluthot(const SHAPE* shape, int x, int y, int width, int height);
void SHAPE_drawscaledclutatpos(const SHAPE* shape, int width, int height);

// The same, leaving out the transparent pixels.
void SHAPE_drawscaledkey(const SHAPE* shape, int x, int y, int width, int height);
void SHAPE_drawscaledhot(const SHAPE* shape, int x, int y, int width, int height);
void SHAPE_drawscaledkeyatpos(const SHAPE* shape, int width, int height);

// Stretches with filtering and blends the result over the window. A negative size mirrors.
void SHAPE_drawscaled(const SHAPE* shape, int x, int y, int width, int height);

// The shade table gives, for each index of an 8-bit window, the index that it has in shadow.
void SHADE_set(const uint8_t table[256]);
void SHADE_get(uint8_t table[256]);
void SHADE_setrange(int first, int count, const uint8_t* entries);
