#include "game/ingame/overlay/overlay_graphics.h"

#include <algorithm>
#include <cstring>

#include "game/base/format.h"
#include "game/base/vpath.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/archives/big_archive.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/file/packing/pack.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr char kFolder[] = "miscgame";
constexpr int kHeaderTitle = 58;  // where the bar's title part begins
constexpr int kDefaultHeaderHeight = 24;
constexpr int kHeadStyle = 1, kStripStyle = 6, kBodyStyle = 5;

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
  if (unpacked) OVERLAY_MakeGraphic(SHAPE_entry(static_cast<SHAPEFILE*>(unpacked), 0), graphic);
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

}  // namespace

void OVERLAY_MakeGraphic(SHAPE* shape, OverlayGraphic* graphic) {
  *graphic = {};
  if (!shape) return;
  graphic->shape = shape;
  graphic->width = shape->width;
  graphic->height = shape->height;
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
  // The frame's quads have no picture of their own: the overlay draws its pictures into windows.
  if (graphic.shape && OverlayDrawMode == 1) SHAPE_drawblendhot(graphic.shape, x, y);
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
  // Straight onto the frame: the head's box, then the title's strip.
  OVERLAY_DrawBox(x, y, x + kHeaderTitle, y + height, kHeadStyle, false);
  OVERLAY_DrawBox(x + kHeaderTitle, y, x + width, y + height, kStripStyle, true);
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
  OVERLAY_DrawBox(left, y, right, y + height, kBodyStyle, false);
}
