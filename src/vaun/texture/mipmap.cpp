// Mip chains and bled edges, made by drawing with the 2D library.
#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/convert.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/texels.h"

namespace {

constexpr uint32_t kAlphaBit = 0x8000;
constexpr int kDepth4444 = 4444;

struct Offset {
  int x, y;
};
constexpr Offset kNeighbours[] = {{1, 1},   {1, 0},  {1, -1}, {0, -1},
                                  {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}};
constexpr Offset kDiagonals[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Leaves the caller's window current at the end of the scope.
class ScopedDrawState {
 public:
  ScopedDrawState() { GRAPH_savestate(&saved_); }
  ~ScopedDrawState() { GRAPH_restorestate(&saved_); }

 private:
  DRAWSTATE saved_;
};

using Canvas = std::unique_ptr<WINDOW, decltype([](WINDOW* window) { WINDOW_destroy(window); })>;

// A cleared window, made current; null without memory.
Canvas BeginCanvas(int width, int height, int depth) {
  Canvas canvas(WINDOW_new(width, height, depth, MEM_defaultflags));
  if (canvas) {
    WINDOW_set(canvas.get());
    WINDOW_clear(0);
  }
  return canvas;
}

Canvas Scaled(const SHAPE* source, int width, int height, int depth) {
  Canvas canvas = BeginCanvas(width, height, depth);
  if (canvas) SHAPE_drawscaled(source, 0, 0, width, height);
  return canvas;
}

// A 1555 picture whose alpha bits are set where the source is more than half opaque.
Canvas ScaledWithAlphaBit(const SHAPE* source, int width, int height) {
  const bool same_size = source->width == width && source->height == height;
  // A 1555 picture is keyed by zero: at its own size every texel is drawn as it is, and every one
  // but zero covers its pixel wholly, so it gets its alpha bit.
  if (same_size && source->type == kShape1555) {
    Canvas picture = BeginCanvas(width, height, 15);
    if (!picture) return nullptr;
    const uint8_t* texel = source->pixels();
    ChangeTexels<2>(picture->shape, [&texel](uint32_t) {
      const uint32_t drawn = LoadPixel<2>(texel);
      texel += 2;
      return drawn != 0 ? drawn | kAlphaBit : 0;
    });
    return picture;
  }
  // A scaled draw filters in 32 bits; the source is converted once for both of them.
  MemPtr<SHAPE> wide;
  if (source->type != kShape32Bit) wide.reset(SHAPE_converttype(source, kShape32Bit));
  const SHAPE* filtered = wide ? wide.get() : source;
  const Canvas coverage = Scaled(filtered, width, height, 32);
  Canvas picture = BeginCanvas(width, height, 15);
  if (!coverage || !picture) return nullptr;
  if (same_size) {
    SHAPE_draw(source, 0, 0);
  } else {
    // Drawn over clear texels, each texel of the coverage is its filtered sample, or stays clear
    // where the sample is: blended over the clear picture it gives what a second scaled draw of
    // the same source would, without filtering it again.
    uint8_t* texel = picture->pixels;
    const uint8_t* sample = coverage->pixels;
    for (int i = 0; i < width * height; ++i, sample += 4)
      texel = BLEND_1555(texel, LoadPixel<4>(sample));
  }
  const uint8_t* covered = coverage->pixels;
  ChangeTexels<2>(picture->shape, [&](uint32_t texel) {
    const bool opaque = AlphaOf(LoadPixel<4>(covered)) > 128;
    covered += 4;
    return opaque ? texel | kAlphaBit : texel & ~kAlphaBit;
  });
  return picture;
}

// The picture's texels with bled edges: as if it were drawn keyed (its zero texels left out) at
// each of the eight neighbouring offsets in turn, every alpha bit cleared, and the picture drawn
// keyed over that. So a drawn texel stays as it is, and a zero one takes, without its alpha bit,
// the last neighbour in that order that is drawn.
void BleedEdges(const SHAPE* picture, uint16_t* bled) {
  const int width = picture->width;
  const int height = picture->height;
  const uint8_t* texels = picture->pixels();
  const auto texel = [&](int x, int y) { return LoadPixel<2>(texels + 2 * (y * width + x)); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++bled) {
      *bled = texel(x, y);
      if (*bled != 0) continue;
      for (auto offset = std::rbegin(kNeighbours); offset != std::rend(kNeighbours); ++offset) {
        const int from_x = x - offset->x;
        const int from_y = y - offset->y;
        if (from_x < 0 || from_y < 0 || from_x >= width || from_y >= height) continue;
        if (const uint32_t neighbour = texel(from_x, from_y)) {
          *bled = neighbour & ~kAlphaBit;
          break;
        }
      }
    }
  }
}

// False without memory.
bool FillChain(uint16_t* chain, const SHAPE* shape, int width, int height, int depth, int levels,
               bool keep_alpha) {
  const ScopedDrawState scope;
  Canvas previous;
  for (; levels >= 0 && width > 0 && height > 0; --levels, width /= 2, height /= 2) {
    if (keep_alpha) {
      previous = ScaledWithAlphaBit(previous ? previous->shape : shape, width, height);
      if (!previous) return false;
      BleedEdges(previous->shape, chain);
    } else {
      const Canvas level = Scaled(shape, width, height, depth);
      if (!level) return false;
      MEM_copy(chain, level->pixels, width * height * sizeof *chain);
    }
    chain += width * height;
  }
  return true;
}

// The depth that a texture format is drawn in, or 0.
int DepthOf(int format) {
  switch (format) {
    case TEXTURE_ARGB_1555:
    case TEXTURE_RGB_555: return 15;
    case TEXTURE_RGB_565: return 16;
    case TEXTURE_ARGB_4444: return kDepth4444;
    case TEXTURE_RGB_888: return 24;
    case TEXTURE_ARGB_8888: return 32;
    default: return 0;
  }
}

}  // namespace

