// Bitmap fonts: text is laid out into quads, which a font driver draws. Callers take turns.
#pragma once

#include <cstdint>

#include "braxd/driver.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/font/font_desc.h"

struct FONT;

// Clockwise from the top left corner, with u and v in pixels of the glyph sheet.
struct GLYPHQUAD {
  BRAXELVERTEX corner[4];
};

// A font driver. A texture is the driver's own record of one font's sheet.
struct FONTOPS {
  void* (*create)(int width, int height);
  // The sheet has four bits a pixel, the left one high, and outlives the texture.
  int (*upload)(void* texture, const uint8_t* sheet, const uint32_t* ramp);
  void (*destroy)(void* texture);
  int (*begin)(void* texture);
  int (*draw)(int count, GLYPHQUAD* quads, const int* indices);  // may change the quads
  void* (*allocate)(int size);
  void (*free)(void* block);
};

// Blends glyphs one to one into the current window, which must have pixels. The driver at start.
extern const FONTOPS FONT_softops;
// Draws textured quads with the 3D driver, in its present state; sheets are cut to 256 x 256.
extern const FONTOPS FONT_3dops;

// Chooses the driver for textures made from now on. A font keeps the driver of its texture.
void FONT_setops(const FONTOPS* ops);

// Make and destroy the runtime's own font; FONT_default is null outside them.
void FONT_startup();
void FONT_shutdown();
FONT* FONT_default();

// The description, from FONTDESC_parse, must outlive the font. Null without one, or without memory.
FONT* FONT_create(const FONTDESC* description);
void FONT_destroy(FONT* font);

namespace font {

// Any other number, or a state of the other kind, is reported.
enum State : int {
  kResetTransform = 0,  // setting it takes away slant and scale

  // Floats, or 16.16 integers.
  kSlant = 1,  // x shift for each pixel above the baseline
  kScaleX = 2,
  kScaleY = 3,
  kLineSpacing = 4,  // in pixels of the screen

  // Integers. A switch is on at 1.
  kSpareSwitch = 5,  // only stored
  kClipping = 6,
  kKerning = 7,
  kForeground = 8,  // ARGB colours of the glyphs; a change makes the texture again
  kBackground = 9,
  kOutline = 10,
  kMiddleTone = 11,
  kTint = 12,  // the colour of all four vertices, for the 3D driver
  kTintTopLeft = 13,
  kTintTopRight = 14,
  kTintBottomRight = 15,
  kTintBottomLeft = 16,
  kColourCount = 17,  // read only: how many of the glyph colours the font uses

  // Floats.
  kOffsetU = 18,
  kOffsetV = 19,
  kOffsetX = 20,
  kOffsetY = 21,
  kDepth = 22,
  kRhw = 23,

  kCodeKind = 24,  // read only: a FontCodeKind
};

}  // namespace font

void FONT_setstate(FONT* font, int state, int value);
void FONT_setstatef(FONT* font, int state, float value);
int FONT_getstate(const FONT* font, int state);
float FONT_getstatef(const FONT* font, int state);

// Setting the rectangle switches clipping on. Here and below, any result may be null.
void FONT_setclip(FONT* font, float x, float y, float width, float height);
void FONT_getclip(const FONT* font, float* x, float* y, float* width, float* height);

// The stops are absolute, ascending, and not copied.
void FONT_settabs(FONT* font, int count, const int* stops);
void FONT_gettabs(const FONT* font, int* count, const int** stops);

// Switches kerning on. A table that is in order is used where it lies; any other is copied and
// sorted, so it may be read-only.
void FONT_setkerning(FONT* font, const FONTKERNPAIR* table, int bytes);
void FONT_getkerning(const FONT* font, const FONTKERNPAIR** table, int* bytes);

const FONTGLYPH* FONT_findglyph(const FONT* font, int code);

// Builds the colour ramp from the glyph colours.
void FONT_makeramp(FONT* font);

// Gives the driver the sheet in the font's colours, as drawing does when it has to; 0 on failure.
int FONT_tupdate(FONT* font);
void FONT_tfree(FONT* font);

// While the cache is on, a run of texts in one font binds its texture only once.
void FONT_cacheon();
void FONT_cacheoff();

// (x, y) is the top left corner of the first line. 0 when nothing was drawn.
int FONT_drawtext(FONT* font, float x, float y, const char* text);
int FONT_printf(FONT* font, float x, float y, const char* format, ...)
    VAUN_PRINTF(4);  // 511 at most

// The box of the text drawn at (0, 0) without clipping.
void FONT_extent(const FONT* font, const char* text, float* left, float* top, float* width,
                 float* height);

// A text that is laid out once and drawn many times.
struct FONTMESH {
  FONT* font;
  int vertexcount;
  GLYPHQUAD* quads;
  float x, y, z;
  float endx;   // of the pen, as laid out
  float leftx;  // the least x of the pen at a space or a control character
};

FONTMESH* FONT_makemesh(FONT* font, float x, float y, const char* text);  // null without memory
void FONT_movemesh(FONTMESH* mesh, float x, float y, float z);
int FONT_drawmesh(const FONTMESH* mesh);
void FONT_freemesh(FONTMESH* mesh);
