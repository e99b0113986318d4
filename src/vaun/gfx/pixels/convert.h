// Converting rows, shapes and textures between pixel formats.
//
// A keyed conversion keeps transparency: 16-bit 0 stays transparent, and opaque black becomes 1.
#pragma once

#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

// Converts or draws count pixels.
using SpanRoutine = void (*)(uint8_t* destination, const uint8_t* source, int count);

// A copy of the shape in another type, without attachments, to be freed with MEM_free. With remap,
// indices go through the remap table into the system palette. Null on failure.
SHAPE* SHAPE_converttype(const SHAPE* shape, int type, bool remap = false, bool keyed = true);

// The same for a depth, as SHAPE_create takes it.
SHAPE* SHAPE_converttobpp(const SHAPE* shape, int depth);

// The routine that converts the shape's rows to the type in one step, or null when it takes more.
// For an indexed shape it is good until this thread prepares another conversion.
SpanRoutine SHAPE_spanconverter(const SHAPE* shape, int type, bool keyed);

// Converts count pixels, keyed, between two TextureFormats; between indexed formats the palette
// too, when both are given with their PaletteTypes. False when the target cannot be reached, with a
// report unless it is TEXTURE_RGB_555, which no step yields.
bool TEXTURE_converttype(int source_format, int source_palette_type, int target_format,
                         int target_palette_type, const void* source, void* target,
                         const void* source_palette, void* target_palette, int count);
