#include "game/ingame/overlay/overlay_clocks.h"

#include <algorithm>

#include "game/base/format.h"
#include "game/base/vpath.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_scorebar.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kTicksPerMinute = 3600;
constexpr int kShotClockShown = 600;  // ten seconds
constexpr int kRight = 630, kBottom = 460;
constexpr int kPoint = 10, kColon = 11;
constexpr char kDigitNames[] = "0000000100020003000400050006000700080009....::::";

OVERLAYCLOCKS& G = OVERLAYCLOCKGRAPHICS;

SHAPEFILE* Load(const char* file) {
  return VPATH_LoadShape(SHAPE_load, "anims", file, MEM_defaultflags);
}

int DigitHeight() { return G.digits[0] ? G.digits[0]->height : 0; }

// A "1" stands three pixels further right; a blank draws nothing.
void DrawDigit(char c, int x, int y) {
  if (c < '0' || c > '9' || !G.digits[c - '0']) return;
  SHAPE_drawhot(G.digits[c - '0'], c == '1' ? x + 3 : x, y);
}

void DrawMark(int which, int x, int y) {
  if (G.digits[which]) SHAPE_drawhot(G.digits[which], x, y);
}

// The window of a clock row at its face's size, made once; the cache reset.
bool MakeWindow(Overlay* m, const SHAPE* face) {
  if (m->window) return true;
  m->window = WINDOW_new(face->width, face->height, OVERLAYSTATUS.windowdepth, MEM_defaultflags);
  if (!m->window) return false;
  m->originx = m->originy = 0;
  m->right = face->width;
  m->bottom = face->height;
  m->values[0] = -1;
  return true;
}

bool IsPalette(int type) { return (type & 0xF0) == 0x20; }

// A palette of the shape, its own or attached; null for none.
SHAPE* PaletteOf(SHAPE* shape) {
  if (IsPalette(shape->type)) return shape;
  for (SHAPE* record = SHAPE_next(shape); record; record = SHAPE_next(record))
    if (IsPalette(record->type)) return record;
  return nullptr;
}

void KeepEntries(const SHAPE* palette) {
  const int entries = std::clamp<int>(palette->width, 0, 256);
  const uint8_t* bytes = palette->pixels();
  for (int i = 0; i < entries; ++i) {
    if (palette->type == kClutArgb) {
      const uint8_t* e = bytes + 4 * i;
      const uint8_t alpha = static_cast<int8_t>(e[3]) >= 0 ? 16 : 0;
      G.palette[i] = e[0] | e[1] << 8 | e[2] << 16 | static_cast<uint32_t>(alpha) << 24;
    } else {
      const uint8_t* e = bytes + 3 * i;
      G.palette[i] = e[2] | e[1] << 8 | e[0] << 16;
    }
  }
}

}  // namespace

void OVERLAY_ConvertDigitPalette(SHAPEFILE* file) {
  std::fill(std::begin(G.palette), std::end(G.palette), 0);
  SHAPE* palette = nullptr;
  for (int i = 0; i < SHAPE_count(file) && !palette; ++i) palette = PaletteOf(SHAPE_entry(file, i));
  if (!palette ||
      (palette->type != kClutVga && palette->type != kClutRgb && palette->type != kClutArgb))
    return;
  if (palette->type == kClutVga) {
    uint8_t* bytes = palette->pixels();
    for (int i = 0; i < 3 * std::clamp<int>(palette->width, 0, 256); ++i)
      bytes[i] = static_cast<uint8_t>(bytes[i] << 2);
    palette->type = kClutRgb;
  }
  KeepEntries(palette);
  constexpr ptrdiff_t kFarthest = (1 << 24) - 1;
  for (int i = 0; i < SHAPE_count(file); ++i) {
    SHAPE* shape = SHAPE_entry(file, i);
    const ptrdiff_t offset =
        reinterpret_cast<uint8_t*>(palette) - reinterpret_cast<uint8_t*>(shape);
    if (IsPalette(shape->type) || (shape->type & kShapePacked) || shape->next != 0 || offset <= 0 ||
        offset > kFarthest)
      continue;
    shape->next = static_cast<uint32_t>(offset);
  }
}

