// Affinely textured triangles, drawn in software into the current window.
#pragma once

#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

struct TRIPOINT {
  int32_t x;  // or u
  int32_t y;  // or v
};

// Positions are 16.16. The texture has the window's pixel size, and its texels are copied as they
// are. Triangles under a pixel high or wide, or over 1535 wide, are not drawn.
void TRI_drawtextured(const SHAPE* shape, const TRIPOINT texture[3], const TRIPOINT screen[3]);

// Positions are whole pixels, taken at their centres.
void TRI_drawtexturedint(const SHAPE* shape, const TRIPOINT texture[3], const TRIPOINT screen[3]);
