#include "game/ingame/overlay/overlay_graphics.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/base/format.h"
#include "game/base/vpath.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/render/target.h"
#include "game/render/textures/texture_table.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"

namespace {

constexpr char kFolder[] = "miscgame";
constexpr int kHeaderTitle = 58;  // where the bar's title part begins
constexpr int kDefaultHeaderHeight = 24;
constexpr int kHeadStyle = 1, kStripStyle = 6, kBodyStyle = 5;
constexpr int kWindowDepth = 15;  // its pixels are the texture's, one bit of alpha over 5-5-5
constexpr uint32_t kUntinted = 0xFFFFFFFF;
// The frame's body bar: its light bands from the top, each to the next, and the dark foot.
constexpr uint32_t kBodyGradient[] = {0xFFC7B6B4, 0xFFB9A5A0, 0xFFC9B6CC,
                                      0xFFBF9689, 0xFF9E857A, 0xFF684840};

OVERLAYGRAPHICS& G = OVERLAYGRAPHICSDATA;

SHAPEFILE* Load(const char* file) {
  return VPATH_LoadShape(SHAPE_load, kFolder, file, MEM_defaultflags);
}

void Take(SHAPEFILE** file, OverlayGraphic* graphic, const char* file_name, const char* shape) {
  *file = Load(file_name);
  if (*file) OVERLAY_MakeGraphic(SHAPE_findentry(*file, shape), graphic);
}

// The small crest of a team, by the two letters of its code, unpacked from the archive.
void* LoadCrest(const SETEAM& team, OverlayGraphic* graphic) {
  char path[260], name[8];
  VPATH_MakePath(path, kFolder, "smlogos.viv");
  const int size = FILE_sizeatomic(path);
  if (size <= 0 || team.TEAMABR2[0] == '\0') return nullptr;
  auto* archive = static_cast<uint8_t*>(FILE_loadatomic(path, MEM_defaultflags));
  if (!archive) return nullptr;
  TEXT_Format(name, "%c%c.fsh", team.TEAMABR2[0], team.TEAMABR2[1]);
  void* unpacked = nullptr;
  const std::span<const uint8_t> packed = BIG_entrydata({archive, static_cast<size_t>(size)}, name);
  const int length = packed.empty() ? 0 : FILE_unpackedsize(packed);
  if (length > 0) unpacked = MEM_alloc("UNPACKBUFFER", length, MEM_defaultflags);
  if (unpacked &&
      FILE_unpackto(packed, {static_cast<uint8_t*>(unpacked), static_cast<size_t>(length)}) <= 0) {
    MEM_free(unpacked);
    unpacked = nullptr;
  }
  MEM_free(archive);
  if (!unpacked) return nullptr;
  const SHAPEFILE* crest =
      SHAPE_parsefile({static_cast<const uint8_t*>(unpacked), static_cast<size_t>(length)});
  if (!crest) {
    // The match goes on without this crest.
    DEBUG_printf("%s in %s is damaged.\n", name, path);
    MEM_free(unpacked);
    return nullptr;
  }
  OVERLAY_MakeGraphic(SHAPE_entry(crest, 0), graphic);
  return unpacked;
}

const OverlayGraphic* LogoOf(int code) {
  switch (code) {
    case -7: return &G.product;
    case -6:
    case -5: return &G.maker;
    case -4:
    case -3: return &G.away;
    case -2:
    case -1: return &G.home;
    default: return nullptr;
  }
}

// The shape drawn into the box, its part from `from` repeated to the box's right end. Clips end
// before their right and bottom edges.
void DrawStretched(const SHAPE* shape, int x, int y, int width, int height, int from) {
  GRAPH_setclip(x, y, x + width, y + height);
  SHAPE_drawblendhot(shape, x, y);
  const int part = shape->width - from;
  for (int at = x + shape->width; part > 0 && at < x + width; at += part) {
    GRAPH_setclip(at, y, std::min(at + part, x + width), y + height);
    SHAPE_drawblendhot(shape, at - from, y);
  }
  GRAPH_resetclip();
}

// The picture at the top left of a texture of its own, the rest of it clear.
DTEX_Texture* MakeTexture(const SHAPE* shape) {
  DRAWSTATE state;
  GRAPH_savestate(&state);
  WINDOW* window =
      WINDOW_new(kOverlayGraphicSide, kOverlayGraphicSide, kWindowDepth, MEM_defaultflags);
  DTEX_Texture* texture = nullptr;
  if (window) {
    WINDOW_set(window);
    WINDOW_clear(0);
    RENDER_DrawShapeMasked(shape, 0, 0);
    texture = DTEX_create(kOverlayGraphicSide, kOverlayGraphicSide, TEXTURE_ARGB_1555, PALETTE_NONE,
                          0, "tovl");
    if (texture) {
      DTEX_update(texture, window->pixels, nullptr);
      TexTable_Add(shape, texture);
    }
  }
  GRAPH_restorestate(&state);
  if (window) WINDOW_destroy(window);
  return texture;
}

void FreeTexture(OverlayGraphic* graphic) {
  if (!graphic->texture) return;
  TexTable_Forget(graphic->shape);
  // The renderer's reset of all textures may have taken it already.
  if (graphic->generation == DTEX_generation) DTEX_destroy(graphic->texture);
  graphic->texture = nullptr;
}

}  // namespace

