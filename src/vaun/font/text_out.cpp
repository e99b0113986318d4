#include "vaun/font/text_out.h"

#include <algorithm>
#include <array>

#include "vaun/core/colour/ramp.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/text/text_reader.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

constexpr int kLevels = 16;
constexpr int kMeasuredCharacters = 256;

// The text colour at each level of coverage.
struct ColourBlock {
  uint32_t premultiplied[kLevels];
  uint32_t straight[kLevels];
  uint8_t lookup[kLevels * kPaletteSize];  // for 8-bit windows
};

struct TEXTOUTSTATE {
  int pen_x, pen_y;
  const FONTDESC* font;
  TextReader read;
  bool shaded;
  uint32_t colour;           // in the window's format
  uint32_t opaque[kLevels];  // from the background to the colour, in the window's format
  ColourBlock* block;
  std::span<const FONTKERNPAIR> kerning;
};

TEXTOUTSTATE g_text;
bool g_started;

// A glyph's rectangle of the sheet, and where it goes.
struct PlacedGlyph {
  int64_t x, y;
  int width, height;
  const uint8_t* source;
  int row_bytes;
};

void RefreshColourBlock() {
  if (!g_text.block || !g_text.shaded || !g_text.font) return;
  if (FONTDESC_sheetbits(g_text.font) != 4) return;
  const uint32_t colour = COLOUR_unpack(g_text.colour);
  for (uint32_t level = 0; level < kLevels; ++level) {
    const auto part = [level](uint32_t whole) { return level * whole / (kLevels - 1); };
    g_text.block->premultiplied[level] =
        MakeArgb(part(255), part(RedOf(colour)), part(GreenOf(colour)), part(BlueOf(colour)));
    g_text.block->straight[level] = part(255) << 24 | (colour & ~kOpaqueAlpha);
  }
  if (WINDOW_current()->depth <= 8) {
    BLEND_buildlookup(g_text.block->premultiplied, g_text.block->lookup);
  }
}

void PrepareColours() {
  if (!g_text.block) {
    void* block = MEM_alloc("fontdraw", sizeof(ColourBlock), MEM_defaultflags);
    if (block) g_text.block = new (block) ColourBlock{};
  }
  RefreshColourBlock();
}

// Calls draw(x, y, level) for each visible pixel. 4-bit rows are drawn in whole bytes, so a glyph
// of odd width takes the sheet's next column along.
template <int kBits, typename Draw>
void ForEachPixel(const Canvas& canvas, const PlacedGlyph& glyph, Draw draw) {
  constexpr int kPerByte = 8 / kBits;
  const int width = kBits == 4 ? (glyph.width + 1) & ~1 : glyph.width;
  const VisibleRect rect = canvas.Clip(glyph.x, glyph.y, width, glyph.height);
  for (int row = 0; row < rect.height; ++row) {
    const uint8_t* source = glyph.source + (rect.skipped_rows + row) * glyph.row_bytes;
    for (int column = 0; column < rect.width; ++column) {
      const unsigned at = rect.skipped_columns + column;
      const int shift = (kPerByte - 1 - at % kPerByte) * kBits;
      draw(rect.x + column, rect.y + row, source[at / kPerByte] >> shift & ((1 << kBits) - 1));
    }
  }
}

template <uint8_t* (*kBlend)(uint8_t*, uint32_t), int kBytes>
void BlendGlyph(const Canvas& canvas, const PlacedGlyph& glyph, const uint32_t* ramp) {
  uint8_t* pixels = canvas->pixels;
  const ptrdiff_t pitch = canvas->pitch;
  ForEachPixel<4>(canvas, glyph, [=](int x, int y, int level) {
    kBlend(pixels + y * pitch + x * kBytes, ramp[level]);
  });
}

// The glyph's whole box becomes opaque, its background too.
uint8_t* BlendAndMark1555(uint8_t* pixel, uint32_t colour) {
  uint8_t* next = BLEND_1555(pixel, colour);
  StorePixel<2>(pixel, LoadPixel<2>(pixel) | 0x8000);
  return next;
}

bool LiesWellInside(const Canvas& canvas, const PlacedGlyph& glyph) {
  return canvas->pixels && !canvas->is_driver_page() && glyph.x >= canvas->clipx0 &&
         glyph.y >= canvas->clipy0 && glyph.x + glyph.width < canvas->clipx1 &&
         glyph.y + glyph.height < canvas->clipy1;
}

void DrawShaded(const Canvas& canvas, const PlacedGlyph& glyph) {
  if (!g_text.block) return;
  const ColourBlock& colours = *g_text.block;
  const bool inside = LiesWellInside(canvas, glyph);
  if (canvas->type == kShape565) {
    BlendGlyph<BLEND_565, 2>(canvas, glyph, colours.premultiplied);
  } else if (canvas->depth == 32 && UnattenuatedFlag) {
    BlendGlyph<BLEND_32<StraightOver>, 4>(canvas, glyph, colours.straight);
  } else if (canvas->depth == 32) {
    BlendGlyph<BLEND_32<PlotOver>, 4>(canvas, glyph, colours.premultiplied);
  } else if (canvas->depth == 15 && inside) {
    BlendGlyph<BlendAndMark1555, 2>(canvas, glyph, colours.premultiplied);
  } else if (canvas->depth == 8 && inside) {
    const int bytes = (glyph.width + 1) / 2;
    GLYPH_blend4to8(colours.lookup, glyph.source, canvas->address(glyph.x, glyph.y), bytes,
                    glyph.height, glyph.row_bytes - bytes, canvas->pitch - 2 * bytes);
  } else {
    const uint32_t* ramp = UnattenuatedFlag ? colours.straight : colours.premultiplied;
    ForEachPixel<4>(canvas, glyph,
                    [ramp](int x, int y, int level) { GRAPH_plotalpha(x, y, ramp[level]); });
  }
}

