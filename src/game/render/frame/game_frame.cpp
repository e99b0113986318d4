#include "game/render/frame/game_frame.h"

#include <cmath>
#include <numbers>

#include "game/render/arena/ad_boards.h"
#include "game/render/arena/crowd.h"
#include "game/render/camera.h"
#include "game/render/effects/uvanim.h"
#include "game/render/player/player_arrows.h"
#include "game/render/player/player_looks.h"
#include "game/render/player/player_marks.h"
#include "game/render/scene/pick.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "sound/sound.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

// A frame slower than this after a cut is not drawn while the cameras settle.
constexpr uint32_t kSlowFrameTicks = 6;
constexpr int kDividerWidth = 6;
constexpr int kDividerLineWidth = 4;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

enum SkipState : int { kDrawing, kSkipped, kSkippedAgain };

struct FrameState {
  bool cutpending = false;
  int skip = kDrawing;
  uint32_t lastframe = 0;  // ticks
  uint32_t overlay = 0;    // ticks of the last frame's overlay
  DrawOverlayStep step = nullptr;
  DrawCameraUpdate cameras = nullptr;
};
FrameState g_frame;

bool ReplayActive() { return REPLAYDATA.transport != 0; }

bool TwoViews() { return GAMESETUP.threepoint && GAMESETUP.viewports == 2; }

float HeldOrCurrentFieldOfView() { return CAM_FieldOfView(g_currentCamera->pose); }

// The vertical field of view, in degrees, of a half of the screen with a camera's horizontal one.
float HalfScreenFieldOfView(float fov) {
  const double half = fov / 720.0 * 2 * std::numbers::pi;
  return static_cast<float>(720 * std::atan(std::tan(half) * 480 / 640) / (2 * std::numbers::pi));
}

void DrawHalf(int camera, int left, int top, int right, int bottom) {
  g_currentCamera = &g_cameras[camera];
  CURRENTBALL = &BALLS[camera == 0 ? 0 : 1];
  View_SetViewport(left, top, right, bottom, 0,
                   HalfScreenFieldOfView(CAM_FieldOfView(g_currentCamera->pose)));
  RENDER_DrawScene();
}

void DrawTwoViews() {
  int left, top, right, bottom;
  View_KeptRect(&left, &top, &right, &bottom);
  const int middle = DISPLAYINFO.screen_width / 2;
  DrawHalf(0, left, top, middle, bottom);
  DrawHalf(1, middle, top, right, bottom);
  g_currentCamera = &g_cameras[0];
  CURRENTBALL = &BALLS[0];
  View_ApplyRect(CAM_FieldOfView(g_currentCamera->pose));
  RENDER_SetZ(0);
  const float height = static_cast<float>(DISPLAYINFO.screen_height);
  RENDER_DrawRect(middle - kDividerWidth / 2.0f, 0, kDividerWidth, height, kBlack);
  RENDER_DrawRect(middle - kDividerLineWidth / 2.0f, 0, kDividerLineWidth, height, kWhite);
  RENDER_SetZ(1);
}

void DrawOverlay() {
  const uint32_t start = TIMER_ticks();
  SYNCTASK_poll(0);
  RENDER_SetZ(0);
  // The player arrows and the overlay belong to the in-game interface, drawn over this.
  if (g_frame.step) g_frame.step();
  g_frame.overlay = TIMER_ticks() - start;
  RENDER_SetZ(1);
  SYNCTASK_poll(0);
}

bool SkipsThisFrame() {
  return g_frame.skip != kSkipped && g_frame.cutpending &&
         g_frame.lastframe >= kSlowFrameTicks + 1 && !Draw_NeedsFullDraw();
}

// While a replay runs, the object that its viewer flashes is drawn flat in its highlight colour, as
// a pick draws every object in its code.
void TakeHighlights(bool on) {
  for (int object = 0; object < kPickableObjects; ++object)
    g_pickColours[object] = on ? OBJECTHIGHLIGHT[object] : 0;
}

