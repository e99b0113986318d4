// Reading single pixels of art: for exact hit tests, and to stretch a control in its art's colours.
#pragma once

#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

namespace controls {

// True without a shape, outside it, and on its transparent pixels.
bool ART_IsMiss(const SHAPE* shape, int x, int y);

// For a point inside the shape. Through a palette with alpha: the colour, or 0 when it is too faint
// to be hit. Otherwise the index, or for deeper shapes a 16-bit word of the pixels.
uint32_t ART_PixelValue(const SHAPE* shape, int x, int y);

// The colour of a point inside an 8-bit shape; 0 for any other type.
uint32_t ART_PaletteColour(const SHAPE* shape, int x, int y);

// Fills a rectangle of the current window, opaque, from one colour at the left towards the other.
void ART_GradientFill(uint32_t left, uint32_t right, int x, int y, int width, int height);

// Sets to 0 every pixel of an 8-bit shape that is like its first.
void ART_ClearColourKey(SHAPE* shape);

}  // namespace controls
