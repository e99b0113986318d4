// Reading the pixels of the game's pictures one by one, for the textures that the arena paints
// itself: the crowd's cells and the pools of light. Any thread.
#pragma once

#include <cstdint>
#include <vector>

struct SHAPE;
struct DTEX_Texture;

// A pixel of an 8-bit (with its colour table), 1555, 565 or 32-bit shape as 0xAARRGGBB; 0, which
// is transparent, outside the shape or for another kind.
uint32_t SHAPE_Texel(const SHAPE* shape, int x, int y);

// Opaque where the alpha is at least half and the colour is not black.
uint16_t ARGB_To1555(uint32_t argb);

// A square 1555 texture of the shape scaled to `side`, its aspect kept and centred when `fit`,
// else stretched; with `levels` mip levels below the top. Null without a shape.
DTEX_Texture* SHAPE_ToTexture(const SHAPE* shape, int side, bool fit, int levels, const char* name);
