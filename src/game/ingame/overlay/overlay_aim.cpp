#include "game/ingame/overlay/overlay_aim.h"

#include "game/base/network_game.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/actor.h"
#include "game/state/match_globals.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kCorner = 20;
constexpr int kPaletteDepth = 8;
constexpr int kHostSlots = 4;  // the host's controllers are slots 0-3, a client's 4-7

// Whether the situation's player is a user's at this machine.
bool LocalUser() {
  const int id = MATCHGLOBALS.situationplayer;
  if (id < 0 || id >= 10 || !ACTOR_Object(id)) return false;
  const int user = ACTOR_Object(id)->user;
  if (user <= kComputerControlled) return false;
  if (!MP_IsActive()) return true;
  const int slot = user - 1;
  return (MP_IsHost() && slot < kHostSlots) || (MP_IsClient() && slot >= kHostSlots);
}

int Along(int aim) { return 6 + aim * 103 / 55; }

// Under the field, a caption says what the aim is for.
constexpr int kCaptionHeight = 18;
constexpr uint32_t kCaptionGround = 0xFF0B1230;  // the field's own dark blue

const char* CaptionKey() {
  switch (MATCHGLOBALS.situation) {
    case kSituationInbound: return "GLOBALTXT_AIM_INBOUND";
    case kSituationCheck: return "GLOBALTXT_CHECK_BALL";
    case kSituationFreeThrow: return "GLOBALTXT_AIM_FREE_THROW";
    default: return "GLOBALTXT_AIM_SHOT";
  }
}

}  // namespace

void OVERLAY_FindAimShapes(const SHAPEFILE* file) {
  OVERLAYAIMSHAPES = {};
  if (!file) return;
  OVERLAYAIMSHAPES.bar = SHAPE_findentry(file, "wbar");
  OVERLAYAIMSHAPES.field = SHAPE_findentry(file, "HiCr");
  OVERLAYAIMSHAPES.marker = SHAPE_findentry(file, "HiBl");
}

int OVERLAY_AimMarkers() {
  // The meter shows only while the match moves its markers: no inbound or check ball is aimed.
  if (!MATCHGLOBALS.aiming) return 0;
  int markers = 0;
  switch (MATCHGLOBALS.situation) {
    case kSituationInbound:
    case kSituationCheck: markers = 1; break;
    case kSituationShotAim:
    case kSituationDunkAim:
    case kSituationFreeThrow: markers = 2; break;
    default: return 0;
  }
  return LocalUser() ? markers : 0;
}

void OVERLAY_InitAimMeter(Overlay* m) { m->x = m->y = kCorner; }

void OVERLAY_DrawAimMeter(Overlay* m) {
  const OVERLAYAIM& a = OVERLAYAIMSHAPES;
  const int markers = OVERLAY_AimMarkers();
  m->visible = markers != 0;
  if (!m->visible || !a.field || !a.marker || OVERLAYMEASURING.measuring) return;
  if (!m->window) {
    const int height = a.field->height + kCaptionHeight;
    m->window = WINDOW_new(a.field->width, height, OVERLAYSTATUS.windowdepth, MEM_defaultflags);
    if (!m->window) return;
    m->originx = m->originy = 0;
    m->right = a.field->width;
    m->bottom = height;
  }
  WINDOW_set(m->window);
  WINDOW_clear(DISPLAYINFO.depth == kPaletteDepth ? 255 : 0);
  SHAPE_draw(a.field, 0, 0);
  SHAPE_drawhot(a.marker, Along(MATCHGLOBALS.aim[0]), 58);
  if (markers == 2) SHAPE_drawhot(a.marker, 58, Along(MATCHGLOBALS.aim[1]));
  WINDOW_fillrect(0, a.field->height, a.field->width, kCaptionHeight, COLOUR_pack(kCaptionGround));
  const int saved = FONT_GetRenderMode();
  FONT_UseSoft();
  FONT_Select(kFontSmall);
  FONT_SetColour(kOverlayTitleColour);
  TEXTALIGN_Draw(a.field->width / 2,
                 a.field->height + (kCaptionHeight - FONT_Height(kFontCurrent)) / 2,
                 kOverlayAlignCentre, TEXT_Get(CaptionKey()));
  FONT_SetRenderMode(saved);
}
