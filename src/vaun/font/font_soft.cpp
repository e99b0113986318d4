// The font driver that blends glyphs into the current window.
#include <cmath>
#include <new>

#include "vaun/core/memory/memory.h"
#include "vaun/font/font.h"
#include "vaun/font/font_driver.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/windows/window.h"

namespace {

struct SoftTexture {
  GlyphSheet sheet;
  ColourRamp premultiplied;
  ColourRamp as_565;  // with alpha in the top byte
  uint8_t* lookup;    // once it has been uploaded for an 8-bit window
};
const SoftTexture* g_current;

// A glyph in whole bytes of its sheet, and where it goes.
struct Glyph {
  int x, y;
  int bytes, rows;
  const uint8_t* levels;
  int pitch;
};

void* Allocate(int size) { return MEM_alloc("SOFTFONT", size, MEM_defaultflags); }
void Free(void* block) { MEM_free(block); }

uint32_t To565WithAlpha(uint32_t colour) {
  const auto narrow = [](uint32_t channel, uint32_t top) { return (channel * top + 128) / 255; };
  return (colour & kOpaqueAlpha) | narrow(RedOf(colour), 31) << 11 |
         narrow(GreenOf(colour), 63) << 5 | narrow(BlueOf(colour), 31);
}

// Far outside any window for what is huge or not a number.
int PixelOf(float value) {
  constexpr int kFar = 1 << 20;
  return std::abs(value) < kFar ? static_cast<int>(std::lrint(value)) : -kFar;
}

template <uint8_t* (*kBlend)(uint8_t*, uint32_t)>
void BlendRows(const WINDOW& window, const Glyph& glyph, const ColourRamp& ramp) {
  for (int row = 0; row < glyph.rows; ++row) {
    const uint8_t* levels = glyph.levels + row * glyph.pitch;
    uint8_t* pixel = window.address(glyph.x, glyph.y + row);
    for (int i = 0; i < glyph.bytes; ++i) {
      pixel = kBlend(pixel, ramp[levels[i] >> 4]);
      pixel = kBlend(pixel, ramp[levels[i] & 0xF]);
    }
  }
}

// For a glyph that needs no clipping. False when the window's depth has no such routine.
bool BlendWhole(const WINDOW& window, const Glyph& glyph, const SoftTexture& texture) {
  if (window.type == kShape565) {
    BlendRows<BLEND_565from565>(window, glyph, texture.as_565);
  } else if (window.depth == 15) {
    BlendRows<BLEND_1555>(window, glyph, texture.premultiplied);
  } else if (window.depth == 32 && UnattenuatedFlag) {
    BlendRows<BLEND_32<StraightOver>>(window, glyph, texture.sheet.ramp);
  } else if (window.depth == 32) {
    BlendRows<BLEND_32<TextOver>>(window, glyph, texture.premultiplied);
  } else if (window.depth == 8 && texture.lookup) {
    GLYPH_blend4to8(texture.lookup, glyph.levels, window.address(glyph.x, glyph.y), glyph.bytes,
                    glyph.rows, glyph.pitch - glyph.bytes, window.pitch - 2 * glyph.bytes);
  } else {
    return false;
  }
  return true;
}

void PlotPixels(const WINDOW& window, const Glyph& glyph, const SoftTexture& texture) {
  // The plot blends into 565 as premultiplied, whatever the flag says.
  const bool straight = UnattenuatedFlag && !(window.type == kShape565 && window.pixels);
  const ColourRamp& ramp = straight ? texture.sheet.ramp : texture.premultiplied;
  for (int row = 0; row < glyph.rows; ++row) {
    for (int column = 0; column < 2 * glyph.bytes; ++column) {
      const uint8_t pair = glyph.levels[row * glyph.pitch + column / 2];
      const int level = column % 2 ? pair & 0xF : pair >> 4;
      if (level) GRAPH_plotalpha(glyph.x + column, glyph.y + row, ramp[level]);
    }
  }
}

// Scale and slant are not for this driver. An odd width takes the sheet's next column along.
void DrawGlyph(const GLYPHQUAD& quad, const SoftTexture& texture) {
  const GlyphSheet& sheet = texture.sheet;
  const BRAXELVERTEX& origin = quad.corner[0];
  const int u = PixelOf(origin.u);
  const int v = PixelOf(origin.v);
  if (u < 0 || v < 0) return;
  const int bytes =
      std::min((PixelOf(quad.corner[1].u - origin.u) + 1) / 2, sheet.rowbytes() - u / 2);
  const int rows = std::min(PixelOf(quad.corner[2].v - origin.v), sheet.height - v);
  if (bytes <= 0 || rows <= 0) return;

  const uint8_t* levels = sheet.levels + v * sheet.rowbytes() + u / 2;
  const Glyph glyph = {PixelOf(origin.x), PixelOf(origin.y), bytes, rows, levels, sheet.rowbytes()};
  const WINDOW& window = *WINDOW_current();
  const bool whole = window.pixels && !window.is_driver_page() && glyph.x >= window.clipx0 &&
                     glyph.x + 2 * bytes <= window.clipx1 && glyph.y >= window.clipy0 &&
                     glyph.y + rows <= window.clipy1;
  if (!whole || !BlendWhole(window, glyph, texture)) PlotPixels(window, glyph, texture);
}

void* Create(int width, int height) {
  void* block = Allocate(sizeof(SoftTexture));
  return block ? new (block) SoftTexture{{width, height}} : nullptr;
}

int Upload(void* record, const uint8_t* levels, const uint32_t* ramp) {
  SoftTexture& texture = *static_cast<SoftTexture*>(record);
  texture.sheet.Take(levels, ramp);
  texture.premultiplied = texture.sheet.PremultipliedRamp();
  std::ranges::transform(texture.premultiplied, texture.as_565.begin(), To565WithAlpha);
  if (WINDOW_current()->depth <= 8 && !texture.lookup) {
    texture.lookup = static_cast<uint8_t*>(Allocate(kLookupBytes));
  }
  if (texture.lookup) BLEND_buildlookup(texture.premultiplied.data(), texture.lookup);
  return 1;
}

void Destroy(void* record) {
  if (g_current == record) g_current = nullptr;
  Free(static_cast<SoftTexture*>(record)->lookup);
  Free(record);
}

int Begin(void* record) {
  g_current = static_cast<SoftTexture*>(record);
  return 1;
}

int Draw(int count, GLYPHQUAD* quads, const int* /*indices*/) {
  if (!g_current || !g_current->sheet.levels) return 0;
  const WINDOW& window = *WINDOW_current();
  if (!window.pixels) {
    ERROR_report(
        "FONT_drawtext - Using software font driver to draw into a BRAXEL window.\nEither call "
        "WINDOW_set, WINDOW_hidden, WINDOW_display, or install a BRAXEL font driver\n");
  }
  if (window.depth <= 8 && !g_current->lookup) {
    ERROR_report(
        "FONT_drawtext - 8bit draws not initialized, Must call FONT_tupdate while 8bit WINDOW_set "
        "is active");
  }
  for (int i = 0; i < (count & kQuadCountMask); ++i) DrawGlyph(quads[i], *g_current);
  return 1;
}

}  // namespace

const FONTOPS FONT_softops = {Create, Upload, Destroy, Begin, Draw, Allocate, Free};
