// The shot clocks over the baskets: the digits painted into the basket's "shot" texture whenever
// the seconds that they show change.

#include <cstring>

#include "game/render/arena/basket.h"
#include "game/render/arena/painted_texture.h"
#include "game/render/arena/scoreboard.h"
#include "game/render/model/model.h"
#include "game/render/renderer.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kSide = 32;
constexpr int kUnpainted = -1;
constexpr int kTicksPerSecond = 60;
constexpr uint32_t kGround = 0xFFB2B2B2;
constexpr int kDigitsTop = 6;

struct ShotClock {
  PAINTEDTEXTURE painted;
  int shown = kUnpainted;
};
ShotClock g_shotClock;

MODELPART* ShotPart(MODELPIECE* chain) {
  for (MODELPIECE* piece = chain; piece; piece = piece->next)
    for (MODELPART& part : piece->parts)
      if (std::strncmp(part.tag, "shot", model::kTagBytes) == 0) return &part;
  return nullptr;
}

void Paint(int value) {
  PAINTEDTEXTURE& painted = g_shotClock.painted;
  if (!PAINTED_Begin(painted)) return;
  WINDOW_clear(0);
  const uint32_t ground = COLOUR_pack(kGround);
  WINDOW_fillrect(0, 0, kSide, kSide, ground);
  if (g_bSoftDriver) WINDOW_fillrect(1, 1, kSide - 1, kSide - 1, ground);
  if (value != kShotClockBlank) SCOREBOARD_DrawText(kSide / 2, kDigitsTop, 1, "%d", value);
  PAINTED_End(painted);
}

}  // namespace

void BASKET_SetupShotClock(MODELPIECE* chain) {
  BASKET_FreeShotClock();
  MODELPART* part = ShotPart(chain);
  if (!part) return;
  g_shotClock.painted = PAINTED_Make(kSide, "shot", nullptr);
  if (!g_shotClock.painted.texture) return;
  // Every face of the clock shows the one painted texture: a historic arena has four stands.
  for (MODELPIECE* piece = chain; piece; piece = piece->next)
    for (MODELPART& face : piece->parts)
      if (std::strncmp(face.tag, "shot", model::kTagBytes) == 0)
        face.texture = g_shotClock.painted.texture;
}

void BASKET_FreeShotClock() {
  PAINTED_Free(g_shotClock.painted);
  g_shotClock = {};
}

int BASKET_ShotClockValue() {
  const MatchGlobals& m = MATCHGLOBALS;
  if (RENDER_IsFrontEnd()) return kShotClockBlank;
  if (GAMESETUP.threepoint) return (m.gameclock + kTicksPerSecond - 1) / kTicksPerSecond;
  if (!GAMESETUP.shotclock || m.shotclock >= m.gameclock) return kShotClockBlank;
  return (m.shotclock + kTicksPerSecond - 1) / kTicksPerSecond;
}

void BASKET_UpdateShotClock() {
  if (!g_shotClock.painted.window) return;
  const int value = BASKET_ShotClockValue();
  if (value == g_shotClock.shown) return;
  g_shotClock.shown = value;
  Paint(value);
}

void BASKET_RepaintShotClock() { g_shotClock.shown = kUnpainted; }

uint16_t BASKET_ShotClockPixel(int x, int y) { return PAINTED_Pixel(g_shotClock.painted, x, y); }
