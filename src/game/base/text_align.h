// Text for columns: centred, or aligned on its end, its point or its slash.
#pragma once

#include "vaun/core/diagnostics/error.h"

// What lies at x. Any other value is kAlignLeft.
enum TextAlignment : int {
  kAlignLeft,
  kAlignCentre,
  kAlignRight,
  kAlignPoint,  // the first "."; without one, the end
  kAlignSlash,  // the middle of the first "/"; without one, of the text
};

// In the current game font. Formatted texts are cut at 255 characters.
int TEXTALIGN_Width(const char* text);
int TEXTALIGN_Draw(int x, int y, int align, const char* text);
int TEXTALIGN_Drawf(int x, int y, int align, const char* format, ...) VAUN_PRINTF(4);

// With the shape-font writer.
void TEXTALIGN_DrawShape(int x, int y, int align, const char* text);
void TEXTALIGN_DrawShapef(int x, int y, int align, const char* format, ...) VAUN_PRINTF(4);
