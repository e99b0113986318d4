#include "game/render/textures/texture_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/render/model/model.h"
#include "game/render/renderer.h"
#include "game/state/game_setup.h"
#include "game/state/switches.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"
#include "vaun/texture/texture_format.h"

namespace {

constexpr int kTableSize = 200;
constexpr int kDepth4444 = 4444;
constexpr uint16_t kOpaqueBit = 0x8000;
// From this level on, textures have mip levels.
constexpr int kMipMappedLevel = 2;
constexpr int kMipLevels = 3;

struct TableEntry {
  const SHAPE* shape;
  DTEX_Texture* texture;
};

struct Table {
  std::array<TableEntry, kTableSize> entries{};
  uint32_t generation = 0;
};
Table g_table;

// The entries in use, after emptying the table if every texture has gone since it was filled.
std::span<TableEntry> Used() {
  if (g_table.generation != DTEX_generation) {
    g_table.entries = {};
    g_table.generation = DTEX_generation;
  }
  const auto end = std::find_if(g_table.entries.begin(), g_table.entries.end(),
                                [](const TableEntry& entry) { return !entry.shape; });
  return {g_table.entries.begin(), end};
}

TableEntry* Lookup(const SHAPE* shape) {
  for (TableEntry& entry : Used())
    if (entry.shape == shape) return &entry;
  return nullptr;
}

bool NameIs(const char* name, const char* other) { return strncasecmp(name, other, 4) == 0; }
char Letter(const char* name) { return static_cast<char>(std::tolower(name[0])); }

int SideOf(const SHAPE* shape) {
  return TEXTURES_NextPow2(std::max<int>(shape->width, shape->height));
}

// A 16-bit texture of the shape's chain; `opaque` sets the alpha bit of every texel.
DTEX_Texture* FromChain(SHAPE* shape, int depth, int format, int levels, bool keep, bool opaque,
                        const char* name) {
  const int side = SideOf(shape);
  MemPtr<uint16_t> chain(SHAPE_mipmap(shape, side, side, depth, levels, keep));
  if (!chain) return nullptr;
  if (opaque) {
    const int texels = TEXTURES_MipCount(side, side, levels);
    for (int i = 0; i < texels; ++i) chain.get()[i] |= kOpaqueBit;
  }
  DTEX_Texture* texture = DTEX_create(side, side, format, PALETTE_NONE, levels, name);
  if (texture) DTEX_update(texture, chain.get(), nullptr);
  return texture;
}

DTEX_Texture* Path1555(SHAPE* shape, bool keep, const char* name) {
  const int levels = g_TextureLevel >= kMipMappedLevel ? kMipLevels : 0;
  return FromChain(shape, 15, TEXTURE_ARGB_1555, levels, keep, !keep, name);
}

DTEX_Texture* PathOpaque(SHAPE* shape, const char* name) {
  const bool front_end = RENDER_IsFrontEnd();
  if (!front_end && !NameIs(name, "abbd")) return Path1555(shape, false, name);
  const bool mipmapped = g_TextureLevel > 1 || (front_end && !g_bSoftDriver);
  return FromChain(shape, 16, TEXTURE_RGB_565, mipmapped ? kMipLevels : 0, false, false, name);
}

DTEX_Texture* Path4444(SHAPE* shape, const char* name) {
  MemPtr<SHAPE> bled(TEXTURES_To4444(shape));
  if (!bled) return nullptr;
  return FromChain(bled.get(), kDepth4444, TEXTURE_ARGB_4444, 0, false, false, name);
}

// Software driver: an 8-bit picture keeps its palette, with 255 its only transparent index.
DTEX_Texture* PathPalette(SHAPE* shape, const char* name) {
  const SHAPE* palette = SHAPE_clut(shape);
  const bool square = shape->width == shape->height && shape->width == SideOf(shape);
  if (SHAPE_bpp(shape) != 8 || !palette || NameIs(name, "oben") || !square)
    return PathOpaque(shape, name);
  uint32_t colours[256] = {};
  std::memcpy(colours, palette->pixels(), std::min<int>(palette->width, 256) * 4);
  TEXTURES_FixTransparentIndex(shape, colours);
  DTEX_Texture* texture =
      DTEX_create(shape->width, shape->width, TEXTURE_INDEX_8, PALETTE_ARGB_8888, 0, name);
  if (texture) DTEX_update(texture, shape->pixels(), colours);
  return texture;
}

DTEX_Texture* MakeByName(SHAPE* shape, const char* name) {
  if (NameIs(name, "shot") || NameIs(name, "abbd")) return PathOpaque(shape, name);
  switch (Letter(name)) {
    case 'a': return Path4444(shape, name);
    case 'l': return PathOpaque(shape, name);
    case 't': return g_bSoftDriver ? PathPalette(shape, name) : Path1555(shape, true, name);
    default: return g_bSoftDriver ? PathPalette(shape, name) : PathOpaque(shape, name);
  }
}

}  // namespace

