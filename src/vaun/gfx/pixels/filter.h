// The 2 x 2 texture filter. Positions are 16.16 texels; their top three fraction bits choose the
// weights, in eighths.
#pragma once

#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

// The filtered colour of the 32-bit texel and its neighbours to the right and below. Neighbours of
// weight 0 are not read.
uint32_t FILTER_sample32(const uint8_t* texel, int32_t u, int32_t v, int row_bytes);

// The same for an 8-bit texel, through 256 colours.
uint32_t FILTER_sample8(const uint8_t* texel, int32_t u, int32_t v, int row_bytes,
                        const uint32_t* palette);

// Blends count samples of a 32-bit shape into the current window, from (x, y) to the right. The
// row is clipped, and positions outside the shape take its edge.
void FILTER_row32(const SHAPE* shape, int32_t u, int32_t v, int32_t du, int32_t dv, int x, int y,
                  int count);

// The same for an 8-bit shape, through its palette or the system's.
void FILTER_row8(const SHAPE* shape, int32_t u, int32_t v, int32_t du, int32_t dv, int x, int y,
                 int count);

// The reciprocal of a 16.16 value, held to what 32 bits can say.
int32_t FIX_recip(int32_t value);
