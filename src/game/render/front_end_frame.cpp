// The scene behind the front end, drawn in stages so that a slow software frame can be spread over
// several frames of the screens.
#include <algorithm>
#include <array>

#include "game/base/screen.h"
#include "game/render/camera.h"
#include "game/render/frame/game_frame.h"
#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/player/player_draw.h"
#include "game/render/renderer.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/screen_id.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/clip.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kBands = 4;
constexpr int kSliceTicks = 4;

// A still scene is drawn once more and saved; from then on each later stage copies one band of it.
enum class Mode { kDraw, kDrawAndSave, kReplay };
enum Stage { kSetUp, kScene, kFinish };

Mode g_mode;
std::array<int, kBands + 1> g_stageTicks;  // as last measured

void ChooseMode(int stage, bool still) {
  if (stage != kSetUp) return;
  if (!g_bSoftDriver || !still || RENDER_CameraIsHeld()) {
    g_mode = Mode::kDraw;
  } else if (g_mode == Mode::kDraw) {
    g_mode = Mode::kDrawAndSave;
  }
}

void SetUp() {
  RENDER_FrontEnd().update_camera();
  RENDER_FrontEnd().update_lights();
  RENDER_ApplyCameraHold();
  const VIEW& view = View_LookThroughCamera();
  KOVLIGHT_TransformToObject(view.matrix, view.translation);
  View_ApplyClip();
  RENDER_SetZ(false);
}

bool ShowsBackgroundAlone(int screen) {
  return screen == kScreenGameIntro || screen == kScreenStartMatch || screen == kScreenShowcase;
}

// Returns the stage that follows, which is kSetUp once the frame is complete.
int RunStage(int stage) {
  if (stage == kSetUp) {
    SetUp();
    return kScene;
  }
  if (g_mode == Mode::kReplay) {
    RENDER_PresentBand(stage - kScene);
    return stage < kBands ? stage + 1 : kSetUp;
  }
  if (stage == kScene) {
    RENDER_FrontEnd().draw_background();
    RENDER_SetZ(true);
    const int figure = RENDER_FrontEndFigure().frame();
    if (figure >= 0 && RENDER_FrontEndPlayerIsShown()) RENDER_DrawFrontEndFigure(figure);
    return kFinish;
  }
  if (!ShowsBackgroundAlone(SCREEN_GetCurrent())) RENDER_FinishFrame();
  if (g_mode == Mode::kDraw) return kSetUp;
  WINDOW_flush();
  RENDER_PresentWhole();
  g_mode = Mode::kReplay;
  return kScene;
}

void SetPlainStates() {
  RENDER_BindTexture(nullptr);
  RENDER_SetState(braxel::kAdditive, false);
}

}  // namespace

int RENDER_Frame(int stage, bool still) {
  SetPlainStates();
  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
  const int next = g_bInMatch ? RENDER_GameFrame(stage) : RENDER_FrontEndFrame(stage, still);
  DEFER_Flush();
  SetPlainStates();
  return next;
}

int RENDER_FrontEndFrame(int stage, bool still) {
  if (stage < 0 || stage > kBands) stage = kSetUp;
  ChooseMode(stage, still);
  CLIP_setmode(clip::kColour);
  const uint32_t slice_start = TIMER_ticks();
  while (true) {
    const uint32_t stage_start = TIMER_ticks();
    const int next = RunStage(stage);
    const uint32_t now = TIMER_ticks();
    g_stageTicks[stage] = now - stage_start;
    if (next == kSetUp) break;
    const int spent = now - slice_start;
    if (g_bSoftDriver && spent + g_stageTicks[next] >= kSliceTicks) return next;
    stage = next;
  }
  RENDER_SetZ(true);
  return kSetUp;
}

void RENDER_FinishFrame() {
  if (!g_bSoftDriver) return;
  WINDOW_flush();
  View_Reapply(kResolutionFull);
  RENDER_SetTarget(RENDER_Target());
}

void RENDER_PresentWhole() {
  ASSERT(g_bSoftDriver);
  if (!RENDER_3DWindow() || !RENDER_Target()) return;
  WINDOW_set(RENDER_3DWindow());
  SHAPE_drawopaque(RENDER_Target()->shape, 0, 0);
}

void RENDER_PresentBand(int band) {
  ASSERT(g_bSoftDriver);
  const WINDOW* saved = RENDER_3DWindow();
  if (!saved || !RENDER_Target()) return;
  WINDOW_set(RENDER_Target());
  GRAPH_setclip(0, band * saved->height / kBands, saved->width,
                (band + 1) * saved->height / kBands);
  SHAPE_drawopaque(saved->shape, 0, 0);
  GRAPH_resetclip();
}