void TexTable_Add(const SHAPE* shape, DTEX_Texture* texture) {
  const std::span<TableEntry> used = Used();
  if (used.size() < g_table.entries.size()) g_table.entries[used.size()] = {shape, texture};
}

void TexTable_Set(const SHAPE* shape, DTEX_Texture* texture) {
  if (TableEntry* entry = Lookup(shape)) {
    entry->texture = texture;
  } else {
    TexTable_Add(shape, texture);
  }
}

void TexTable_Replace(const SHAPE* old, const SHAPE* shape, DTEX_Texture* texture) {
  if (TableEntry* entry = Lookup(old)) {
    entry->texture = texture;
  } else {
    TexTable_Add(shape, texture);
  }
}

DTEX_Texture* TexTable_Find(const SHAPE* shape) {
  const TableEntry* entry = Lookup(shape);
  return entry ? entry->texture : nullptr;
}

void TexTable_Forget(const SHAPE* shape) {
  const std::span<TableEntry> used = Used();
  const auto end = std::remove_if(
      used.begin(), used.end(), [shape](const TableEntry& entry) { return entry.shape == shape; });
  std::fill(end, used.end(), TableEntry{});
}

int TexTable_Count() { return static_cast<int>(Used().size()); }

DTEX_Texture* TEXTURES_Create(SHAPE* shape, const char* name) {
  DTEX_Texture* texture = MakeByName(shape, name);
  if (texture) TexTable_Add(shape, texture);
  return texture;
}

namespace {

// At the lowest levels some large pictures are drawn smaller first; the copies last one call.
struct Reduction {
  const char* name;
  int side;
  int depth;
  bool playground;  // only on the outdoor court
  int highestlevel;
  uint32_t ground;  // what shows where the picture is transparent
};
constexpr Reduction kReductions[] = {
    {"tbna", 64, 16, false, 0, 0},          {"tpba", 128, 15, false, 0, 0},
    {"tpbb", 128, 15, false, 0, 0},         {"oben", 128, 15, false, 0, 0},
    {"oall", 128, 15, true, 0, 0xFF000000}, {"obrk", 128, 15, true, 0, 0xFF000000},
    {"ogrb", 128, 15, true, 1, 0xFF000000}, {"owal", 128, 15, true, 1, 0xFF000000},
};

class ReducedCopies {
 public:
  ReducedCopies() = default;
  ReducedCopies(const ReducedCopies&) = delete;
  ReducedCopies& operator=(const ReducedCopies&) = delete;
  ~ReducedCopies() {
    for (Copy& copy : copies_) {
      TexTable_Forget(copy.window->shape);
      WINDOW_destroy(copy.window);
    }
  }

  // The copy of the shape for that name, made once; the shape itself when none is wanted.
  SHAPE* For(SHAPE* shape, const char* name) {
    const Reduction* reduction = Find(name);
    if (!reduction) return shape;
    for (const Copy& copy : copies_)
      if (copy.reduction == reduction) return copy.window->shape;
    WINDOW* window =
        WINDOW_new(reduction->side, reduction->side, reduction->depth, MEM_defaultflags);
    if (!window) return shape;
    DRAWSTATE saved;
    GRAPH_savestate(&saved);
    WINDOW_set(window);
    WINDOW_clear(reduction->ground);
    SHAPE_drawscaled(shape, 0, 0, reduction->side, reduction->side);
    GRAPH_restorestate(&saved);
    copies_.push_back({reduction, window});
    return window->shape;
  }

 private:
  struct Copy {
    const Reduction* reduction;
    WINDOW* window;
  };

  static const Reduction* Find(const char* name) {
    for (const Reduction& reduction : kReductions) {
      if (!NameIs(name, reduction.name) || g_TextureLevel > reduction.highestlevel) continue;
      if (reduction.playground && !GAMESETUP.courtflag) continue;
      return &reduction;
    }
    return nullptr;
  }

  std::vector<Copy> copies_;
};

}  // namespace

void TEXTURES_AssignModel(MODEL* model, const SHAPEFILE* primary, const SHAPEFILE* secondary) {
  ReducedCopies reduced;
  for (MODELPIECE& piece : model->pieces) {
    for (MODELPART& part : piece.parts) {
      if (!part.tag[0]) continue;
      if (!g_bSoftDriver && NameIs(part.tag, "oftb")) part.tag[3] = 'a';
      char name[5] = {};
      std::memcpy(name, part.tag, 4);
      SHAPE* shape = TEXTURES_FindShape(name, const_cast<SHAPEFILE*>(primary),
                                        const_cast<SHAPEFILE*>(secondary));
      if (shape) shape = reduced.For(shape, name);
      if (NameIs(part.tag, "tbna")) part.tag[0] = 'o';
      std::memcpy(name, part.tag, 4);
      if (!shape) {
        part.texture = nullptr;
      } else if (DTEX_Texture* known = TexTable_Find(shape)) {
        part.texture = known;
      } else {
        part.texture = TEXTURES_Create(shape, name);
      }
    }
  }
}

