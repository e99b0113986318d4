// The shape-font writer: one current font, drawn straight into the current window by a moving pen.
// Its state is process-wide and unguarded; set font, colours and pen before each group of texts.
#pragma once

#include <cstdint>

#include "vaun/font/font_desc.h"

// TEXTOUT_exit also runs at program exit.
void TEXTOUT_init();
void TEXTOUT_exit();

// Makes a font current, shaded and without colours. The description must stay in memory.
void TEXT_setfont(const FONTDESC* description);

// The text colour, and the colour that opaque text fades into, both in the window's format.
void TEXT_shaderamp(uint32_t colour, uint32_t background);

// Whether 4-bit glyphs are blended over the window or drawn opaque in the colours of the ramp.
void TEXT_setshade(bool shaded);
bool FONT_getstatevalue();  // the flag that TEXT_setshade sets

void TEXT_setpos(int x, int y);
int TEXT_getlineheight();

// Draws at the pen, or at (x, y), and leaves the pen after the text.
void TEXT_draw(const char* text);
void TEXT_drawat(const char* text, int x, int y);

// The advance of the first count characters; of the first 256.
int TEXT_measure(const char* text, int count);
int TEXT_stringwidth(const char* text);

const FONTGLYPH* TEXT_findglyph(int code);

// Kerning pairs for the current font, until the next TEXT_setfont. They must stay in memory.
void TEXT_setkerning(std::span<const FONTKERNPAIR> pairs);

// The adjustment of current when it follows previous; 0 without such a pair.
int TEXT_kernpair(int current, int previous);
