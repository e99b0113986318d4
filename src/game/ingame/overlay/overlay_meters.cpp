#include "game/ingame/overlay/overlay_meters.h"

#include <algorithm>

#include "game/base/format.h"
#include "game/base/text_align.h"
#include "game/base/vpath.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kFirstMeter = 7;
constexpr int kRight = 638, kLeft = 2, kBottom = 460;
constexpr int kFirstBar = 206, kBarStep = 7;  // the lowest point's bar, and each one above it
constexpr int kBarLeft = 8;
constexpr int kTotalAt = 225;  // the baseline's top of the total, centred under the bars
constexpr int kMeterDepth = 32;
// The shooters' team crests under their meters: the shoot-out fills none of its slots, so a slot
// has the meter's width and no height.
constexpr int kSlotHeight = 0;

OVERLAYMETERS& G = OVERLAYMETERGRAPHICS;

int Width() { return G.meter ? G.meter->width : 0; }
int Height() { return G.meter ? G.meter->height + kSlotHeight + 2 : 0; }

}  // namespace

void OVERLAY_LoadMeters() {
  OVERLAY_FreeMeters();
  G.file = VPATH_LoadShape(SHAPE_load, "miscgame", "3point00", MEM_defaultflags);
  if (!G.file) return;
  G.meter = SHAPE_findentry(G.file, "metr");
  G.bar = SHAPE_findentry(G.file, "tbar");
}

void OVERLAY_FreeMeters() {
  if (G.file) MEM_free(G.file);
  G = {};
}

int OVERLAY_ShooterTotal(int id) {
  const bool two = GAMESETUP.threepoint == 2;
  const int record = (id == kFirstMeter) == two ? 1 : 0;
  const SHOOTOUTREC& shooter = MATCHGLOBALS.shootout[record];
  int total = 0;
  for (const int16_t rack : shooter.score) total += rack;
  return total;
}

void OVERLAY_InitScoreMeter(Overlay* m) {
  if (m->window) WINDOW_destroy(m->window);
  m->window = nullptr;
  m->x = m->id == kFirstMeter ? kRight - Width() : kLeft;
  m->y = kBottom - (G.meter ? G.meter->height : 0) - kSlotHeight;
  m->values[0] = -1;  // the total last drawn
}

void OVERLAY_DrawScoreMeter(Overlay* m) {
  m->visible = 1;
  if (!G.meter || OVERLAYMEASURING.measuring) return;
  const int total = OVERLAY_ShooterTotal(m->id);
  if (!m->window) {
    m->window = WINDOW_new(Width(), Height(), kMeterDepth, MEM_defaultflags);
    if (!m->window) return;
    m->originx = m->originy = 0;
    m->right = Width();
    m->bottom = Height();
    m->values[0] = -1;
  }
  if (OverlayDrawMode == 1 && m->values[0] == total) return;
  TEXT_Format(m->text, "%d", total);
  WINDOW_set(m->window);
  WINDOW_clear(0);
  SHAPE_draw(G.meter, 0, 0);
  const int bars = std::min(total, (kFirstBar + kBarStep) / kBarStep);
  for (int point = 0; point < bars && G.bar; ++point)
    SHAPE_draw(G.bar, kBarLeft, kFirstBar - kBarStep * point);
  const int saved = FONT_GetRenderMode();
  FONT_UseSoft();
  FONT_Select(kFontSmallBanner);
  FONT_SetColour(kOverlayTitleColour);
  TEXTALIGN_Draw(Width() / 2, kTotalAt - FONT_Height(kFontCurrent) / 2, kOverlayAlignCentre,
                 m->text);
  FONT_SetRenderMode(saved);
  m->values[0] = total;
}
