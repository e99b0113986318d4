#include "game/frontend/frame.h"

#include <atomic>
#include <utility>

#include "game/base/screenshot.h"
#include "game/frontend/background.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/cursor.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/dirty_rects.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/frontend/portraits.h"
#include "game/frontend/scene_info.h"
#include "game/frontend/transition.h"
#include "game/render/camera.h"
#include "game/render/player/player_arrows.h"
#include "game/render/player/player_portraits.h"
#include "game/render/renderer.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/target.h"
#include "game/render/texture_budget.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "game/state/replay.h"
#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "sound/sound.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/display/main_window.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/render_state.h"

using namespace braxel;

CRITSECT* FERENDERLOCK;
CRITSECT* FETEXLOCK;

namespace {

// No wait is for good: the game thread also runs the timed tasks, and one of those ends the game.
constexpr int kBackgroundNapMilliseconds = 50;
constexpr int kResubmitTimeOutMilliseconds = 500;

constexpr int kControlsTurnMilliseconds = 4;

// Left alone, the front end draws about twenty frames a second, which is enough for its background.
constexpr DWORD kLeftAloneMilliseconds = 3000;
constexpr int kRestMilliseconds = 36;

std::atomic<bool> g_active;
std::atomic<bool> g_interactive;
std::atomic<bool> g_redrawAll;
std::atomic<void (*)()> g_frameHook;
std::atomic<void (*)(bool)> g_sceneStep;
std::atomic<const FEMATCHCALLS*> g_matchCalls;

// With the software driver a background is built in steps while the one before it is shown.
WINDOW* g_composition;
WINDOW* g_buildPage;
WINDOW* g_shownPage;
int g_sceneStage;
bool g_sceneIsStill;

void CreateSoftwareWindows() {
  for (WINDOW** window : {&g_composition, &g_buildPage, &g_shownPage}) {
    if (*window) continue;
    *window = WINDOW_newdefault(kFrontEndWidth, kFrontEndHeight, MEM_defaultflags);
    WINDOW_set(*window);
    WINDOW_clear(0);
  }
  WINDOW_release();
}

void DestroySoftwareWindows() {
  if (g_composition) RENDER_SetTarget(nullptr);
  for (WINDOW** window : {&g_composition, &g_buildPage, &g_shownPage})
    WINDOW_destroy(std::exchange(*window, nullptr));
}

constexpr RENDERFRONTEND kRendererCalls = {
    FETEX_CreatePages, FEBG_Load, FEBG_Free, FEBG_UpdateCamera, FEBG_UpdateLights, FEBG_Draw,
};

void StartRenderer() {
  RENDER_SetFrontEnd(&kRendererCalls);
  g_captionsFrontEndActive = FE_IsActive;
  char no_arena[1] = "";
  RENDER_Init(/*frontend=*/true, no_arena, no_arena, no_arena);
  TexMem_RegisterSlotTypes();
  SND_service();
  DTEX_releaseall();  // a new texture detail has had them uploaded once already
  DTEX_upload();
}

bool CamerasMoved(const FEMATCHCALLS& calls) {
  return calls.update_cameras && calls.update_cameras() != 0;
}

// The suspended match as it was left. The software driver keeps the last picture while nothing
// asks for a new one: a transition, a full redraw, a replay or a camera on the move.
bool StepSoftwareOverMatch(const FEMATCHCALLS& calls, bool reset) {
  FE_ApplyPendingViewport();
  const bool full = CamerasMoved(calls) || reset || REPLAYDATA.transport != 0;
  if (calls.draw_paused_frame(full) != 0) return false;
  WINDOW_flush();
  std::swap(g_buildPage, g_shownPage);
  return true;
}

bool StepSoftwareScene(bool reset) {
  RENDER_SetTarget(g_buildPage);
  if (FE_IsOverMatch()) return StepSoftwareOverMatch(*g_matchCalls.load(), reset);
  g_sceneStage = RENDER_Frame(g_sceneStage, g_sceneIsStill);
  if (g_sceneStage != 0) return false;
  std::swap(g_buildPage, g_shownPage);
  return true;
}

bool DrawHardwareScene() {
  RENDER_SelectWindow(kBackPage);
  if (FE_IsOverMatch()) {
    const FEMATCHCALLS& calls = *g_matchCalls.load();
    FE_ApplyPendingViewport();
    CamerasMoved(calls);
    calls.draw_paused_frame(/*full=*/true);
    return true;
  }
  if (FEBG_IsLoadingScreen() && !feglobal.quit && !g_bInMatch) {
    LOADSCRN_ShowBackground();
    return true;
  }
  RENDER_ClearScreen();
  do {
    g_sceneStage = RENDER_Frame(g_sceneStage, g_sceneIsStill);
  } while (g_sceneStage != 0);
  return true;
}

// The screen's step has drawn its picture: into the background with the software driver, onto the
// back page, which must not be cleared now, with a card.
bool KeepScene() { return true; }

void DrawPortrait(int slot, int x, int y, int width, int height, uint32_t drawflags) {
  Portrait_DrawPlayer(slot, x, y, width, height, static_cast<int>(drawflags));
  // The figures move: the software driver shows their places anew each frame.
  if (g_bSoftDriver) FE_AddDirtyRect(x, y, x + width, y + height);
}

// The 3D portraits, in the places that their controls leave empty, over the controls' pictures.
void DrawPortraits() {
  WINDOW* const target = RENDER_Target();
  if (g_bSoftDriver) RENDER_SetTarget(g_composition);
  // Drawn from within the match's scene each portrait moves its own figure on as it draws it.
  const bool inscene = g_bInMatch && !RENDER_IsStagedFrame();
  FE_DrawPortraits(DrawPortrait, inscene ? nullptr : Portrait_AdvanceFigures);
  if (g_bSoftDriver) RENDER_SetTarget(target);
}

void DrawListAndCursor() {
  FEDRAW_DrawFrame();
  DrawPortraits();
  MOUSE_Draw();
}

// The dirty rectangles go to the page that is seen, since only that one holds the last frame.
void RenderInSoftware() {
  WINDOW_set(g_composition);
  DrawListAndCursor();
  FE_PresentDirty();
  WINDOW_set(g_composition);
  MOUSE_Erase();
  WINDOW_release();
}

void RenderAsQuads() {
  RENDER_SelectWindow(kBackPage);
  RENDER_SetZ(false);
  RENDER_SetState(kCull, kCullNone);
  RENDER_SetState(kAdditive, false);
  RENDER_SetState(kBlend, kBlendAlpha);
  RENDER_SetState(kFilter, FE_IsScaled());
  DrawListAndCursor();
  RENDER_SetState(kFilter, true);
  RENDER_SetState(kBlend, kBlendOpaque);
  RENDER_SetZ(true);
  WINDOW_flush();
  WINDOW_flip();
}

void DrawOntoBackPage(void (*draw)()) {
  ScopedLock window_lock(SYSLOCK());
  WINDOW_setback();
  draw();
  WINDOW_release();
}

// The portraits go between the list and the cursor, drawn by the driver into the page that the
// list has been drawn into in two dimensions.
void RenderOntoBackPage() {
  WINDOW_flush();
  DrawOntoBackPage(FEDRAW_DrawFrame);
  RENDER_SelectWindow(kBackPage);
  DrawPortraits();
  WINDOW_flush();
  DrawOntoBackPage(MOUSE_Draw);
  FE_ClearDirty();
  WINDOW_flip();
}

// Has the window thread put every control's picture into the list. False when it gives no answer.
bool CollectControls(HWND window) {
  // An answer that came too late for an earlier frame must not count for this one.
  while (VOCT_WaitForResubmit(0) != ResubmitAnswer::kTimedOut) {
  }
  if (!PostMessageA(window, kMsgResubmitAll, 0, 0)) {
    THREAD_sleep(kBackgroundNapMilliseconds);
    return false;
  }
  return VOCT_WaitForResubmit(kResubmitTimeOutMilliseconds) != ResubmitAnswer::kTimedOut;
}

bool RenderWithCursor(bool resubmitted) {
  ScopedLock lock(FELOCK);
  ScopedLock list_lock(FERENDERLOCK);
  MOUSE_UpdatePos();
  return FE_Render(resubmitted);
}

// Leaves the list that is shown as the frozen one, or goes back to the controls' own.
void SwitchLists(bool interactive, unsigned mask) {
  g_interactive = interactive;
  interactive ? FEDRAW_FreeFrozen() : FEDRAW_Freeze(mask);
  FEDRAW_ClearList();
}

// The controls need FELOCK for every message, so a frame must spend some of its time without it. A
// hardware driver waits for the display inside its flip, under the lock.
void LetControlsWork() {
  if (VOCT_IdleMilliseconds() > kLeftAloneMilliseconds && !FE_InTransition())
    THREAD_sleep(kRestMilliseconds);
  if (g_bSoftDriver)
    platform::WaitForVerticalBlank();
  else
    THREAD_sleep(kControlsTurnMilliseconds);
}

void SetInteractiveWithControls(bool on) {
  ScopedLock lock(FELOCK);
  VOCT_ResubmitAll();
  FE_SetInteractive(on, 0, /*keep_portraits=*/true);
}

}  // namespace

