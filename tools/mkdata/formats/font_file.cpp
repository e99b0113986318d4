#include "mkdata/formats/font_file.h"

#include <algorithm>
#include <cmath>

#include "mkdata/draw/typeface.h"
#include "mkdata/encoding.h"
#include "mkdata/formats/shape_file.h"
#include "vaun/font/font_desc.h"

namespace mkdata {
namespace {

enum Field { kFace = 3, kSize, kHeadroom };

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kSheetSide = 256;

struct Glyph {
  FONTGLYPH record;
  Bytes levels;
};

int PixelSize(const Row& font) { return font.Int(kSize, 6, 48); }

uint8_t Level(uint8_t coverage) {
  // The game blends without regard to gamma, which thins light text on dark; this makes up for it.
  return std::lround(15 * std::pow(coverage / 255.0, 0.9));
}

int Advance(FT_GlyphSlot slot, char32_t character) {
  // Hinting squeezes figures until they touch, and spaces until words run together.
  const int unhinted = std::ceil(slot->linearHoriAdvance / 65536.0);
  const bool is_figure = character >= '0' && character <= '9';
  return is_figure || character == ' ' ? unhinted : (slot->advance.x + 32) / 64;
}

// The broadcast's score bar marks the side with the ball by the brace, which no text uses: the
// fonts draw it as a triangle that points back at the side's name, centred on the capitals.
constexpr int kPossessionMark = '{';

Glyph PossessionMark(const Row& font, int capital) {
  constexpr int kSamples = 4;
  Glyph glyph{};
  glyph.record.code = kPossessionMark;
  glyph.record.height = std::max(capital * 3 / 4, 3);
  glyph.record.width = std::max(glyph.record.height * 2 / 3, 2);
  glyph.record.advance = glyph.record.width + std::max(PixelSize(font) / 6, 1);
  glyph.record.xoffset = 1;
  glyph.record.yoffset = -(capital + glyph.record.height) / 2;
  const double w = glyph.record.width, half = glyph.record.height / 2.0;
  for (int y = 0; y < glyph.record.height; ++y) {
    for (int x = 0; x < glyph.record.width; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          inside += std::abs(py - half) <= half * px / w;
        }
      }
      glyph.levels.push_back(Level(255 * inside / (kSamples * kSamples)));
    }
  }
  return glyph;
}

// The glyph's y offset counts from the baseline as yet. Gaps in the code page become blanks.
Glyph Render(const Row& font, int code) {
  const FT_Face face = Typeface(font[kFace]);
  char32_t character = FromWindows1252(code);
  if (character == 0 || FT_Get_Char_Index(face, character) == 0) character = ' ';
  FT_Set_Pixel_Sizes(face, 0, PixelSize(font));
  if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) != 0)
    font.Fail("character " + std::to_string(code) + " cannot be rendered");

  const FT_GlyphSlot slot = face->glyph;
  Glyph glyph{};
  glyph.record.code = code;
  glyph.record.width = slot->bitmap.width;
  glyph.record.height = slot->bitmap.rows;
  glyph.record.advance = Advance(slot, character);
  glyph.record.xoffset = slot->bitmap_left;
  glyph.record.yoffset = -slot->bitmap_top;
  for (int y = 0; y < glyph.record.height; ++y)
    for (int x = 0; x < glyph.record.width; ++x)
      glyph.levels.push_back(Level(slot->bitmap.buffer[y * slot->bitmap.pitch + x]));
  return glyph;
}

// Puts the glyphs on shelves, tallest first, and returns the height used. Each begins on a whole
// byte and has a blank pixel beside it, so that a filtered texture does not bleed.
int Arrange(std::vector<Glyph>& glyphs) {
  std::vector<FONTGLYPH*> records;
  for (Glyph& glyph : glyphs) records.push_back(&glyph.record);
  std::ranges::stable_sort(records, {}, [](const FONTGLYPH* record) { return -record->height; });
  int x = kSheetSide;
  int top = 0;
  int bottom = 0;
  for (FONTGLYPH* record : records) {
    const int pitch = (record->width + 2) & ~1;
    if (x + pitch > kSheetSide) {
      x = 0;
      top = bottom;
      bottom += record->height + 1;
    }
    record->x = x;
    record->y = top;
    x += pitch;
  }
  return bottom;
}

Bytes Sheet(const std::vector<Glyph>& glyphs, int height) {
  Bytes pixels(kSheetSide / 2 * height);
  for (const auto& [record, levels] : glyphs) {
    for (size_t at = 0; at < levels.size(); ++at) {
      const size_t pixel =
          (record.y + at / record.width) * kSheetSide + record.x + at % record.width;
      pixels[pixel / 2] |= levels[at] << (pixel % 2 ? 0 : 4);
    }
  }
  Bytes sheet = ShapeHeader(kShape4Bit, kSheetSide, height);
  Append(sheet, pixels);
  return sheet;
}

}  // namespace

Bytes FontDescription(const Row& font) {
  std::vector<Glyph> glyphs;
  for (int code = kFirstCode; code <= kLastCode; ++code) glyphs.push_back(Render(font, code));
  const int capital = glyphs['B' - kFirstCode].record.height;
  glyphs[kPossessionMark - kFirstCode] = PossessionMark(font, capital);
  const int sheet_height = Arrange(glyphs);
  if (sheet_height > kSheetSide) font.Fail("the glyphs do not fit on one sheet");

  const int baseline = font.Int(kHeadroom, 0, 16) + capital;
  Bytes file(sizeof(FONTDESC));
  for (Glyph& glyph : glyphs) {
    glyph.record.yoffset += baseline;
    Put<FONTGLYPH>(file, glyph.record);
  }
  Align(file, 16);

  FONTDESC header{.version = 100};
  std::ranges::copy(kFontDescTag, header.tag);
  const FONTGLYPH& descender = glyphs['g' - kFirstCode].record;
  header.glyphcount = glyphs.size();
  header.upperheight = descender.yoffset + descender.height;
  header.lowerheight = std::max(0, PixelSize(font) * 6 / 5 - header.upperheight);
  header.glyphoffset = sizeof header;
  header.sheetoffset = file.size();
  Append(file, Sheet(glyphs, sheet_height));
  header.size = file.size();
  PutAt<FONTDESC>(file, 0, header);
  return file;
}

Bytes KerningTable(const Row& font) {
  Bytes table;
  for (uint16_t second = kFirstCode; second <= kLastCode; ++second) {
    for (uint16_t first = kFirstCode; first <= kLastCode; ++first) {
      const auto pair = KerningPairs().find({FromWindows1252(first), FromWindows1252(second)});
      if (pair == KerningPairs().end()) continue;
      const int8_t pixels = std::lround(pair->second * PixelSize(font));
      if (pixels != 0) Put<FONTKERNPAIR>(table, {first, second, pixels});
    }
  }
  return table;
}

}  // namespace mkdata
