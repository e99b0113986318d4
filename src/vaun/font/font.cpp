// A font's life, its texture, and the road of its quads to the driver.
#include "vaun/font/font.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <utility>

#include "vaun/font/font_record.h"

namespace {

const FONTOPS* g_ops = &FONT_softops;
FONT* g_defaultFont;
std::vector<int> g_indices;  // 0, 1, 2, ...
bool g_cacheOn;
const void* g_boundTexture;

TextReader ReaderFor(const FONTDESC* description) {
  switch (FONTDESC_codekind(description)) {
    case kFontCodes16Bit: return TEXT_read16;
    case kFontCodesShiftJis: return TEXT_readsjis;
    default: return FONTDESC_haswidecodes(description) ? TEXT_readsjis : TEXT_read8;
  }
}

// Capitals stand on the baseline.
int BaselineOf(const FONTDESC* description) {
  for (int letter = 'A'; letter <= 'E'; ++letter) {
    if (const FONTGLYPH* glyph = FONTDESC_findglyph(description, letter)) {
      return glyph->yoffset + glyph->height;
    }
  }
  return description->upperheight;
}

std::vector<uint8_t> Widened(const SHAPE& sheet, int rowbytes) {
  const int wide_rowbytes = (sheet.width + 1) / 2;
  std::vector<uint8_t> levels(wide_rowbytes * sheet.height);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      if (sheet.pixels()[y * rowbytes + x / 8] & 0x80 >> x % 8) {
        levels[y * wide_rowbytes + x / 2] |= x % 2 ? 0x0F : 0xF0;
      }
    }
  }
  return levels;
}

const uint8_t* LevelsOf(FONT& font) {
  const SHAPE& sheet = *FONTDESC_sheet(font.description);
  if (FONTDESC_sheetbits(font.description) == 4) return sheet.pixels();
  if (font.widened_sheet.empty()) {
    font.widened_sheet = Widened(sheet, FONTDESC_sheetrowbytes(font.description));
  }
  return font.widened_sheet.data();
}

const int* IndicesFor(size_t quad_count) {
  while (g_indices.size() < 4 * quad_count) g_indices.push_back(g_indices.size());
  return g_indices.data();
}

}  // namespace

void FONT_setops(const FONTOPS* ops) { g_ops = ops; }
const FONTOPS& FONT_currentops() { return *g_ops; }

void FONT_startup() {
  if (!g_defaultFont) g_defaultFont = FONT_create(FONTDESC_builtin());
}

void FONT_shutdown() {
  FONT_destroy(std::exchange(g_defaultFont, nullptr));
  g_indices = std::vector<int>();
}

FONT* FONT_default() { return g_defaultFont; }

FONT* FONT_create(const FONTDESC* description) {
  void* block = description ? g_ops->allocate(sizeof(FONT)) : nullptr;
  if (!block) return nullptr;
  return new (block) FONT{
      .description = description,
      .read = ReaderFor(description),
      .baseline = BaselineOf(description),
      .lineheight = description->upperheight + description->lowerheight,
  };
}

void FONT_destroy(FONT* font) {
  if (!font) return;
  FONT_tfree(font);
  font->~FONT();
  g_ops->free(font);
}

const FONTGLYPH* FONT_findglyph(const FONT* font, int code) {
  return FONTDESC_findglyph(font->description, code);
}

void FONT_makeramp(FONT* font) {
  const auto [foreground, background, outline, middle] = font->colours;
  font->ramp = COLOUR_makeramp({foreground, background, outline, middle}, font->description->flags);
}

int FONT_tupdate(FONT* font) {
  if (!font->texture) {
    const SHAPE* sheet = FONTDESC_sheet(font->description);
    font->ops = g_ops;
    font->texture = g_ops->create(sheet->width, sheet->height);
    font->dirty = true;
    if (!font->texture) return 0;
  }
  FONT_makeramp(font);
  g_boundTexture = nullptr;  // new texels reach the card only when they are bound
  const int result = font->ops->upload(font->texture, LevelsOf(*font), font->ramp.data());
  if (result) font->dirty = false;
  return result;
}

void FONT_tfree(FONT* font) {
  if (font->texture) font->ops->destroy(std::exchange(font->texture, nullptr));
  font->dirty = true;
}

void FONT_cacheon() {
  g_cacheOn = true;
  g_boundTexture = nullptr;
}

void FONT_cacheoff() { g_cacheOn = false; }

int FONT_drawquads(FONT* font, std::span<GLYPHQUAD> quads) {
  if (quads.empty()) return 0;
  if (font->dirty && !FONT_tupdate(font)) return 0;
  if (!g_cacheOn || font->texture != g_boundTexture) font->ops->begin(font->texture);
  g_boundTexture = font->texture;
  return font->ops->draw(quads.size(), quads.data(), IndicesFor(quads.size()));
}

int FONT_drawtext(FONT* font, float x, float y, const char* text) {
  TextLayout layout = FONT_layout(*font, x, y, text, font->clipping);
  return FONT_drawquads(font, layout.quads);
}

int FONT_printf(FONT* font, float x, float y, const char* format, ...) {
  char text[512 + 2] = {};  // cut text still ends in a whole 16-bit terminator
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, 512, format, arguments);
  va_end(arguments);
  return FONT_drawtext(font, x, y, text);
}
