#include "game/render/effects/shape_texels.h"

#include <algorithm>
#include <cstring>

#include "vaun/core/memory/memory.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"

uint32_t SHAPE_Texel(const SHAPE* shape, int x, int y) {
  if (!shape || x < 0 || y < 0 || x >= shape->width || y >= shape->height) return 0;
  const int type = shape->type & 0x7F;
  const uint8_t* row = shape->pixels() + static_cast<ptrdiff_t>(y) * SHAPE_rowbytes(shape);
  uint32_t colour = 0;
  uint16_t texel = 0;
  switch (type) {
    case kShape8Bit: {
      const SHAPE* clut = SHAPE_clut(const_cast<SHAPE*>(shape));
      if (!clut || (clut->type & 0x7F) != kClutArgb || row[x] >= clut->width) return 0;
      std::memcpy(&colour, clut->pixels() + row[x] * 4, 4);
      return colour;
    }
    case kShape1555:
      std::memcpy(&texel, row + 2 * x, 2);
      if (!(texel & 0x8000)) return 0;
      return 0xFF000000u | (texel & 0x7C00) << 9 | (texel & 0x03E0) << 6 | (texel & 0x001F) << 3;
    case kShape565:
      std::memcpy(&texel, row + 2 * x, 2);
      if (texel == 0) return 0;
      return 0xFF000000u | (texel & 0xF800) << 8 | (texel & 0x07E0) << 5 | (texel & 0x001F) << 3;
    case kShape32Bit: std::memcpy(&colour, row + 4 * x, 4); return colour;
    default: return 0;
  }
}

uint16_t ARGB_To1555(uint32_t argb) {
  if ((argb >> 24) < 0x80 || (argb & 0xFFFFFF) == 0) return 0;
  return static_cast<uint16_t>(0x8000 | (argb >> 9 & 0x7C00) | (argb >> 6 & 0x03E0) |
                               (argb >> 3 & 0x001F));
}

DTEX_Texture* SHAPE_ToTexture(const SHAPE* shape, int side, bool fit, int levels,
                              const char* name) {
  if (!shape || shape->width <= 0 || shape->height <= 0) return nullptr;
  SHAPE* square = SHAPE_create(side, side, 15, MEM_defaultflags);
  if (!square) return nullptr;
  auto* out = reinterpret_cast<uint16_t*>(square->pixels());
  std::fill_n(out, side * side, 0);
  // Fitted: the longer side fills the square, the shorter is centred.
  const float scale_x = fit ? std::min(float(side) / shape->width, float(side) / shape->height)
                            : float(side) / shape->width;
  const float scale_y = fit ? scale_x : float(side) / shape->height;
  const float left = (side - shape->width * scale_x) * 0.5f;
  const float top = (side - shape->height * scale_y) * 0.5f;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const int sx = static_cast<int>((x - left) / scale_x),
                sy = static_cast<int>((y - top) / scale_y);
      if (x >= left && y >= top) out[y * side + x] = ARGB_To1555(SHAPE_Texel(shape, sx, sy));
    }
  DTEX_Texture* texture = nullptr;
  if (uint16_t* chain = SHAPE_mipmap(square, side, side, 15, levels, 1)) {
    texture = DTEX_create(side, side, TEXTURE_ARGB_1555, PALETTE_NONE, levels, name);
    if (texture) DTEX_update(texture, chain, nullptr);
    MEM_free(chain);
  }
  MEM_free(square);
  return texture;
}