void DrawViewports() {
  // A staged frame behind a front-end screen leaves its flag for the screen's portraits to read;
  // this frame is whole, with the players, their markers and labels, whatever came before it.
  RENDER_SetStagedFrame(false);
  UVANIM_Apply();
  CRDANIM_Hooks.update();
  ARENA_AnimateAdBoards();
  // A replay may show a player who has left the court since: his textures come back.
  if (ReplayActive()) PLRMODEL_RebuildTextures();
  if (!ReplayActive()) View_SetRect(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  if (TwoViews()) return DrawTwoViews();
  View_ApplyRect(HeldOrCurrentFieldOfView());
  RENDER_DrawScene();
}

}  // namespace

void Draw_SetOverlayStep(DrawOverlayStep step) { g_frame.step = step; }

void Draw_CameraCut() { g_frame.cutpending = true; }

void Draw_SetCameraUpdate(DrawCameraUpdate update) { g_frame.cameras = update; }

bool Draw_NeedsFullDraw() { return RENDER_CameraIsHeld(); }

void Draw_Viewports() {
  const bool highlights = ReplayActive();
  if (highlights) TakeHighlights(true);
  DrawViewports();
  if (highlights) TakeHighlights(false);
}

void Draw_Picture(int left, int top, int right, int bottom) {
  View_SetRect(left, top, right, bottom);
  RENDER_SetZ(1);
  RENDER_ClearScreen();
  PLRMARK_HoldLabels(true);
  Draw_Viewports();
  PLRMARK_HoldLabels(false);
  if (g_bSoftDriver) WINDOW_flush();
  View_SetRect(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  View_ApplyRect(HeldOrCurrentFieldOfView());
}

void Draw_Frame() {
  SYNCTASK_poll(0);
  RENDER_SelectWindow(braxel::kBackPage);
  RENDER_SetZ(1);
  // A frame that draws no scene, as the one after a cut that waits for the cameras, shows no
  // label of its own.
  PLRMARK_ForgetMarks();
  if (!SkipsThisFrame()) {
    RENDER_ClearScreen();
    if (MATCHGLOBALS.drawflag || GAMESETUP.threepoint) {
      Draw_Viewports();
      Marker_DrawEdgeArrows();
    } else if (g_bSoftDriver) {
      g_braxel.clearwindow();
    }
  }
  if (g_bSoftDriver && DETAILSVARS.resolution != kResolutionFull) {
    WINDOW_flush();
    const uint8_t resolution = DETAILSVARS.resolution;
    DETAILSVARS.resolution = kResolutionFull;
    RENDER_SelectWindow(braxel::kBackPage);
    DETAILSVARS.resolution = resolution;
  }
  if (!ReplayActive() || REPLAYDATA.overlay) DrawOverlay();
}

void Draw_GameFrame() {
  const uint32_t start = TIMER_ticks();
  if (g_frame.cutpending && g_frame.cameras && g_frame.cameras() == 0) g_frame.cutpending = false;
  SND_service();
  CURRENTBALL = &BALLS[0];
  if (ReplayActive()) SYNCTASK_poll(0);
  Draw_Frame();
  Draw_Flip();
  if (g_frame.skip == kSkipped && g_frame.cutpending && g_frame.lastframe > kSlowFrameTicks &&
      !Draw_NeedsFullDraw()) {
    for (int again = 0; again < 2; ++again) {
      Draw_Frame();
      Draw_Flip();
    }
  }
  CURRENTBALL = &BALLS[0];
  MATCHGLOBALS.ticksincedraw = 0;
  if (g_frame.cutpending) {
    if (g_frame.lastframe > kSlowFrameTicks)
      g_frame.skip = g_frame.skip == kDrawing ? kSkipped : kSkippedAgain;
    g_frame.cutpending = false;
  } else {
    g_frame.skip = kDrawing;
    g_frame.lastframe = TIMER_ticks() - start - g_frame.overlay;
  }
}

void Draw_Redraw() {
  RENDER_SelectWindow(braxel::kBackPage);
  g_braxel.clearwindow();
  Draw_Viewports();
  Draw_Flip();
}