void FE_Start() {
  THREAD_setpriority(kCallingThread, kPriorityBelowNormal);
  // The controls and the cursor keep their places in every mode; only their pictures are scaled.
  platform::SetPointerArea(kFrontEndWidth, kFrontEndHeight);
  ScopedLock lock(FELOCK);
  if (!FERENDERLOCK) FERENDERLOCK = CRITSECT_create();
  if (!FETEXLOCK) FETEXLOCK = CRITSECT_create();
}

// The locks stay: the window thread may paint a control for as long as there is a window.
void FE_Stop() {
  platform::SetPointerArea(0, 0);
  THREAD_setpriority(kCallingThread, kPriorityNormal);
}

void FE_Init() {
  ScopedLock lock(FELOCK);
  if (!g_bInMatch) StartRenderer();
  FETEX_Reset();
  FE_ResetTransition();
  if (g_bSoftDriver) CreateSoftwareWindows();
  FE_ClearDirty();
  FEDRAW_Start();
  VOColour_Init();
  SND_service();
  g_sceneStage = 0;
  while (!FE_StepScene(/*reset=*/true)) {
  }
  g_interactive = false;
  g_redrawAll = false;
  g_frameHook = nullptr;
  g_sceneStep = nullptr;
  g_active = true;
}

void FE_Shutdown() {
  if (!g_active) return;
  ScopedLock lock(FELOCK);
  ScopedLock list_lock(FERENDERLOCK);
  FEDRAW_Stop();
  DestroySoftwareWindows();
  CAM_LoadSettings();
  if (!g_bInMatch) RENDER_Shutdown();
  VOColour_Shutdown();
  g_active = false;
}