namespace {

// The indicators' tints with the software driver: red, blue, green, purple and grey.
constexpr uint32_t kIndicatorTints[5] = {0xE30000, 0x1737D8, 0x108D00, 0x931ABE, 0xC0C0C0};
constexpr int kShadowAlpha = 96;
// The card kind that the settings call unknown.
constexpr uint32_t kUnknownCard = 0x80000000;

int g_textureStage;

SHAPE* Find(const SHAPEFILE* file, const char* name) {
  return file ? SHAPE_findentry(file, name) : nullptr;
}

void MakeIndicator(SHAPE* shape, DTEX_Texture** out) {
  if (!g_bSoftDriver) {
    out[0] = Path4444(shape, "pind");
    return;
  }
  MemPtr<uint32_t> saved(TEXTURES_SavePalette(shape));
  for (int tint = 0; tint < 5; ++tint) {
    TEXTURES_TintPalette(shape, kIndicatorTints[tint]);
    out[tint] = Path1555(shape, true, "pind");
    TEXTURES_RestorePalette(shape, saved.get());
  }
}

}  // namespace

void TEXTURES_MakeIndicators(const SHAPEFILE* common) {
  INDICATORTEXTURES& made = g_indicatorTextures;
  made = {};
  for (int i = 0; i < 4; ++i) {
    char name[5];
    std::snprintf(name, sizeof name, "ind%d", i + 1);
    if (SHAPE* shape = Find(common, name)) MakeIndicator(shape, made.indicators[i]);
  }
  const bool known_card = static_cast<uint32_t>(g_switches.cardkind) != kUnknownCard;
  struct Shadow {
    const char* shape;
    const char* name;
    DTEX_Texture** texture;
  };
  for (const Shadow& shadow :
       {Shadow{"3psh", "pshd", &made.playershadow}, Shadow{"3bsh", "bshd", &made.ballshadow}}) {
    SHAPE* shape = Find(common, shadow.shape);
    if (!shape) continue;
    if (known_card) TEXTURES_ScalePaletteAlpha(shape, kShadowAlpha);
    *shadow.texture = Path4444(shape, shadow.name);
  }
  if (g_bSoftDriver) {
    if (SHAPE* shape = Find(common, "achs")) made.achs = PathPalette(shape, "achs");
    if (SHAPE* shape = Find(common, "tbrs")) made.tbrs = PathPalette(shape, "tbrs");
  }
  if (g_switches.cardkind == kCardRiva128 && !GAMESETUP.courtflag)
    if (SHAPE* shape = Find(common, "amsh")) made.amsr = Path1555(shape, true, "amsr");
}

int TEXTURES_BytesPerPixel(const SHAPE* shape) {
  int requested;
  switch (shape->type & ~kShapePacked) {
    case kShape8Bit:
    case kShape4Bit: requested = TEXTURE_INDEX_8; break;
    case kShape565: requested = TEXTURE_RGB_565; break;
    case kShape1555: requested = TEXTURE_ARGB_1555; break;
    case kShape4444: requested = TEXTURE_ARGB_4444; break;
    case kShape24Bit: requested = TEXTURE_RGB_888; break;
    default: requested = TEXTURE_ARGB_8888;
  }
  switch (DTEX_bestformat(requested)) {
    case TEXTURE_INDEX_8: return 1;
    case TEXTURE_RGB_888: return 3;
    case TEXTURE_ARGB_8888: return 4;
    case TEXTURE_ARGB_1555:
    case TEXTURE_RGB_565:
    case TEXTURE_ARGB_4444:
    case TEXTURE_RGB_555: return 2;
    default: ASSERT_fail(__FILE__, __LINE__, "bp"); return 0;
  }
}

void RENDER_SetTextureStage(int stage) { g_textureStage = stage == 1 ? 1 : 0; }
int RENDER_TextureStage() { return g_textureStage; }

namespace {

constexpr int kPackedSide = 128;
constexpr int kPackedPiece = 64;
constexpr int kQuarters = 4;
// An arena with this many 128-wide pictures has no room left for more packed ones.
constexpr int kMostWidePictures = 7;

struct Quarter {
  SHAPE* shape;
  char name[5];
};

// The picture that four small ones share, and what waits for it to be full.
class Packer {
 public:
  Packer() = default;
  ~Packer() { WINDOW_destroy(window_); }

  bool Full() const { return count_ == kQuarters; }
  int count() const { return count_; }
  const Quarter& quarter(int i) const { return quarters_[i]; }