void OVERLAY_MakeGraphic(SHAPE* shape, OverlayGraphic* graphic) {
  *graphic = {};
  if (!shape) return;
  graphic->shape = shape;
  graphic->width = shape->width;
  graphic->height = shape->height;
  if (OverlayDrawMode == 1) return;
  graphic->texture = MakeTexture(shape);
  graphic->generation = DTEX_generation;
}

void OVERLAY_LoadGraphics() {
  OVERLAY_FreeGraphics();
  Take(&G.productfile, &G.product, "zunologo", "zu2k");
  Take(&G.makerfile, &G.maker, "vologo", "vo2k");
  Take(&G.headerfile, &G.header, "topblue", "topb");
  Take(&G.exclaimfile, &G.exclaim, "exclam", "excl");
  Take(&G.bodyfile, &G.body, "barsoft", "sbar");
  if (GAMESETUP.oneonone) {
    Take(&G.questionfile, &G.question, "ques", "ques");
    Take(&G.versusfile, &G.versus, "vs", "vs00");
  }
  if (GAMESETUP.oneonone || GAMESETUP.practice || GAMESETUP.threepoint) return;
  G.homelogofile = LoadCrest(MATCHSETUP.home_team, &G.home);
  G.awaylogofile = LoadCrest(MATCHSETUP.away_team, &G.away);
}

void OVERLAY_FreeGraphics() {
  for (OverlayGraphic* graphic : {&G.product, &G.maker, &G.header, &G.exclaim, &G.body, &G.question,
                                  &G.versus, &G.home, &G.away})
    FreeTexture(graphic);
  for (void* file : {static_cast<void*>(G.productfile), static_cast<void*>(G.makerfile),
                     static_cast<void*>(G.headerfile), static_cast<void*>(G.exclaimfile),
                     static_cast<void*>(G.bodyfile), static_cast<void*>(G.questionfile),
                     static_cast<void*>(G.versusfile), G.homelogofile, G.awaylogofile})
    if (file) MEM_free(file);
  G = {};
}

void OVERLAY_DrawGraphic(const OverlayGraphic& graphic, int x, int y) {
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(x, y, x + graphic.width, y + graphic.height);
    return;
  }
  if (!graphic.shape) return;
  if (OverlayDrawMode == 1)
    SHAPE_drawblendhot(graphic.shape, x, y);
  else if (graphic.texture)
    OVERLAY_DrawTexture(graphic.texture, x, y, kOverlayGraphicSide, kUntinted);
}

void OVERLAY_DrawGraphicAt(const OverlayGraphic& graphic, float x, float y, bool raised) {
  if (raised) y -= graphic.height / 2.0f;
  OVERLAY_DrawGraphic(graphic, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void OVERLAY_DrawLogo(int code, int x, int y) {
  if (const OverlayGraphic* logo = LogoOf(code)) OVERLAY_DrawGraphic(*logo, x, y);
}

int OVERLAY_LogoWidth(int code) {
  const OverlayGraphic* logo = LogoOf(code);
  return logo ? logo->width : 0;
}

int OVERLAY_HeaderBarHeight() { return G.header.shape ? G.header.height : kDefaultHeaderHeight; }

void OVERLAY_DrawHeaderBar(int x, int y, int width) {
  const int height = OVERLAY_HeaderBarHeight();
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(x, y, x + std::max(width, G.header.width), y + height);
    return;
  }
  if (OverlayDrawMode == 1 && G.header.shape) {
    DrawStretched(G.header.shape, x, y, width, height, kHeaderTitle);
    return;
  }
  // Straight onto the frame: the head's picture, then the title's strip over its bar.
  if (G.header.texture) {
    OVERLAY_DrawTexture(G.header.texture, x, y, kOverlayGraphicSide, kUntinted);
  } else {
    OVERLAY_DrawBox(x, y, x + kHeaderTitle, y + height, kHeadStyle, false);
  }
  OVERLAY_DrawHeaderStrip(x + kHeaderTitle, y, x + width, y + height);
}

void OVERLAY_DrawHeaderStrip(int left, int top, int right, int bottom) {
  const OverlayStyle& style = kOverlayStyleColours[kStripStyle];
  const int third = (bottom - top) / 3;
  const int edges[] = {top, top + third, top + 2 * third, bottom};
  for (int band = 0; band < 3; ++band)
    OVERLAY_DrawGradient(left, edges[band], right, edges[band + 1],
                         OVERLAY_MixColour(style.fill, style.dark, band, 3),
                         OVERLAY_MixColour(style.fill, style.dark, band + 1, 3));
}

void OVERLAY_DrawBodyBar(int left, int right, int y, int height) {
  if (OVERLAYMEASURING.measuring) {
    OVERLAY_Widen(left, y, right, y + height);
    return;
  }
  if (OverlayDrawMode == 1 && G.body.shape) {
    DrawStretched(G.body.shape, left, y, right - left, height, 0);
    return;
  }
  if (OverlayDrawMode == 1) {
    OVERLAY_DrawBox(left, y, right, y + height, kBodyStyle, false);
    return;
  }
  OVERLAY_DrawBodyGradient(left, right, y, height);
}

void OVERLAY_DrawBodyGradient(int left, int right, int y, int height) {
  // Three light bands split at a third and two thirds of the height, and a dark foot.
  const int foot = y + height - 1, third = (height - 1) / 3;
  const int edges[] = {y, y + third, y + 2 * third, foot, y + height};
  for (int band = 0; band < 4; ++band)
    OVERLAY_DrawGradient(left, edges[band], right, edges[band + 1],
                         kBodyGradient[band + (band > 2)], kBodyGradient[band + 1 + (band > 2)]);
}
