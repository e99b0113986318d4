#include "game/render/effects/flash.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "game/render/effects/crowd_random.h"
#include "game/render/effects/eye_space.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kBurstFrames = 60;
constexpr uint8_t kFired = 4;
constexpr float kHalfSquare = 64;
constexpr float kStarPoint = 38.4f;
constexpr float kStarWaist = 4.8f;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kSoftWhite = 0xC0FFFFFF;
constexpr uint32_t kNothing = 0xFF000000;

struct Region {
  int low[3], high[3];
};
// Two along the sides and two behind the baselines, in the stands' lower rows.
constexpr Region kRegions[] = {
    {{-2240, 384, -3008}, {-3520, 768, 3008}},
    {{2240, 384, -3008}, {3520, 768, 3008}},
    {{-1600, 384, -3968}, {1600, 768, -5248}},
    {{-1600, 384, 3968}, {1600, 768, 5248}},
};
constexpr int kNearEnd = 3, kFarEnd = 2;

struct FlashState {
  bool running = false;
  int frame = 0;
  int count = 0;
  std::array<uint8_t, kFlashRandomPoints> fired{};
  std::array<uint8_t, kFlashStandPoints> standfired{};
  std::array<VECTOR3, kFlashStandPoints> stand{};
  int standcount = 0;
};
FlashState g_flash;

uint32_t Random16() { return RAND_Mixed() & 0xFFFF; }
bool OneInFour() { return (RAND_Mixed() & 3) == 3; }

float Between(int low, int high) {
  const int extent = std::abs(high - low);
  const int step = static_cast<int>((Random16() * static_cast<uint32_t>(extent)) >> 16);
  return static_cast<float>(high >= low ? low + step : low - step);
}

VECTOR3 InRegion(const Region& region) {
  return {Between(region.low[0], region.high[0]), Between(region.low[1], region.high[1]),
          Between(region.low[2], region.high[2])};
}

// Near the play: behind the basket that the ball is at, or along a side on its half.
VECTOR3 RandomPoint() {
  const ACTOR* ball = ACTOR_Object(kFirstBallObject);
  if (!ball || MATCHGLOBALS.introstage) return InRegion(kRegions[(RAND_Mixed() >> 14) & 3]);
  const bool positive = ball->pos[0] > 0;
  if (RAND_Mixed() & 1) return InRegion(kRegions[positive ? kNearEnd : kFarEnd]);
  const Region& side = kRegions[RAND_Mixed() & 1];
  VECTOR3 point = InRegion(side);
  const float depth = static_cast<float>(side.high[2] - side.low[2]);
  const float share = static_cast<float>(Random16()) / 65536.0f;
  point.z = (positive ? 1.0f : -1.0f) * share * depth * 0.5f;
  return point;
}

// The states for the flashes are set at the first one drawn in a frame.
bool g_begun = false;

void DrawOne(const VECTOR3& point) {
  if (DETAILSVARS.crowddetail == 0) return;
  if (!std::exchange(g_begun, true)) EYE_BeginAdded();
  const VIEW& view = View_Current();
  const VECTOR3 eye = point * view.matrix + view.translation;
  // A glow: white at the flash, fading to nothing at the square's edge or the star's tips, since
  // black adds nothing to the picture.
  if (!g_bSoftDriver) {
    const VECTOR3 fan[] = {eye, eye + VECTOR3{-kHalfSquare, -kHalfSquare, 0},
                           eye + VECTOR3{kHalfSquare, -kHalfSquare, 0},
                           eye + VECTOR3{kHalfSquare, kHalfSquare, 0},
                           eye + VECTOR3{-kHalfSquare, kHalfSquare, 0}};
    static constexpr uint32_t kFanColours[] = {kWhite, kNothing, kNothing, kNothing, kNothing};
    static constexpr int kFan[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    EYE_DrawTriangles(fan, kFanColours, kFan);
    return;
  }
  // Eight points round the centre: the four tips, and the waist between each two.
  const float p = kStarPoint, w = kStarWaist;
  const VECTOR3 star[] = {
      eye + VECTOR3{0, -p, 0}, eye + VECTOR3{w, -w, 0},  eye + VECTOR3{p, 0, 0},
      eye + VECTOR3{w, w, 0},  eye + VECTOR3{0, p, 0},   eye + VECTOR3{-w, w, 0},
      eye + VECTOR3{-p, 0, 0}, eye + VECTOR3{-w, -w, 0}, eye};
  static constexpr uint32_t kStarColours[] = {kNothing,   kSoftWhite, kNothing,
                                              kSoftWhite, kNothing,   kSoftWhite,
                                              kNothing,   kSoftWhite, kSoftWhite};
  static constexpr int kStar[] = {0, 1, 7, 2, 3, 1, 4, 5, 3, 6, 7, 5,
                                  1, 3, 8, 3, 5, 8, 5, 7, 8, 7, 1, 8};
  EYE_DrawTriangles(star, kStarColours, kStar);
}

}  // namespace

void FLASH_SetStandPoints(const VECTOR3* points, int count) {
  g_flash.standcount = std::clamp(count, 0, kFlashStandPoints);
  std::copy_n(points, g_flash.standcount, g_flash.stand.begin());
}

void FLASH_Start(int least, int most) {
  if (GAMESETUP.courtflag || g_flash.running) return;
  const int spread = std::max(most - least, 0);
  g_flash.count =
      std::clamp(least + static_cast<int>((Random16() * static_cast<uint32_t>(spread)) >> 16), 0,
                 kFlashRandomPoints);
  g_flash.frame = 0;
  g_flash.fired.fill(0);
  g_flash.standfired.fill(0);
  g_flash.running = true;
}

void FLASH_Stop() { g_flash.running = false; }

bool FLASH_IsRunning() { return g_flash.running; }

void FLASH_Draw() {
  if (!g_flash.running) return;
  if (++g_flash.frame >= kBurstFrames) return FLASH_Stop();
  g_begun = false;
  int done = 0;
  for (int i = 0; i < g_flash.count; ++i) {
    if (g_flash.fired[i]) {
      ++done;
    } else if (OneInFour()) {
      g_flash.fired[i] = kFired;
      DrawOne(RandomPoint());
    }
  }
  if (DETAILSVARS.crowddetail == 2 && DETAILSVARS.texturedetail > 0)
    for (int i = 0; i < g_flash.standcount; ++i)
      if (!g_flash.standfired[i] && OneInFour()) {
        g_flash.standfired[i] = kFired;
        DrawOne(g_flash.stand[i]);
      }
  if (g_begun) EYE_EndAdded();
  if (done == g_flash.count) FLASH_Stop();
}