  void Add(SHAPE* shape, const char* name) {
    if (!window_) window_ = WINDOW_new(kPackedSide, kPackedSide, 15, MEM_defaultflags);
    if (!window_) return;
    DRAWSTATE saved;
    GRAPH_savestate(&saved);
    WINDOW_set(window_);
    if (count_ == 0) WINDOW_clear(0);
    const int x = count_ % 2 * kPackedPiece, y = count_ / 2 * kPackedPiece;
    // Keyed pictures keep their holes; the others lie on black.
    if (Letter(name) != 't') WINDOW_fillrect(x, y, kPackedPiece, kPackedPiece, 0xFF000000);
    SHAPE_draw(shape, x, y);
    GRAPH_restorestate(&saved);
    quarters_[count_].shape = shape;
    std::memcpy(quarters_[count_].name, name, 5);
    ++count_;
  }

  DTEX_Texture* Finish() {
    DTEX_Texture* texture = window_ ? Path1555(window_->shape, true, "quadded") : nullptr;
    count_ = 0;
    return texture;
  }

 private:
  WINDOW* window_ = nullptr;
  Quarter quarters_[kQuarters] = {};
  int count_ = 0;
};

int WidePictures(const SHAPEFILE* file) {
  int count = 0;
  for (int i = 0; file && i < SHAPE_count(file); ++i)
    if (const SHAPE* shape = SHAPE_entry(file, i); shape && shape->width == kPackedSide) ++count;
  return count;
}

// Moves every part of that name onto its quarter, touching each vertex once.
void MapIntoQuarter(MODEL* model, const char* name, int quarter, DTEX_Texture* texture) {
  const float x = static_cast<float>(quarter % 2 * kPackedPiece);
  const float y = static_cast<float>(quarter / 2 * kPackedPiece);
  for (MODELPIECE& piece : model->pieces) {
    std::vector<bool> moved(piece.vertices.size());
    for (MODELPART& part : piece.parts) {
      if (!NameIs(part.tag, name)) continue;
      part.texture = texture;
      for (const std::vector<int32_t>* list : {&part.triangles, &part.quads}) {
        for (int32_t index : *list) {
          for (int set = 0; set < piece.vertexsets; ++set) {
            const size_t at = static_cast<size_t>(set * piece.VertexTotal() + index);
            if (moved[at]) continue;
            moved[at] = true;
            BRAXELVERTEX& vertex = piece.vertices[at];
            vertex.u = (kPackedPiece * vertex.u + x) / kPackedSide;
            vertex.v = (kPackedPiece * vertex.v + y) / kPackedSide;
          }
        }
      }
    }
  }
}

bool Packs(const SHAPE* shape, const char* name, int wide) {
  return shape->width == kPackedPiece && Letter(name) != 'a' && !NameIs(name, "tbrs") &&
         (wide < kMostWidePictures || GAMESETUP.courtflag);
}

}  // namespace

void TEXTURES_AssignModelPacked(MODEL* model, const SHAPEFILE* primary,
                                const SHAPEFILE* secondary) {
  if (g_bSoftDriver) return TEXTURES_AssignModel(model, primary, secondary);
  int wide = WidePictures(primary);
  Packer packer;
  for (MODELPIECE& piece : model->pieces) {
    for (MODELPART& part : piece.parts) {
      if (!part.tag[0]) continue;
      char name[5] = {};
      std::memcpy(name, part.tag, 4);
      SHAPE* shape = TEXTURES_FindShape(name, const_cast<SHAPEFILE*>(primary),
                                        const_cast<SHAPEFILE*>(secondary));
      if (!shape) {
        part.texture = nullptr;
      } else if (Lookup(shape)) {
        part.texture = TexTable_Find(shape);
      } else if (Packs(shape, name, wide)) {
        // A placeholder keeps the shape from being packed twice while its picture fills.
        TexTable_Add(shape, nullptr);
        packer.Add(shape, name);
        if (packer.Full()) {
          ++wide;
          DTEX_Texture* texture = packer.Finish();
          for (int q = 0; q < kQuarters; ++q) {
            MapIntoQuarter(model, packer.quarter(q).name, q, texture);
            TexTable_Set(packer.quarter(q).shape, texture);
          }
        }
      } else {
        part.texture = TEXTURES_Create(shape, name);
      }
    }
  }
  // A picture left unfilled: its parts get textures of their own.
  for (int q = 0; q < packer.count(); ++q) {
    const Quarter& waiting = packer.quarter(q);
    TexTable_Forget(waiting.shape);
    DTEX_Texture* texture = TEXTURES_Create(waiting.shape, waiting.name);
    for (MODELPIECE& piece : model->pieces)
      for (MODELPART& part : piece.parts)
        if (NameIs(part.tag, waiting.name)) part.texture = texture;
  }
}
