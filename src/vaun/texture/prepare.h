// Pixel work on shapes before they become textures: mip chains, bled edges and palette repairs.
#pragma once

#include <cstdint>

struct DTEX_Texture;
struct SHAPE;
struct SHAPEFILE;

// Builds the shape's 16-bit mip chain, `levels` below a top level of width x height, for the caller
// to MEM_free. The depth is 15, 16 or 4444; any other is reported. With `alpha`, a depth of 15
// keeps the shape's transparency and bleeds its edges.
uint16_t* SHAPE_mipmap(SHAPE* shape, int width, int height, int depth, int levels, int alpha);

// A square dynamic texture of a 16-bit format, filled with the shape's mip chain; null on failure.
DTEX_Texture* DownloadMipMap(SHAPE* shape, int size, int levels, int format, const char* name);

// The texels of a chain.
int TEXTURES_MipCount(int width, int height, int levels);
int TEXTURES_NextPow2(int n);

// A new 4444 shape whose transparent texels take the colour of an opaque neighbour, so that
// filtering does not darken its edges.
SHAPE* TEXTURES_To4444(SHAPE* shape);

void TEXTURES_ClearAlphaBits(SHAPE* shape);  // 16-bit
void TEXTURES_Unpremultiply(SHAPE* shape);   // 32-bit

// Makes 255 the only transparent index of an 8-bit shape, whose palette is 256 ARGB words.
void TEXTURES_FixTransparentIndex(SHAPE* shape, void* palette);

// Halve the brightness of pictures and their palettes.
void TEXTURES_HalveShape(SHAPE* shape);
void TEXTURES_HalveShapeFile(SHAPEFILE* file);

// These change the 32-bit palette attached to a shape, and do nothing when it has none.
void TEXTURES_ScalePaletteAlpha(SHAPE* shape, int alpha);
void TEXTURES_TintPalette(SHAPE* shape, uint32_t colour);
uint32_t* TEXTURES_SavePalette(SHAPE* shape);  // a copy for the caller to MEM_free, or null
void TEXTURES_RestorePalette(SHAPE* shape, const uint32_t* copy);

// Looks in the primary file first; either file may be null.
SHAPE* TEXTURES_FindShape(const char* name, SHAPEFILE* primary, SHAPEFILE* secondary);
