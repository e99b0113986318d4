// The game's eight fonts, from quillet.dll. Select a font and use it under one hold of FELOCK.
#pragma once

#include <cstdint>

struct FONTGLYPH;

enum GameFontId : int {
  kFontCurrent = -1,  // where a call allows it
  kFontGame1 = 0,
  kFontGame2 = 1,
  kFontTiny = 2,
  kFontSmall = 3,
  kFontRegular = 4,
  kFontBanner = 5,
  kFontSmallBanner = 6,
  kFontSmaller = 7,

  // kFontGame1 at a percentage of its size.
  kFontGame80 = 100,
  kFontGame90 = 101,
  kFontGame75 = 102,
  kFontGame65 = 103,
};

enum FontRenderMode : int { kFontModeNone, kFontModeSoft, kFontMode3D };

// Loads the library from the folder of Controls.dll, or else the program's. Failure is fatal.
void FONT_LoadFontDll();
void FONT_FreeFontDll();

// Null and 0 when the library has no such resource.
const void* FONT_LoadResource(const char* name);
int FONT_ResourceSize(const char* name);

// Builds the font on first use, for the driver of the present mode. A bad id or font is fatal.
void FONT_Select(int id);
void FONT_ClearCurrent();

// A stack of five font ids.
void font_save();
void font_restore();

// These leave no font current. Fonts already built keep their driver.
void FONT_SetRenderMode(int mode);
int FONT_GetRenderMode();
void FONT_UseSoft();
void FONT_Use3D();
// The same, after freeing the fonts built in the present mode.
void FONT_RebuildSoft();
void FONT_Rebuild3D();

// Of the current font. Colours are ARGB.
void FONT_SetColour(uint32_t colour);
uint32_t FONT_GetColour();
void FONT_SetScaleAbs(float x, float y);
void FONT_SetScale(float x, float y);  // relative to the id's own

// The height of a capital, and the right edge of a text drawn at 0. Both take kFontCurrent,
// measure at the scale last set, and give 0 for a font that has never been selected.
int FONT_Height(int id);
int FONT_TextWidth(int id, const char* text);

// A text's box in the current font; each output may be null. The first takes the top and
// height from a capital, so that all lines are alike.
void FONT_MeasureText(const char* text, int* x, int* y, int* width, int* height);
void FONT_MeasureTextEx(const char* text, int* x, int* y, int* width, int* height);
void FONT_MeasureTextN(const char* text, int count, int* x, int* y, int* width, int* height);

// Into the current window, or through the 3D driver. 0 when nothing was drawn.
int FONT_PrintAt(int x, int y, const char* text);

// The id of a layout file's font name, such as "FONT_LABEL"; kFontSmall for any other.
int FONT_LayoutFontId(const char* name);
int FONT_SlotSize(int slot);

// In the font of the shape-font writer; null when it has no such glyph.
const FONTGLYPH* FONT_FindShapeGlyph(int code);
