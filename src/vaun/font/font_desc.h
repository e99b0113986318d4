// FONTDESC, the stored form of a bitmap font: a header, glyph records and one glyph sheet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "vaun/gfx/shapes/shape.h"

// Bits of FONTDESC::flags. With neither, the colouring is plain.
constexpr uint32_t kFontOutlined = 0x2;
constexpr uint32_t kFontTwoTone = 0x4;

// How the characters of a text are coded: bits 16-17 of the flags.
enum FontCodeKind { kFontCodesAutomatic, kFontCodes16Bit, kFontCodesShiftJis };

// The first four bytes of every description.
constexpr char kFontDescTag[4] = {'F', 'N', 'T', 'F'};

struct [[gnu::packed]] FONTGLYPH {
  uint16_t code;
  uint8_t width;
  uint8_t height;
  uint16_t x;  // in the sheet; glyphs are drawn from whole bytes, so they should begin on one
  uint16_t y;
  int8_t advance;
  int8_t xoffset;  // from the pen
  int8_t yoffset;  // from the top of the line
};
static_assert(sizeof(FONTGLYPH) == 11);

struct [[gnu::packed]] FONTDESC {
  char tag[4];
  uint32_t size;
  uint16_t version;
  uint16_t glyphcount;
  uint32_t flags;
  int8_t leftmargin;
  int8_t topmargin;
  int8_t upperheight;
  int8_t lowerheight;
  uint32_t glyphoffset;  // of the records, which ascend by code
  uint32_t reserved;
  uint32_t sheetoffset;  // of a SHAPE whose pixels are levels, the leftmost in the highest bits
};
static_assert(sizeof(FONTDESC) == 32 && offsetof(FONTDESC, glyphoffset) == 20);

// Kerning tables are ordered by second character, then first.
struct [[gnu::packed]] FONTKERNPAIR {
  uint16_t first;
  uint16_t second;
  int8_t adjustment;
  uint8_t unused[3];
};
static_assert(sizeof(FONTKERNPAIR) == 8);

// The bytes as a description, or null unless they start with the tag, name a code kind, hold the
// records and the sheet, and every glyph lies within the sheet. The calls below, and the text
// writers, trust what this has passed.
const FONTDESC* FONTDESC_parse(std::span<const uint8_t> bytes);

// The runtime's own small font. It lasts as long as the program.
const FONTDESC* FONTDESC_builtin();

std::span<const FONTGLYPH> FONTDESC_glyphs(const FONTDESC* description);

// Null when the font has no such glyph.
const FONTGLYPH* FONTDESC_findglyph(const FONTDESC* description, int code);

const SHAPE* FONTDESC_sheet(const FONTDESC* description);

// Bits per pixel of the sheet, 1 or 4, and the bytes of one of its rows.
int FONTDESC_sheetbits(const FONTDESC* description);
int FONTDESC_sheetrowbytes(const FONTDESC* description);

FontCodeKind FONTDESC_codekind(const FONTDESC* description);

// Whether the glyph count or the first code is beyond eight bits, which makes the automatic code
// kind Shift JIS.
bool FONTDESC_haswidecodes(const FONTDESC* description);