bool FE_IsActive() { return g_active; }

void FE_Idle() {
  if (!g_active) return;
  const HWND window = GRAPH_gethwnd();
  if (IsIconic(window) || !VOCT_IsAppActive()) return THREAD_sleep(kBackgroundNapMilliseconds);

  if (const auto step = g_sceneStep.load()) step(FE_InTransition() || g_redrawAll);
  const bool complete = FE_StepScene(FE_InTransition() || g_redrawAll);
  if (complete) {
    if (!CollectControls(window)) return;
    g_redrawAll = false;
  }
  if (RenderWithCursor(complete)) SendMessageA(window, kMsgMarkAllDirty, 0, 0);
  FE_ApplyPendingDisplay();
  if (FE_CompletionIsPending()) {
    SendMessageA(window, kMsgTransitionDone, 0, 0);
    FE_StartQueuedTransition();
  }
  if (const auto hook = g_frameHook.load()) hook();
  SCREENSHOT_TakeIfRequested();
  LetControlsWork();
}

bool FE_StepScene(bool reset) {
  ScopedLock lock(FELOCK);
  FE_DressPortraits(Portrait_ShowPlayer);
  if (reset) g_sceneIsStill = false;
  WINDOW_release();
  // A screen with a picture of its own draws it in its step, and the background stands still;
  // it would move the camera that the picture looks through.
  if (g_sceneStep.load()) return KeepScene();
  const bool complete = g_bSoftDriver ? StepSoftwareScene(reset) : DrawHardwareScene();
  g_sceneIsStill = FEBG_SceneIsStill();
  return complete;
}

bool FE_Render(bool resubmitted) {
  ScopedLock lock(FELOCK);
  bool changed = false;
  if (VOCT_IsAppActive()) {
    WINDOW_release();
    if (g_bSoftDriver) {
      RenderInSoftware();
    } else if (FE_DrawsIn3D()) {
      RenderAsQuads();
    } else {
      RenderOntoBackPage();
    }
    changed = FE_ApplyPendingFrontEnd3D();
  }
  FE_StepTransition(resubmitted);
  FEDRAW_ClearList();
  return changed;
}

void FE_SetFrameHook(void (*hook)()) { g_frameHook = hook; }

void FE_SetSceneStep(void (*step)(bool force)) { g_sceneStep = step; }

void FE_SetMatchCalls(const FEMATCHCALLS* calls) { g_matchCalls = calls; }

bool FE_IsOverMatch() {
  const FEMATCHCALLS* calls = g_matchCalls;
  return calls && calls->draw_paused_frame && g_bInMatch && !FE_ScreenHasPlayerModel();
}

void FE_RequestRedraw() { g_redrawAll = true; }

void FE_SetInteractive(bool on, unsigned mask, bool keep_portraits) {
  ScopedLock lock(FELOCK);
  SwitchLists(on, mask);
  if (!on && !keep_portraits) FE_ClearPortraits(kFrozenPortraits);
}

void FE_SetInteractiveLocked(bool on, unsigned mask) {
  ScopedLock lock(FELOCK);
  ScopedLock list_lock(FERENDERLOCK);
  SwitchLists(on, mask);
  if (!on) FE_ClearPortraits(kCurrentPortraits);
}

bool FE_IsInteractive() { return g_interactive; }

void FE_FreezeScreen() {
  SetInteractiveWithControls(false);
  MOUSE_Hide();
}

void FE_UnfreezeScreen() {
  SetInteractiveWithControls(true);
  MOUSE_Show();
  FE_RequestRedraw();
}

WINDOW* FE_BackgroundWindow() { return g_shownPage; }
WINDOW* FE_CompositionWindow() { return g_composition; }
