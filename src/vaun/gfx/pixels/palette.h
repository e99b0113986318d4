// The system palette, the palettes that shapes carry, and inverse colour tables. Unguarded:
// change them on the game thread under the front-end lock.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/gfx/shapes/shape.h"

struct DISPLAY;

constexpr int kPaletteSize = 256;

// The colours, 0xAARRGGBB, of indexed pixels that have no palette of their own.
std::span<const uint32_t, kPaletteSize> PALETTE_system();

// Which entries colour searches may choose. All but the last two at start.
std::span<bool, kPaletteSize> PALETTE_usable();

// Set and upload count entries from first on. What lies outside the palette is ignored.
void PALETTE_set(int first, int count, const uint32_t* colours);
void PALETTE_setrgb(int first, int count, const uint8_t* triples);
void PALETTE_setvga(int first, int count, const uint8_t* six_bit_triples);

void PALETTE_get(int first, int count, uint32_t* colours);
void PALETTE_getrgb(int first, int count, uint8_t* triples);

// Hands the entries to a display (null: the runtime's) that is in an indexed mode.
void PALETTE_upload(DISPLAY* display, int first, int count);

int PALETTE_dacbits();

// Only reports that it is obsolete.
void getvgapalette();

// The shape's palette, or the system's when it has none, always 256 entries long: the palette
// itself when it has the form asked for, else converted into the buffer.
const uint32_t* getclutptr(const SHAPE* shape, uint32_t buffer[kPaletteSize]);

// As 565, where 0 is transparent and opaque black is 1.
const uint16_t* getclut16ptr(const SHAPE* shape, uint16_t buffer[kPaletteSize]);

// As 565 in the low half, with alpha in the top byte.
const uint32_t* getclut16aptr(const SHAPE* shape, uint32_t buffer[kPaletteSize]);

// Installs the range that a palette record names into the system palette.
void setclut(const SHAPE* clut);

// An inverse table holds the nearest usable index for each colour of five bits a component.
constexpr int kInverseTableSize = 32768;

// A new table for 256 entries, to be freed with MEM_free; null without memory.
uint8_t* INVERSE_build(const uint32_t* palette);
uint8_t* INVERSE_buildvga(const uint8_t* six_bit_triples);
uint8_t* INVERSE_buildrgb(const uint8_t* triples);

// Builds the table that COLOUR_index uses. Call it again after the system palette changes.
bool INVERSE_install();
void INVERSE_free();

// The installed table, or null.
const uint8_t* INVERSE_table();