void OVERLAY_LoadClocks() {
  OVERLAY_FreeClocks();
  G.shotfile = Load("shotclk00");
  G.clockfile = Load("gameclk00");
  G.digitfile = Load("digi00");
  if (G.shotfile) G.shot = SHAPE_findentry(G.shotfile, "shot");
  if (G.clockfile) G.clock = SHAPE_findentry(G.clockfile, "clok");
  if (G.digitfile) {
    OVERLAY_ConvertDigitPalette(G.digitfile);
    SHAPE_findmany(G.digitfile, kDigitNames, G.digits);
  }
}

void OVERLAY_FreeClocks() {
  for (SHAPEFILE* file : {G.shotfile, G.clockfile, G.digitfile})
    if (file) MEM_free(file);
  G = {};
}

void OVERLAY_DrawClockText(int x, int y, int face_height) {
  char text[16];
  OVERLAY_FormatClock(text);
  const int c = y + ((face_height - DigitHeight()) >> 1);
  if (text[2] == ':') {
    DrawDigit(text[0], x + 4, c);
    DrawDigit(text[1], x + 21, c);
    DrawMark(kColon, x + 35, c + 3);
    DrawDigit(text[3], x + 44, c);
    DrawDigit(text[4], x + 59, c);
  } else {
    DrawDigit(text[0], x + 21, c);
    DrawDigit(text[1], x + 38, c);
    DrawMark(kPoint, x + 53, c + 13);
    DrawDigit(text[3], x + 59, c);
  }
}

void OVERLAY_InitGameClock(Overlay* m) {
  if (!G.clock) return;
  m->x = kRight - G.clock->width;
  m->y = kBottom - G.clock->height;
}

void OVERLAY_DrawGameClock(Overlay* m) {
  m->visible = !GAMESETUP.oneonone && MATCHGLOBALS.gameclock < kTicksPerMinute;
  if (!m->visible || !G.clock || OVERLAYMEASURING.measuring || !MakeWindow(m, G.clock)) return;
  if (m->values[0] == MATCHGLOBALS.gameclock) return;
  WINDOW_set(m->window);
  SHAPE_draw(G.clock, 0, 0);
  OVERLAY_DrawClockText(0, 0, G.clock->height);
  m->values[0] = MATCHGLOBALS.gameclock;
}

void OVERLAY_DrawShotClock(Overlay* m) {
  const int shot = MATCHGLOBALS.shotclock;
  m->visible = GAMESETUP.shotclock && shot >= 0 && shot <= kShotClockShown &&
               MATCHGLOBALS.situation == kSituationNone && shot < MATCHGLOBALS.gameclock;
  if (!m->visible || !G.shot || OVERLAYMEASURING.measuring) return;
  if (!m->window) {
    if (!MakeWindow(m, G.shot)) return;
    m->x = kRight - G.shot->width;
  }
  if (m->values[0] == MATCHGLOBALS.gameclock) return;
  WINDOW_set(m->window);
  SHAPE_draw(G.shot, 0, 0);
  char text[8];
  TEXT_Format(text, "%2d", (shot + 59) / 60);
  const int c = (G.shot->height - DigitHeight()) >> 1;
  DrawDigit(text[0], 4, c);
  DrawDigit(text[1], 21, c);
  m->values[0] = MATCHGLOBALS.gameclock;
}

void OVERLAY_InitShootoutClock(Overlay* m) {
  m->x = m->id == 6 && G.clock ? 636 - G.clock->width : 4;
  m->y = 10;
}

void OVERLAY_DrawShootoutClock(Overlay* m) {
  m->visible = 1;
  if (MATCHGLOBALS.gameclock >= kTicksPerMinute || !G.clock || OVERLAYMEASURING.measuring ||
      !MakeWindow(m, G.clock))
    return;
  WINDOW_set(m->window);
  SHAPE_draw(G.clock, 0, 0);
  OVERLAY_DrawClockText(0, 0, G.clock->height);
}