int TEXTURES_MipCount(int width, int height, int levels) {
  int count = width * height;
  for (int level = 0; level < levels; ++level) count += (width /= 2) * (height /= 2);
  return count;
}

int TEXTURES_NextPow2(int n) { return std::bit_ceil(static_cast<unsigned>(std::max(n, 1))); }

uint16_t* SHAPE_mipmap(SHAPE* shape, int width, int height, int depth, int levels, int alpha) {
  if (depth != 15 && depth != 16 && depth != kDepth4444) {
    ERROR_report("SHAPE_mipmap: %i shapes not supported\n", depth);
    return nullptr;
  }
  const int bytes = TEXTURES_MipCount(width, height, levels) * sizeof(uint16_t);
  MemPtr<uint16_t> chain(
      static_cast<uint16_t*>(MEM_alloc("SHAPE_mipmap", bytes, MEM_defaultflags)));
  if (!chain) return nullptr;
  MEM_clear(chain.get(), bytes);
  if (!FillChain(chain.get(), shape, width, height, depth, levels, depth == 15 && alpha)) {
    return nullptr;
  }
  return chain.release();
}

DTEX_Texture* DownloadMipMap(SHAPE* shape, int size, int levels, int format, const char* name) {
  const int depth = DepthOf(format);
  if (depth == 0) {
    ERROR_report("DownloadMipMap: unsupported texture format: %i\n", format);
    return nullptr;
  }
  const MemPtr<uint16_t> chain(
      SHAPE_mipmap(shape, size, size, depth, levels, format == TEXTURE_ARGB_1555));
  if (!chain) return nullptr;
  DTEX_Texture* texture = DTEX_create(size, size, format, PALETTE_NONE, std::max(levels, 0), name);
  DTEX_update(texture, chain.get(), nullptr);
  return texture;
}

SHAPE* TEXTURES_To4444(SHAPE* shape) {
  const ScopedDrawState scope;
  const Canvas solid = BeginCanvas(shape->width, shape->height, 32);
  if (!solid) return nullptr;
  SHAPE_drawblend(shape, 0, 0);
  TEXTURES_Unpremultiply(solid->shape);
  ChangeTexels<4>(solid->shape, [](uint32_t c) { return AlphaOf(c) ? c | kOpaqueAlpha : c; });

  const Canvas bled = BeginCanvas(shape->width, shape->height, 32);
  if (!bled) return nullptr;
  for (const Offset& offset : kDiagonals) SHAPE_draw(solid->shape, offset.x, offset.y);
  ChangeTexels<4>(bled->shape, [](uint32_t c) { return c & ~kOpaqueAlpha; });
  SHAPE_drawblend(shape, 0, 0);
  TEXTURES_Unpremultiply(bled->shape);

  SHAPE* result = SHAPE_create(shape->width, shape->height, kDepth4444, MEM_defaultflags);
  if (!result) return nullptr;
  for (int i = 0; i < shape->width * shape->height; ++i) {
    StorePixel<2>(result->pixels() + 2 * i, COLOUR_to4444(LoadPixel<4>(bled->pixels + 4 * i)));
  }
  return result;
}
