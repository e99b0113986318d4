// The row routines of stretched shapes and textured triangles. They fetch each pixel's texel by a
// table of offsets, and share one state: only one such draw can be under way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// How many pixels one table of offsets covers. Wider draws go strip by strip.
constexpr int kScaledRowPixels = 1552;

// Fills count entries with the texel, counted in pixels, at each step from (u, v), which are 16.16.
void SPAN_buildoffsets(int32_t* table, int32_t u, int32_t v, int32_t du, int32_t dv, int row_length,
                       int count);

// What the routines read; it must stay in memory while they run. A pixel whose texel lies outside
// the texture is left as it is.
void SPAN_settexture(std::span<const uint8_t> pixels, const int32_t* offsets);

// For each index of the texture, 256 bytes that say what it makes of each index of the window.
void SPAN_settranslucency(const uint8_t* const* rows);

// For each index of the texture, its pixel in a 16-bit window.
void SPAN_setconversion(const uint16_t* colours);

// Draws count pixels at a byte offset of the current window from a byte offset of the texture.
using ScaledRow = void(ptrdiff_t destination, ptrdiff_t source, int count);

// Texels of the window's own size: all of them, or all but index 255 and the value 0.
ScaledRow SPAN_scaled, SPAN_scaledkey;

// Indices into an 8-bit window: through the remap table, with shadows, or translucent.
ScaledRow SPAN_scaledremap, SPAN_scaledremapkey;
ScaledRow SPAN_scaledshade, SPAN_scaledremapshade;
ScaledRow SPAN_scaledtranslucent;

// Indices into a 16-bit window.
ScaledRow SPAN_scaled8to16, SPAN_scaled8to16key;
ScaledRow SPAN_scaled8to565shade, SPAN_scaled8to1555shade;