void DrawOpaque(const Canvas& canvas, const PlacedGlyph& glyph) {
  ForEachPixel<4>(canvas, glyph, [](int x, int y, int level) {
    if (level != 0) GRAPH_plot(x, y, g_text.opaque[level]);
  });
}

void fortext1(const Canvas& canvas, PlacedGlyph glyph) {
  if (GRAPH_depthindex(canvas->depth) == 0) {
    ERROR_report("fortext1 - BLIT TO %d BPP NOT IMPLEMENTED.\n", canvas->depth);
    return;
  }
  ++glyph.x;  // 1-bit glyphs stand one pixel right of their place
  ForEachPixel<1>(canvas, glyph, [](int x, int y, bool set) {
    if (set) GRAPH_plot(x, y, g_text.colour);
  });
}

void DrawGlyph(const Canvas& canvas, const FONTGLYPH& glyph, int64_t x, int64_t y) {
  const int bits = FONTDESC_sheetbits(g_text.font);
  const int row_bytes = FONTDESC_sheetrowbytes(g_text.font);
  const uint8_t* source =
      FONTDESC_sheet(g_text.font)->pixels() + glyph.y * row_bytes + glyph.x * bits / 8;
  const PlacedGlyph placed = {
      x + glyph.xoffset, y + glyph.yoffset, glyph.width, glyph.height, source, row_bytes};
  if (bits == 1) {
    fortext1(canvas, placed);
  } else if (g_text.shaded) {
    DrawShaded(canvas, placed);
  } else {
    DrawOpaque(canvas, placed);
  }
}

}  // namespace

void TEXTOUT_init() {
  if (g_started) return;
  g_started = true;
  TEXTOUT_exit();
  SYS_atexit(TEXTOUT_exit);
}

void TEXTOUT_exit() {
  MEM_free(g_text.block);
  g_text = {};
}

void TEXT_setfont(const FONTDESC* description) {
  const bool shift_jis =
      FONTDESC_codekind(description) == kFontCodesShiftJis || FONTDESC_haswidecodes(description);
  g_text = {.pen_x = g_text.pen_x,
            .pen_y = g_text.pen_y,
            .font = description,
            .read = shift_jis ? TEXT_readsjis : TEXT_read8,
            .shaded = true,
            .block = g_text.block};
  PrepareColours();
}

void TEXT_shaderamp(uint32_t colour, uint32_t background) {
  g_text.colour = colour;
  const uint32_t front = COLOUR_unpack(colour);
  const uint32_t back = COLOUR_unpack(background);
  for (uint32_t level = 0; level < kLevels; ++level) {
    const auto mix = [&](uint32_t (*channel)(uint32_t)) {
      return (channel(back) * (kLevels - 1 - level) + channel(front) * level) / kLevels;
    };
    g_text.opaque[level] = COLOUR_pack(MakeArgb(16 * level, mix(RedOf), mix(GreenOf), mix(BlueOf)));
  }
  RefreshColourBlock();
}

void TEXT_setshade(bool shaded) {
  g_text.shaded = shaded;
  PrepareColours();
}

bool FONT_getstatevalue() { return g_text.shaded; }

void TEXT_setpos(int x, int y) {
  g_text.pen_x = x;
  g_text.pen_y = y;
}

int TEXT_getlineheight() {
  return g_text.font ? g_text.font->upperheight + g_text.font->lowerheight : 0;
}

void TEXT_draw(const char* text) {
  const FONTDESC* font = g_text.font;
  if (!font) return;
  const Canvas canvas;
  const FONTGLYPH* space = TEXT_findglyph(' ');
  int64_t x = int64_t{g_text.pen_x} + font->leftmargin;
  int64_t y = int64_t{g_text.pen_y} + font->topmargin;
  for (int previous = 0, code; (code = g_text.read(&text)) != 0; previous = code) {
    if (code == '\n') {
      x = g_text.pen_x;
      y += TEXT_getlineheight();
    } else if (code <= ' ') {
      x += space ? space->advance : 0;
    } else if (const FONTGLYPH* glyph = TEXT_findglyph(code)) {
      x += TEXT_kernpair(code, previous);
      DrawGlyph(canvas, *glyph, x, y);
      x += glyph->advance;
    }
  }
  TEXT_setpos(x - font->leftmargin, y - font->topmargin);
}

void TEXT_drawat(const char* text, int x, int y) {
  TEXT_setpos(x, y);
  TEXT_draw(text);
}

int TEXT_measure(const char* text, int count) {
  if (!g_text.font) return 0;
  int width = 0;
  for (int previous = 0, code; count > 0 && (code = g_text.read(&text)) != 0; --count) {
    if (const FONTGLYPH* glyph = TEXT_findglyph(code)) {
      width += TEXT_kernpair(code, previous) + glyph->advance;
    }
    previous = code;
  }
  return width;
}

int TEXT_stringwidth(const char* text) { return TEXT_measure(text, kMeasuredCharacters); }

const FONTGLYPH* TEXT_findglyph(int code) {
  return g_text.font ? FONTDESC_findglyph(g_text.font, code) : nullptr;
}

void TEXT_setkerning(std::span<const FONTKERNPAIR> pairs) { g_text.kerning = pairs; }

int TEXT_kernpair(int current, int previous) {
  for (const FONTKERNPAIR& pair : g_text.kerning) {
    if (pair.first == previous && pair.second == current) return pair.adjustment;
  }
  return 0;
}
