#include "game/render/startup/bench_texture.h"

#include <strings.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "game/base/vpath.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/resources.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kSide = 256;
constexpr int kMipTextureDetail = 2;
constexpr int kMipLevels = 3;
constexpr uint16_t kOpaqueBit = 0x8000;

// Where a side's kit goes in the 256 x 256 picture: the jersey to the left, the shorts to the
// right, the crest on the jersey's chest.
struct Box {
  int x, y, width, height;
};
struct KitPlaces {
  Box jersey, shorts, crest;
};
constexpr KitPlaces kPlaces[2] = {
    {{0, 0, 127, 71}, {127, 0, 129, 48}, {49, 25, 30, 23}},
    {{0, 71, 127, 71}, {127, 48, 129, 48}, {49, 96, 30, 23}},
};

void DrawInto(const SHAPEFILE* file, const char* name, const Box& box) {
  const SHAPE* shape = file ? SHAPE_findentry(file, name) : nullptr;
  if (shape) SHAPE_drawscaled(shape, box.x, box.y, box.width, box.height);
}

void PaintSide(const BENCHSIDE& side, const KitPlaces& places, const SHAPEFILE* shading) {
  DrawInto(side.uniform, "jers", places.jersey);
  DrawInto(side.uniform, "shor", places.shorts);
  if (!side.crested) return;
  DrawInto(side.logo, "logo", places.crest);
  DrawInto(shading, "shas", places.shorts);
  DrawInto(shading, "shaj", places.jersey);
}

// A texture of the 1-5-5-5 format draws every texel.
void MakeOpaque(uint16_t* texels, int count, int format) {
  if (format != TEXTURE_ARGB_1555) return;
  for (int i = 0; i < count; ++i) texels[i] |= kOpaqueBit;
}

// The window depth of a 16-bit texture format.
int DepthOf(int format) { return format == TEXTURE_RGB_565 ? 16 : 15; }

// The picture into the texture, stretched to its size: in place, in the format that the texture
// keeps, or as a chain of mip levels in the format that it was made for.
void WriteBack(DTEX_Texture* texture, const DTEX_LockInfo& info, SHAPE* picture) {
  const int side = info.shape->width;
  if (g_TextureLevel >= kMipTextureDetail) {
    const int format = info.requestedformat;
    MemPtr<uint16_t> chain(SHAPE_mipmap(picture, side, side, DepthOf(format), kMipLevels, 0));
    if (!chain) return;
    MakeOpaque(chain.get(), TEXTURES_MipCount(side, side, kMipLevels), format);
    DTEX_update(texture, chain.get(), nullptr);
    return;
  }
  WINDOW* window = WINDOW_fromshape(info.shape, MEM_defaultflags);
  if (!window) return;
  WINDOW_set(window);
  SHAPE_drawscaledclut(picture, 0, 0, side, side);
  WINDOW_destroy(window);
  MakeOpaque(static_cast<uint16_t*>(info.pixels), side * side, info.format);
}

// A side code of a "Y" and a digit names a crest of its own in the team archive.
bool HasOwnCrest(const std::string& code) {
  return code.size() >= 2 && std::toupper(static_cast<unsigned char>(code[0])) == 'Y' &&
         std::isdigit(static_cast<unsigned char>(code[1]));
}

MemPtr<uint8_t> LoadCrest(const std::string& code) {
  if (!HasOwnCrest(code) || !RENDINIT_IsPlainFileName(code)) return nullptr;
  char archive[kPathSize];
  VPATH_MakePath(archive, "teamdata", "teamdata.viv");
  const std::string path = std::string(archive) + "|" + code + "logo.fsh";
  return MemPtr<uint8_t>(static_cast<uint8_t*>(FILE_loadandunpack(path.c_str(), 0)));
}

const SHAPEFILE* Shapes(const void* block) {
  return block ? SHAPE_parsefile({static_cast<const uint8_t*>(block),
                                  static_cast<size_t>(MEM_blocksize(const_cast<void*>(block)))})
               : nullptr;
}

}  // namespace

void RENDINIT_PaintBench(DTEX_Texture* texture, const BENCHSIDE (&sides)[2],
                         const SHAPEFILE* shading) {
  DTEX_LockInfo info;
  if (!texture || !DTEX_lock(texture, &info)) return;
  DRAWSTATE state;
  GRAPH_savestate(&state);
  if (WINDOW* picture =
          WINDOW_newquiet(kSide, kSide, DepthOf(info.requestedformat), MEM_defaultflags)) {
    WINDOW_set(picture);
    WINDOW_clear(0);
    SHAPE_drawscaledclut(info.shape, 0, 0, kSide, kSide);
    for (int side = 0; side < 2; ++side) PaintSide(sides[side], kPlaces[side], shading);
    WriteBack(texture, info, picture->shape);
    WINDOW_destroy(picture);
  }
  GRAPH_restorestate(&state);
  DTEX_unlock(texture);
}

void RENDINIT_BuildBenchTexture() {
  DTEX_Texture* texture = MODEL_FindPartTexture(g_arena.stands, "oben");
  if (!texture) return;
  BENCHSIDE sides[2];
  MemPtr<uint8_t> crests[2];
  for (int side = 0; side < 2; ++side) {
    const std::string& code = RENDINIT_SideCode(side);
    crests[side] = LoadCrest(code);
    sides[side] = {
        .uniform = Shapes(RENDINIT_SideBlock(side == 0 ? kSideHomeUniform : kSideAwayUniform)),
        .logo = Shapes(crests[side].get()),
        .crested = strcasecmp(code.c_str(), "XX") == 0 || HasOwnCrest(code),
    };
  }
  RENDINIT_PaintBench(texture, sides, Shapes(RENDINIT_Block(kSlotPlayerBuild)));
}
