#include "vaun/gfx/drawing/chop.h"

#include <algorithm>

#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/driver_draw.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/pixels/row_conversion.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

constexpr int kTileSide = 64;
constexpr uint32_t kWhite = 0xFFFFFFFF;

CHOPTEX* g_chop;
uint32_t g_chop_generation;

int BestTileFormat() {
  const BRAXELABOUT* about = g_braxel.about();
  if (!about || about->textureformatcount < TEXTURE_ARGB_8888) return TEXTURE_ARGB_4444;
  const uint32_t support = about->textureformats[TEXTURE_ARGB_8888];
  const bool native =
      (support & (braxel::kFormatNative | braxel::kFormatEmulated)) == braxel::kFormatNative;
  return native ? TEXTURE_ARGB_8888 : TEXTURE_ARGB_4444;
}

SHAPE* CreateTile(int width, int height, int format, int memflags) {
  const int type = GRAPH_typeforformat(format);
  if (type == 0) return nullptr;
  SHAPE* tile =
      SHAPE_create(width, height, type == kShape4444 ? 4444 : SHAPE_bitsfortype(type), memflags);
  if (tile) MEM_clear(tile->pixels(), SHAPE_rowbytes(tile) * height);
  return tile;
}

void Free(CHOPTEX* chop) {
  CHOP_freeshape(chop);
  MEM_free(chop);
}

// Makes a part of the shape the driver's current texture.
void UploadTile(CHOPTEX* chop, SpanRoutine convert, const SHAPE* shape, int left, int top,
                int width, int height) {
  const uint8_t* source = shape->pixels() + PixelBytes(SHAPE_kind(shape->type), left);
  for (size_t row = 0; row < size_t(height); ++row) {
    convert(chop->tile->pixels() + row * SHAPE_rowbytes(chop->tile),
            source + (top + row) * SHAPE_rowbytes(shape), width);
  }
  const BRAXELTEXTURE texture = chop->textures[chop->turn];
  chop->turn ^= 1;
  g_braxel.tupdate(texture, chop->tile->pixels(), nullptr);
  g_braxel.settexture(texture);
}

void DrawTiles(CHOPTEX* chop, const SHAPE* packed, float x, float y, float width, float height,
               Keying keying) {
  const UnpackedShape shape(packed);
  if (!chop || !chop->tile || !shape.get() || SHAPE_kind(shape->type) == kKindNone) return;
  const SHAPE* tile = chop->tile;
  const SpanRoutine convert =
      RowConversion(shape.get(), SHAPE_kind(tile->type), keying).single_step();
  if (!convert) return;

  const auto corner = [&](int column, int row, float u, float v) {
    return FlatVertex(x + column * (width / shape->width), y + row * (height / shape->height), u, v,
                      kWhite);
  };
  for (int top = 0; top < shape->height; top += tile->height) {
    for (int left = 0; left < shape->width; left += tile->width) {
      const int columns = std::min<int>(tile->width, shape->width - left);
      const int rows = std::min<int>(tile->height, shape->height - top);
      UploadTile(chop, convert, shape.get(), left, top, columns, rows);
      DrawFlatQuad(corner(left, top, 0, 0),
                   corner(left + columns, top + rows, float(columns) / tile->width,
                          float(rows) / tile->height));
    }
  }
}

// Made on first use, and again after the driver has lost its textures.
CHOPTEX* SharedChop() {
  if (g_chop && g_chop_generation == BRAXEL_texturegeneration()) return g_chop;
  if (g_chop) Free(g_chop);
  g_chop = CHOP_create(kTileSide, kTileSide, BestTileFormat(), MEM_defaultflags);
  g_chop_generation = BRAXEL_texturegeneration();
  return g_chop;
}

void DrawBlended(const SHAPE* shape, int x, int y, braxel::Blend blend) {
  const KeptDriverState texture(braxel::kTexture);
  const KeptDriverState cull(braxel::kCull, braxel::kCullNone);
  const KeptDriverState blending(braxel::kBlend, blend);
  DrawTiles(SharedChop(), shape, x, y, shape->width, shape->height,
            blend == braxel::kBlendKeyed ? Keying::kDrawn : Keying::kKeyed);
}

void DrawKeyed(const SHAPE* shape, int x, int y) {
  const int key = SHAPE_bpp(shape) == 4 ? 0 : kTransparentIndex;
  const KeptDriverState key_colour(braxel::kKeyColour, PALETTE_system()[key]);
  DrawBlended(shape, x, y, braxel::kBlendKeyed);
}

// The driver knows no shadow indices, so the shape is first drawn into a picture of its own.
void DrawShaded(const SHAPE* shape, int x, int y) {
  WINDOW* picture = WINDOW_new(shape->width, shape->height, 32, MEM_defaultflags);
  if (!picture) return;
  const WINDOW page = *WINDOW_current();
  WINDOW_set(picture);
  WINDOW_clear(0);
  Blit(shape, 0, 0, BlitStyle::kShade);
  *WINDOW_current() = page;
  g_braxel.window(braxel::kBackPage);
  DrawKeyed(picture->shape, x, y);
  WINDOW_destroy(picture);
}

}  // namespace

CHOPTEX* CHOP_create(int width, int height, int format, int memflags) {
  auto* chop = static_cast<CHOPTEX*>(MEM_alloc("CHOP texes", sizeof(CHOPTEX), memflags));
  if (!chop) return nullptr;
  *chop = {.tile = CreateTile(width, height, format, memflags)};
  for (BRAXELTEXTURE& texture : chop->textures) {
    texture = g_braxel.talloc(width, height, format, PALETTE_NONE, 0);
  }
  if (chop->tile && chop->textures[0] && chop->textures[1]) return chop;

  for (BRAXELTEXTURE texture : chop->textures) {
    if (texture) g_braxel.tfree(texture);
  }
  Free(chop);
  return nullptr;
}

int CHOP_freeshape(CHOPTEX* chop) {
  MEM_free(chop->tile);
  chop->tile = nullptr;
  return 1;
}

void CHOP_draw(CHOPTEX* chop, const SHAPE* shape, int x, int y, int width, int height) {
  DrawTiles(chop, shape, x, y, width, height, Keying::kKeyed);
}

void BlitThroughDriver(const SHAPE* shape, int x, int y, BlitStyle style) {
  switch (style) {
    case BlitStyle::kTransparent: DrawKeyed(shape, x, y); break;
    case BlitStyle::kOpaque: DrawBlended(shape, x, y, braxel::kBlendOpaque); break;
    case BlitStyle::kBlend: DrawBlended(shape, x, y, braxel::kBlendAlpha); break;
    case BlitStyle::kShade: DrawShaded(shape, x, y); break;
  }
}
