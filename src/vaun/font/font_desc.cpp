#include "vaun/font/font_desc.h"

#include <algorithm>

namespace {

constexpr int kFirstCode = ' ';

const uint8_t* BytesOf(const FONTDESC* description) {
  return reinterpret_cast<const uint8_t*>(description);
}

bool Holds(std::span<const uint8_t> bytes, size_t offset, size_t length) {
  return offset <= bytes.size() && length <= bytes.size() - offset;
}

bool SheetFits(const FONTDESC* description, std::span<const uint8_t> bytes) {
  if (!Holds(bytes, description->sheetoffset, sizeof(SHAPE))) return false;
  const SHAPE* sheet = FONTDESC_sheet(description);
  if (sheet->width < 0 || sheet->height < 0) return false;
  return Holds(bytes, description->sheetoffset + sizeof(SHAPE),
               size_t(FONTDESC_sheetrowbytes(description)) * sheet->height);
}

}  // namespace

const FONTDESC* FONTDESC_parse(std::span<const uint8_t> bytes) {
  if (bytes.size() < sizeof(FONTDESC) + sizeof(FONTGLYPH::code)) return nullptr;
  const auto* description = reinterpret_cast<const FONTDESC*>(bytes.data());
  if (!std::ranges::equal(description->tag, kFontDescTag)) return nullptr;
  if (FONTDESC_codekind(description) > kFontCodesShiftJis) return nullptr;
  const size_t table_bytes = description->glyphcount * sizeof(FONTGLYPH);
  if (!Holds(bytes, description->glyphoffset, table_bytes)) return nullptr;
  if (!SheetFits(description, bytes)) return nullptr;

  const SHAPE* sheet = FONTDESC_sheet(description);
  const auto on_sheet = [sheet](const FONTGLYPH& glyph) {
    return glyph.x + glyph.width <= sheet->width && glyph.y + glyph.height <= sheet->height;
  };
  return std::ranges::all_of(FONTDESC_glyphs(description), on_sheet) ? description : nullptr;
}

std::span<const FONTGLYPH> FONTDESC_glyphs(const FONTDESC* description) {
  return {reinterpret_cast<const FONTGLYPH*>(BytesOf(description) + description->glyphoffset),
          size_t{description->glyphcount}};
}

const FONTGLYPH* FONTDESC_findglyph(const FONTDESC* description, int code) {
  const auto glyphs = FONTDESC_glyphs(description);
  const size_t usual_place = size_t(code) - kFirstCode;
  if (usual_place < glyphs.size() && glyphs[usual_place].code == code) return &glyphs[usual_place];
  const auto found = std::ranges::partition_point(
      glyphs, [code](const FONTGLYPH& glyph) { return glyph.code < code; });
  return found != glyphs.end() && found->code == code ? &*found : nullptr;
}

const SHAPE* FONTDESC_sheet(const FONTDESC* description) {
  return reinterpret_cast<const SHAPE*>(BytesOf(description) + description->sheetoffset);
}

int FONTDESC_sheetbits(const FONTDESC* description) {
  constexpr uint8_t kOneBitTypes[] = {kShape1Bit, 0x01, 0x44, 0x56, 0x60};
  return std::ranges::count(kOneBitTypes, FONTDESC_sheet(description)->type) != 0 ? 1 : 4;
}

int FONTDESC_sheetrowbytes(const FONTDESC* description) {
  return GRAPH_rowbytes(FONTDESC_sheet(description)->width, FONTDESC_sheetbits(description));
}

FontCodeKind FONTDESC_codekind(const FONTDESC* description) {
  return static_cast<FontCodeKind>(description->flags >> 16 & 3);
}

bool FONTDESC_haswidecodes(const FONTDESC* description) {
  return description->glyphcount > 255 ||
         LoadPixel<2>(BytesOf(description) + sizeof(FONTDESC)) > 255;
}
