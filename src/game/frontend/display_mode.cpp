#include "game/frontend/display_mode.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <utility>
#include <vector>

#include "controls/exports.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/frame.h"
#include "game/render/camera.h"
#include "game/render/renderer.h"
#include "game/render/texture_budget.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/requested_mode.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace braxel;

namespace {

// 640 x 480, where the pictures need no scaling.
constexpr int kSmallestMode = 1;
constexpr int kWithDepthBuffer = 1;

constexpr int kMusicDipMs = 15;
constexpr int kBlackTicks = 240;

std::atomic<const FEMUSICDIP*> g_musicDip = nullptr;
std::atomic<uint32_t> g_pendingMode;
std::atomic<float> g_pendingGamma;
std::atomic<bool> g_pendingFrontEnd3D = true;
std::atomic<bool> g_frontEnd3D = true;
std::atomic<float> g_scaleX = 1;
std::atomic<float> g_scaleY = 1;
bool g_viewportPending;

void SendFloatState(int state, float value) {
  g_braxel.setstate(state, std::bit_cast<int32_t>(value));
}

// A new mode may have cost the driver its states.
void SendDetailStates() {
  SendFloatState(kGamma, DETAILSVARS.gamma);
  SendFloatState(kMipBias, DETAILSVARS.mipmapbias);
  if (!g_textureUnits.two) return;
  RENDER_SetUpSecondUnit();
  SendFloatState(kMipBias + kSecondUnit, DETAILSVARS.mipmapbias);
}

void AdoptMode(int index, int buffers) {
  const BRAXELMODE& mode = g_braxel.about()->modes[index];
  BRAXEL_notevideomode(index);
  g_requestedMode = {mode.width, mode.height, mode.depth};
  DISPLAYINFO.screen_width = mode.width;
  DISPLAYINFO.screen_height = mode.height;
  DISPLAYINFO.buffer_count = buffers;
  FE_UpdateScale();
  View_SetFullScreen(kNormalFieldOfView);
  g_viewportPending = g_bInMatch;
  FETEX_Reset();  // a scaled picture is uploaded with a halo
}

bool SetMode(int index, int buffers) {
  ScopedLock lock(FELOCK);
  WINDOW_release();
  DTEX_releaseall();
  const bool changed = g_braxel.setvideomode(index, buffers, kWithDepthBuffer);
  RENDER_ResetStateCache();
  DTEX_upload();
  SendDetailStates();
  if (changed) AdoptMode(index, buffers);
  return changed;
}

void ShowBlack() {
  ScopedLock lock(FELOCK);
  GRAPH_clearpages(0);
}

// Every start asks for its mode once more, and so does accepting a mode that has been tried out.
// Setting it again would only black the screen for two seconds.
void MeetRequest(uint32_t mode) {
  const uint32_t buffers = DISPLAYINFO.buffer_count == 3 ? kModeThreeBuffers : 0;
  if (mode != (BRAXEL_getvideomode() | buffers)) {
    FE_ApplyDisplayMode(mode);
    return;
  }
  const ScopedLock lock(FELOCK);
  SendDetailStates();
}

bool IsOffered(const BRAXELMODE& mode) {
  return (mode.flags & (kModeAvailable | kModeEmulated)) == kModeAvailable &&
         mode.width >= kFrontEndWidth && mode.height >= kFrontEndHeight &&
         (mode.depth == 16 || mode.depth == 15) && mode.pages >= 2;
}

}  // namespace

int FE_SetPendingMode(int index, bool three_buffers) {
  g_pendingFrontEnd3D = index != kSmallestMode;
  g_pendingMode = index | (three_buffers ? kModeThreeBuffers : 0);
  return index;
}

void FE_SetPendingGamma(float gamma) { g_pendingGamma = gamma; }
void FE_SetFrontEnd3D(bool on) { g_pendingFrontEnd3D = on; }

bool FE_DrawsIn3D() { return !g_bSoftDriver && g_frontEnd3D; }

float FE_ScaleX() { return g_scaleX; }
float FE_ScaleY() { return g_scaleY; }
bool FE_IsScaled() { return g_scaleX != 1 || g_scaleY != 1; }

void FE_UpdateScale() {
  g_scaleX = static_cast<float>(DISPLAYINFO.screen_width) / kFrontEndWidth;
  g_scaleY = static_cast<float>(DISPLAYINFO.screen_height) / kFrontEndHeight;
}

bool FE_ApplyDisplayMode(uint32_t mode) {
  const int buffers = mode & kModeThreeBuffers ? 3 : 2;
  const int index = mode & ~kModeThreeBuffers;
  const FEMUSICDIP* music = g_musicDip;
  if (!music || !music->is_playing()) return SetMode(index, buffers);

  // The music would stutter while the display settles, so it is turned down until then.
  music->fade_to(kMusicDipMs, 0);
  ShowBlack();
  const uint32_t settled = TIMER_ticks() + kBlackTicks;
  const bool changed = SetMode(index, buffers);
  TIMER_wait(std::max(static_cast<int>(settled - TIMER_ticks()), 0));
  music->fade_to(kMusicDipMs, music->volume());
  return changed;
}

void FE_SetMusicDip(const FEMUSICDIP* dip) { g_musicDip = dip; }

void FE_ApplyPendingViewport() {
  if (!std::exchange(g_viewportPending, false)) return;
  View_SetRect(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  View_ApplyRect(CAM_FieldOfView(g_currentCamera->pose));
}

bool FE_ApplyPendingFrontEnd3D() {
  const bool wanted = g_pendingFrontEnd3D;
  if (g_frontEnd3D.exchange(wanted) == wanted) return false;
  FETEX_Reset();
  VOCT_Controls().SetUnattenuatedMode(FE_DrawsIn3D());
  return true;
}

void FE_ApplyPendingDisplay() {
  if (!g_bSoftDriver) {
    if (const uint32_t mode = g_pendingMode.exchange(0)) MeetRequest(mode);
  }
  if (const float gamma = g_pendingGamma.exchange(0); gamma != 0) {
    ScopedLock lock(FELOCK);
    SendFloatState(kGamma, gamma);
  }
}

int FE_ListDisplayModes(MODENAME* names, int* indexes, int* usable, int maximum, int texture_detail,
                        bool triple_buffer) {
  const BRAXELABOUT& driver = *g_braxel.about();
  std::vector<int> offered;
  for (int index = 1; index <= driver.modecount && std::ssize(offered) < maximum; ++index) {
    const bool has_room =
        TexMem_Choose(texture_detail, index, false) || TexMem_Choose(0, index, false);
    if (IsOffered(driver.modes[index]) && has_room) offered.push_back(index);
  }
  std::ranges::stable_sort(offered, {}, [&](int index) {
    return std::pair(driver.modes[index].width, driver.modes[index].height);
  });

  for (size_t i = 0; i < offered.size(); ++i) {
    const int index = indexes[i] = offered[i];
    const BRAXELMODE& mode = driver.modes[index];
    std::snprintf(names[i], sizeof names[i], "%d X %d", mode.width, mode.height);
    if (!usable) continue;
    usable[i] = TexMem_Choose(texture_detail, index, triple_buffer) &&
                (!triple_buffer || TexMem_Fits(texture_detail, index));
  }
  return offered.size();
}
