#include "game/frontend/background.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "game/base/vpath.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/render/target.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kWaveFrames = 200;
constexpr int kColumns = 20;
constexpr int kRows = 15;

// The wave goes in steps of two ticks.
constexpr int kTicksPerStep = 2;
constexpr int kLongestGap = 60;
constexpr float kFadePerStep = 0.01f;

// The brightness at each point of the grid.
using WaveFrame = float[kColumns][kRows];

struct Tint {
  float red, green, blue;
};
constexpr Tint kSchemes[] = {{39, 39, 61}, {44, 39, 21}, {23, 41, 40}, {53, 59, 19}, {37, 29, 51}};

WaveFrame* g_wave;
SHAPEFILE* g_picture;
std::optional<uint32_t> g_waveTime;

Tint g_fadeFrom;
Tint g_fadeTo;
std::atomic<float> g_fade;

std::atomic<bool> g_loadingScreen;
uint8_t g_savedOption;

WaveFrame* LoadWave() {
  void* file = VPATH_LoadShape(FILE_loadatomic, gamefile::kBackdropWave.folder,
                               gamefile::kBackdropWave.name, MEM_defaultflags);
  if (!file || MEM_blocksize(file) == kWaveFrames * sizeof(WaveFrame))
    return static_cast<WaveFrame*>(file);
  MEM_free(file);
  ERROR_report("FEBG_Load - INVALID FILE %s\n", gamefile::kBackdropWave.name);
  return nullptr;
}

Tint CurrentTint() {
  const auto mix = [](float from, float to) { return std::rint((to - from) * g_fade + from); };
  return {mix(g_fadeFrom.red, g_fadeTo.red), mix(g_fadeFrom.green, g_fadeTo.green),
          mix(g_fadeFrom.blue, g_fadeTo.blue)};
}

uint32_t Shade(const Tint& tint, float brightness) {
  const auto level = [=](float full) {
    return static_cast<uint32_t>(std::clamp(std::lrint(full * brightness), 0L, 255L));
  };
  return MakeArgb(0xFF, level(tint.red), level(tint.green), level(tint.blue));
}

// Brings the wave's time up to date, and returns the steps that this took.
int AdvanceWave() {
  const uint32_t now = TIMER_ticks();
  if (!g_waveTime) g_waveTime = now;
  const int steps = static_cast<int32_t>(now - *g_waveTime) / kTicksPerStep;
  *g_waveTime += steps * kTicksPerStep;
  return steps;
}

void DrawGrid(const WaveFrame& brightness, const Tint& tint) {
  BRAXELVERTEX grid[kColumns][kRows];
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kRows; ++row) {
      const int x = column * DISPLAYINFO.screen_width / (kColumns - 1);
      const int y = row * DISPLAYINFO.screen_height / (kRows - 1);
      grid[column][row] = RENDER_FlatVertex(x, y, Shade(tint, brightness[column][row]));
    }
  }
  RENDER_BindTexture(nullptr);
  // Or a triangle whose corners happen to be alike would stand out from its dithered neighbours.
  RENDER_SetState(braxel::kDither, true);
  for (int x = 0; x + 1 < kColumns; ++x) {
    for (int y = 0; y + 1 < kRows; ++y)
      GEOM_drawquad(&grid[x][y + 1], &grid[x + 1][y + 1], &grid[x + 1][y], &grid[x][y]);
  }
  RENDER_SetState(braxel::kDither, false);
}

void DrawWave() {
  const int steps = AdvanceWave();
  // A pause, such as a screen's loading, does not count towards the fade.
  if (steps >= 0 && steps <= kLongestGap) g_fade = std::min(g_fade + steps * kFadePerStep, 1.0f);
  if (g_wave) DrawGrid(g_wave[*g_waveTime / kTicksPerStep % kWaveFrames], CurrentTint());
}

void DrawPicture() {
  if (const SHAPE* picture = g_picture ? SHAPE_findentry(g_picture, "0000") : nullptr)
    SHAPE_drawopaque(picture, 0, 0);
}

}  // namespace

void FEBG_Load() {
  FEBG_Free();
  if (g_bSoftDriver) {
    g_picture = VPATH_LoadShape(SHAPE_load, gamefile::kBackdrop.folder, gamefile::kBackdrop.name,
                                MEM_defaultflags);
  } else {
    g_wave = LoadWave();
  }
}

void FEBG_Free() {
  MEM_free(std::exchange(g_picture, nullptr));
  MEM_free(std::exchange(g_wave, nullptr));
}

void FEBG_SetScheme(int scheme) {
  ScopedLock lock(FELOCK);
  g_fadeFrom = CurrentTint();
  g_fadeTo = scheme >= 0 && scheme < std::ssize(kSchemes) ? kSchemes[scheme] : Tint{};
  g_fade = 0;
}

float FEBG_GetFade() { return g_fade; }

void FEBG_Draw() {
  if (g_bSoftDriver) WINDOW_set(RENDER_Target());
  if (g_loadingScreen) {
    LOADSCRN_DrawBackground();
  } else if (g_bSoftDriver) {
    DrawPicture();
  } else {
    DrawWave();
  }
}

void FEBG_SetLoadingScreen(bool on) {
  ScopedLock lock(FELOCK);
  g_loadingScreen = on;
  if (!on) DETAILSVARS.movingbg = g_savedOption;
}

bool FEBG_IsLoadingScreen() { return g_loadingScreen; }

void FEBG_SaveOption() {
  ScopedLock lock(FELOCK);
  g_savedOption = DETAILSVARS.movingbg;
}
