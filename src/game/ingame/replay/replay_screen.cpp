// The replay screen over the suspended match: the picture of the replayed moment, the camera panel
// down the left and the transport along the foot, with the game and shot clocks of the frame.
//
// The window thread's callbacks store requests in g_replayViewer; the front end's frame hook runs
// them on the game thread, which alone moves the recording and the cameras.

#include <algorithm>
#include <array>
#include <atomic>

#include "game/animation/animation.h"
#include "game/animation/cameras/cameras.h"
#include "game/animation/replay/replay.h"
#include "game/base/screen.h"
#include "game/base/screenshot.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/overlay/overlay_clocks.h"
#include "game/ingame/replay/replay_camera.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/render/frame/game_frame.h"
#include "game/render/scene/pick.h"
#include "game/render/target.h"
#include "game/state/actor.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/messages.h"
#include "game/state/replay.h"
#include "layouts/pcreplay.h"
#include "layouts/pcreplay1.h"
#include "layouts/pcreplay2.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "platform/window_messages.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

namespace picture = layouts::pcreplay;
namespace panel = layouts::pcreplay1;
namespace transport = layouts::pcreplay2;

constexpr int kShotClockShown = 600;  // ticks: the last ten seconds
constexpr int kScreenWidth = 640, kScreenHeight = 480;

PCREPLAYSTATE& V() { return g_replayViewer; }

// What the window thread asks of the cameras, for the game thread to do.
std::atomic<int> g_cameraWanted = -1;
std::atomic<bool> g_manualWanted = false;
std::atomic<bool> g_shown = false;  // the frame hook runs the screen
bool g_loadedClocks = false;

lminst* g_picture;
lminst* g_panel;

void PCREPLAY_Exit(int choice);
void PCREPLAY_Shown();

void OnMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

Screen g_screen({.name = "pcreplay2",
                 .texts = "replay",
                 .on_shown = PCREPLAY_Shown,
                 .on_message = OnMessage,
                 .on_exit = PCREPLAY_Exit});

// The camera chooser

const char* g_cameraNames[kReplayCameraCount];
const char* g_shotNames[kReplayHighlightShots];

bool ShowsHighlights() { return GAMESETUP.currentcamera == kCameraHighlight; }

void ShowCameraName() {
  const int id = ShowsHighlights() ? CAM_HighlightCurrent() : GAMESETUP.currentcamera;
  LAYMAN_SetText(g_screen, transport::kCamera, TEXT_Get(CAM_GetNameText(id)));
}

void ShowCamera() {
  ShowCameraName();
  (PCREPLAY_ReverseAllowed() ? LAYMAN_Enable : LAYMAN_Disable)(g_panel, panel::kReverseButton);
  const bool free = GAMESETUP.currentcamera == kCameraFree;
  if (!FE_DrawsIn3D())
    LAYMAN_SetText(g_panel, panel::kOrbitLabel, TEXT_Get(free ? "TXT_LOOK" : "TXT_ORBIT"));
}

void OnCameraChosen(int anchor, int row) {
  if (anchor == transport::kShotList && ShowsHighlights())
    g_cameraWanted = PCREPLAY_HighlightShotAt(row);
  else if (anchor == transport::kCameraList)
    g_cameraWanted = PCREPLAY_CameraAt(row);
}

void OpenCameraList() {
  const bool shots = ShowsHighlights();
  for (int i = 0; i < kReplayCameraCount; ++i)
    g_cameraNames[i] = CAM_GetNameText(PCREPLAY_CameraAt(i));
  for (int i = 0; i < kReplayHighlightShots; ++i) g_shotNames[i] = PCREPLAY_HighlightShotName(i);
  LAYMAN_DropDown({.layout = g_screen,
                   .object = shots ? transport::kShotList : transport::kCameraList,
                   .count = shots ? kReplayHighlightShots : kReplayCameraCount,
                   .entries = shots ? g_shotNames : g_cameraNames,
                   .selection = shots ? PCREPLAY_HighlightPosition()
                                      : PCREPLAY_CameraPosition(GAMESETUP.currentcamera),
                   .on_select = OnCameraChosen});
}

void OnCameraButton(KOVMLTIBUTDATA*, int code) {
  const int position = PCREPLAY_CameraPosition(GAMESETUP.currentcamera);
  switch (code) {
    case kMsgLeftClicked:
      g_cameraWanted = PCREPLAY_CameraAt((position + kReplayCameraCount - 1) % kReplayCameraCount);
      break;
    case kMsgRightClicked:
      g_cameraWanted = PCREPLAY_CameraAt((position + 1) % kReplayCameraCount);
      break;
    case kMsgMiddleClicked: OpenCameraList(); break;
  }
}

// The panels' buttons

void Hold(int mode, int code) {
  PCREPLAY_Hold(mode, code);
  // A click too quick for the frame still steps once.
  const bool step = mode == kHoldStepForward || mode == kHoldStepBack;
  if (step && code == kMsgPressedLookOff && !V().repeatstarted)
    PCREPLAY_PostCommand(mode == kHoldStepForward ? kTransportStepForward : kTransportStepBack);
}

void OnCameraPanel(KOVBUTTONDATA* button, int code) {
  constexpr std::pair<int, int> kHolds[] = {{panel::kHeightDown, kHoldHeightDown},
                                            {panel::kHeightUp, kHoldHeightUp},
                                            {panel::kZoomIn, kHoldZoomIn},
                                            {panel::kZoomOut, kHoldZoomOut}};
  constexpr std::pair<int, int> kPads[] = {{panel::kMovePad, kDragMove},
                                           {panel::kOrbitPad, kDragOrbit},
                                           {panel::kTargetPad, kDragTarget}};
  const int id = button->id;
  for (const auto& [object, drag] : kPads)
    if (id == object && code == WM_LBUTTONDOWN) PCREPLAY_Grab(drag, 0, 0);
  for (const auto& [object, mode] : kHolds) {
    if (id != object) continue;
    if (code == kMsgPressedLookOff) return PCREPLAY_Hold(kHoldNone, code);
    if (id == panel::kHeightDown || id == panel::kHeightUp) g_manualWanted = true;
    PCREPLAY_Hold(mode, code == kMsgPressedLookOn ? code : WM_LBUTTONDOWN);
  }
  if (id == panel::kReverseButton && code == BM_CLICK) PCREPLAY_PostCommand(kTransportReverse);
}

void OnTransport(KOVBUTTONDATA* button, int code) {
  constexpr std::pair<int, int> kClicks[] = {{transport::kPlayButton, kTransportPlay},
                                             {transport::kForwardButton, kTransportFastForward},
                                             {transport::kBackwardsButton, kTransportPlayBackwards},
                                             {transport::kRewindButton, kTransportFastRewind},
                                             {transport::kStopButton, kTransportStop}};
  const int id = button->id;
  if (id == transport::kStepButton || id == transport::kStepBackButton) {
    return Hold(id == transport::kStepButton ? kHoldStepForward : kHoldStepBack, code);
  }
  if (code != BM_CLICK) return;
  for (const auto& [object, command] : kClicks)
    if (id == object) PCREPLAY_PostCommand(command);
  if (id == transport::kScreenshotButton) {
    SCREENSHOT_SetRequest(0, 1);
    V().screenshot = true;
  }
  if (id == transport::kBackButton) {
    V().exitchoice = kChoiceBack;
    V().exit = true;
  }
}

void OnSlider(KOVSLIDERDATA* slider, int code) {
  if (slider->id == transport::kFrameSlider)
    PCREPLAY_OnSliderMoved(LAYMAN_GetSliderPos(g_screen, transport::kFrameSlider), code);
}

// The pad on which a drag began takes the cursor back.
void DragEnded(int drag, int, int) {
  const int pads[kDragKinds] = {0, panel::kMovePad, panel::kOrbitPad, panel::kTargetPad};
  const HWND pad = g_panel ? g_panel->objects[pads[drag]].hwnd : nullptr;
  if (!pad) return;
  RECT rect;
  GetClientRect(pad, &rect);
  POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  MapWindowPoints(pad, nullptr, &centre, 1);
  SetCursorPos(centre.x, centre.y);
}

// The clocks of the frame shown

// A command may draw them while the picture's art has no window, as it has none until the screen
// has been built; that is no fault.
void DrawInto(lminst* layout, int object, const SHAPE* face, bool shot_clock) {
  if (!layout || !layout->objects[object].hwnd) return;
  WINDOW* window = LAYMAN_GetWindow(layout, object);
  if (!window || !face) return;
  {
    const ScopedLock lock(FELOCK);
    WINDOW_set(window);
    WINDOW_clear(0);
    SHAPE_draw(face, 0, 0);
    if (!shot_clock) OVERLAY_DrawClockText(0, 0, face->height);
    WINDOW_release();
  }
  if (const HWND art = layout->objects[object].hwnd) PostMessageA(art, kMsgSetDirty, 1, 0);
}

void DrawClocks() {
  if (!GAMESETUP.oneonone && GAMESETUP.mode != kModePractice)
    DrawInto(g_screen, transport::kGameClock, OVERLAYCLOCKGRAPHICS.clock, false);
  const int shot = MATCHGLOBALS.shotclock;
  const bool shown = GAMESETUP.shotclock && shot >= 0 && shot <= kShotClockShown &&
                     MATCHGLOBALS.situation == kSituationNone && shot < MATCHGLOBALS.gameclock;
  if (!shown) return LAYMAN_Hide(g_picture, picture::kShotClock);
  DrawInto(g_picture, picture::kShotClock, OVERLAYCLOCKGRAPHICS.shot, true);
  LAYMAN_Show(g_picture, picture::kShotClock);
}

// The stop button looks pressed while nothing runs, and the game thread says so once a frame; the
// window thread draws it.
std::atomic<int> g_stopShown = -1;

void ShowStopLook(int pressed) {
  if (g_stopShown.exchange(pressed) == pressed) return;
  if (const HWND stop = static_cast<lminst*>(g_screen)->objects[transport::kStopButton].hwnd)
    PostMessageA(stop, BM_SETSTATE, pressed, 0);
}

void ShowStopPressed() { ShowStopLook(1); }

void ShowTransportState() {
  ShowStopLook(V().mode == kTransportIdle || V().mode == kTransportStop ? 1 : 0);
}

// The frame

// The slider runs from the oldest frame to the newest.
int SliderFrame() { return std::max(REPLAYDATA.frames - 1 - REPLAYDATA.position, 0); }

void TakeCameraRequests() {
  if (g_manualWanted.exchange(false)) PCREPLAY_EnsureManual();
  const int wanted = g_cameraWanted.exchange(-1);
  if (wanted >= 0) PCREPLAY_SelectCamera(wanted);
}

void ConfirmScreenshot() {
  if (!V().screenshot || SCREENSHOT_IsRequested(0)) return;
  V().screenshot = false;
  for (lminst* layout : {static_cast<lminst*>(g_screen), g_panel}) LAYMAN_DisableLayout(layout);
  POPUP_Show(
      kPopupOk, true,
      [](int) {
        for (lminst* layout : {static_cast<lminst*>(g_screen), g_panel})
          LAYMAN_EnableLayout(layout);
      },
      1, TEXT_Get("TXT_SAVESCREEN"));
}

void Leave(int choice) {
  V().redraw = PCREPLAY_Command(kTransportStop) != 0;
  for (lminst* layout : {g_picture, g_panel}) LAYMAN_DisableLayout(layout);
  g_screen.Leave(choice);
}

// The cameras move on by the half ticks since they last did, at most ten at a time.
void AdvanceCameras() {
  constexpr uint32_t kMostHalfTicks = 10;
  const uint32_t now = TIMER_ticks();
  const uint32_t elapsed = now - V().camerastamp;
  if (elapsed < 2) return;
  CAM_Advance(static_cast<int>(std::min(elapsed / 2, kMostHalfTicks)), 0);
  V().camerastamp = now - (elapsed & 1);
}

// The picture of the replayed moment, right of the camera panel and above the transport. With the
// software driver it goes into the front end's background, which the controls over it restore;
// with a card the page is drawn afresh each frame, before the controls.
void DrawPicture(int left, int top, int right, int bottom, bool advance) {
  const ScopedLock lock(FELOCK);
  if (advance) {
    AdvanceCameras();
    PCREPLAY_PlaySounds();
  }
  MATCHGLOBALS.ticksincedraw = 0;
  // Once the match has gone, its renderer has too; a card's page is still cleared.
  if (!g_bInMatch) {
    if (!g_bSoftDriver) {
      RENDER_SelectWindow(braxel::kBackPage);
      RENDER_ClearScreen();
    }
    return;
  }
  WINDOW* const target = RENDER_Target();
  if (g_bSoftDriver) {
    if (!FE_BackgroundWindow()) return;
    RENDER_SetTarget(FE_BackgroundWindow());
  } else {
    RENDER_SelectWindow(braxel::kBackPage);
  }
  BALL_SelectForActor(ACTOR_Object(0));
  const int fonts = FONT_GetRenderMode();
  if (fonts != kFontMode3D) FONT_SetRenderMode(kFontMode3D);
  Draw_Picture(left, top, right, bottom);
  if (fonts != kFontMode3D) FONT_SetRenderMode(fonts);
  BALL_SelectForActor(ACTOR_Object(0));
  if (!g_bSoftDriver) return;
  RENDER_SetTarget(target);
  const int width = DISPLAYINFO.screen_width, height = DISPLAYINFO.screen_height;
  FE_RestoreBackgroundRect(left * kFrontEndWidth / width, top * kFrontEndHeight / height,
                           right * kFrontEndWidth / width, bottom * kFrontEndHeight / height);
}

void DrawViewerPicture(bool advance) {
  DrawPicture(V().viewx, 0, DISPLAYINFO.screen_width, V().viewh, advance);
}

// A click into the picture picks the player or the ball under it.
void TakePick() {
  if (!V().pick.exchange(false)) return;
  PICK_ObjectAt(V().pickx, V().picky);
  V().redraw = true;
}

// Once a front-end frame, on the game thread, with no lock held.
void Step(bool force) {
  if (!g_shown) return;
  // A card's page holds nothing of the last frame.
  const bool every_frame = !g_bSoftDriver;
  if (g_screen.IsLeaving()) {
    if (every_frame) DrawViewerPicture(false);
    return;
  }
  SYNCTASK_poll(1);
  ConfirmScreenshot();
  const int command = V().command.exchange(kTransportNone);
  if (command != kTransportNone) V().redraw = PCREPLAY_Command(command) != 0;
  if (!PCREPLAY_ApplySeek()) return Leave(kChoiceBack);
  if (LAYMAN_GetSliderPos(g_screen, transport::kFrameSlider) != SliderFrame())
    LAYMAN_SetSliderPos(g_screen, transport::kFrameSlider, SliderFrame(), false);
  TakeCameraRequests();
  TakePick();
  PCREPLAY_UpdateButtons();
  PCREPLAY_UpdateDrag();
  ShowTransportState();
  if (V().exit.exchange(false)) return Leave(V().exitchoice);
  if (!force && !V().redraw && !every_frame) {
    if (PCREPLAY_Command(kTransportIdle)) V().redraw = true;
    return;
  }
  DrawViewerPicture(true);
  V().redraw = PCREPLAY_Command(kTransportIdle) != 0;
}

// The replay's picture without the panels, for the screenshot that is saved next: it is shown
// over the whole screen, and the front end draws everything again after.
void DrawFullScreen() {
  {
    const ScopedLock lock(FELOCK);
    WINDOW* const target = RENDER_Target();
    if (g_bSoftDriver) RENDER_SetTarget(nullptr);
    RENDER_SelectWindow(braxel::kBackPage);
    BALL_SelectForActor(ACTOR_Object(0));
    Draw_Picture(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
    WINDOW_flush();
    WINDOW_flip();
    if (g_bSoftDriver) RENDER_SetTarget(target);
  }
  FE_RequestRedraw();
  PostMessageA(GRAPH_gethwnd(), kMsgMarkAllDirty, 0, 0);
}

// The labels of the panels and the lines around the picture, drawn through the card when the
// front end is, over the controls' layer.
struct Label3D {
  int object;
  const char* key;
};
constexpr Label3D kLabels3D[] = {
    {panel::kHeightLabel, "TXT_HEIGHT"},   {panel::kZoomLabel, "TXT_ZOOM"},
    {panel::kMoveLabel, "TXT_MOVE"},       {panel::kOrbitLabel, "TXT_ORBIT"},
    {panel::kReverseLabel, "TXT_REVERSE"}, {panel::kTargetLabel, "TXT_TARGET"}};
constexpr int kLabelDrop = 3;
constexpr int kCameraLabelRise = 8;

void PrintLabel(int x, int y, const char* key) {
  FONT_PrintAt(static_cast<int>((x)*FE_ScaleX()), static_cast<int>((y + kLabelDrop) * FE_ScaleY()),
               TEXT_Get(key));
}

void DrawEdges() {
  const float width = static_cast<float>(DISPLAYINFO.screen_width);
  const float height = static_cast<float>(DISPLAYINFO.screen_height);
  const float left = static_cast<float>(V().viewx), bottom = static_cast<float>(V().viewh);
  const uint32_t dark = VOColour_Get("COLOUR_REPLAY_LINE_DARK");
  const uint32_t light = VOColour_Get("COLOUR_REPLAY_LINE_LIGHT");
  RENDER_DrawLine(0, height - 1, width, height - 1, dark);
  RENDER_DrawLine(left, 0, left, bottom, dark);
  RENDER_DrawLine(width - 1, bottom, width - 1, height, dark);
  RENDER_DrawLine(0, 0, 0, height, light);
  RENDER_DrawLine(0, 0, left, 0, light);
  RENDER_DrawLine(left, bottom, width, bottom, light);
}

void DrawLabels3D() {
  if (!g_panel || !g_shown) return;
  const int fonts = FONT_GetRenderMode();
  if (fonts != kFontMode3D) FONT_SetRenderMode(kFontMode3D);
  FONT_Select(kFontGame80);
  FONT_SetColour(COLOURCACHE.text3);
  const intptr_t filter = g_braxel.getstate ? g_braxel.getstate(braxel::kFilter) : 1;
  RENDER_SetState(braxel::kFilter, 1);
  for (const Label3D& label : kLabels3D) {
    const laymanobj& object = g_panel->objects[label.object];
    const bool look = label.object == panel::kOrbitLabel && GAMESETUP.currentcamera == kCameraFree;
    PrintLabel(g_panel->x + object.x, g_panel->y + object.y, look ? "TXT_LOOK" : label.key);
  }
  const lminst* bar = g_screen;
  PrintLabel(bar->x + bar->objects[transport::kCameraLabel].x,
             g_panel->objects[panel::kHeightDown].y + g_panel->height - kCameraLabelRise,
             "TXT_CAMERA");
  RENDER_SetState(braxel::kFilter, static_cast<int>(filter));
  DrawEdges();
  if (fonts != kFontMode3D) FONT_SetRenderMode(fonts);
}

// A click into the picture asks for a pick there; letting go of the button ends a held one.
void OnMessage(HWND window, UINT message, WPARAM, LPARAM lparam) {
  if (message == WM_LBUTTONUP) return PCREPLAY_Hold(kHoldNone, kMsgPressedLookOff);
  if (message != WM_LBUTTONDOWN || !g_panel || !g_picture) return;
  int x = static_cast<int16_t>(lparam & 0xFFFF), y = static_cast<int16_t>(lparam >> 16);
  if (g_picture->frame && window == g_picture->frame) {
    x += g_panel->width;
  } else if (window != GRAPH_gethwnd()) {
    return;
  }
  const int bottom = kScreenHeight - static_cast<lminst*>(g_screen)->height;
  if (x < g_panel->width || x >= kScreenWidth || y < 0 || y >= bottom) return;
  V().pickx = x;
  V().picky = y;
  V().pick = true;
}

// Building and leaving

void CreatePanel() {
  g_panel = LAYMAN_Load("pcreplay1.lay", kLayoutScreen);
  for (int button : {panel::kReverseButton, panel::kMovePad, panel::kOrbitPad, panel::kTargetPad,
                     panel::kZoomOut, panel::kZoomIn, panel::kHeightUp, panel::kHeightDown})
    LAYMAN_CreateButton(g_panel, button, nullptr, nullptr, OnCameraPanel);
  // Through the card the labels are drawn over the controls instead.
  if (!FE_DrawsIn3D())
    for (const Label3D& label : kLabels3D) LAYMAN_CreateText(g_panel, label.object);
  LAYMAN_DisableLayout(g_panel);
}

void CreateTransport() {
  g_screen.Load();
  g_screen.CreateButtons(
      {transport::kStopButton, transport::kPlayButton, transport::kStepButton,
       transport::kForwardButton, transport::kBackwardsButton, transport::kStepBackButton,
       transport::kRewindButton, transport::kBackButton, transport::kSaveButton,
       transport::kScreenshotButton},
      OnTransport);
  // Saving a replay has no screen of its own.
  LAYMAN_Disable(g_screen, transport::kSaveButton);
  if (!FE_DrawsIn3D()) LAYMAN_CreateText(g_screen, transport::kCameraLabel);
  LAYMAN_CreateMultiButton(g_screen, transport::kCamera, "", nullptr, OnCameraButton);
  const int frames = REPLAYDATA.frames;
  LAYMAN_CreateSlider(g_screen, transport::kFrameSlider, 0, std::max(frames - 1, 0),
                      std::max(frames / 8, 1), 1, nullptr, nullptr, OnSlider);
  LAYMAN_CreateGenericArt(g_screen, transport::kGameClock, 0, nullptr);
}

void CreatePicture() {
  g_picture = LAYMAN_Load("pcreplay.lay", kLayoutScreen);
  LAYMAN_CreateGenericArt(g_picture, picture::kShotClock, 0, nullptr);
  LAYMAN_DisableLayout(g_picture);
}

void PCREPLAY_Shown() {
  LAYMAN_EnableLayout(g_picture);
  LAYMAN_EnableLayout(g_panel);
  ShowCamera();
  V().redraw = true;
}

void PCREPLAY_Exit(int) {
  FE_SetSceneStep(nullptr);
  FEDRAW_SetSceneHooks(nullptr, nullptr);
  SCREENSHOT_SetPicture(nullptr);
  g_pickSelect = nullptr;
  g_shown = false;
  PCREPLAY_EndDrag();
  V().drawclocks = V().showcamera = V().stopbutton = nullptr;
  g_replayDragEnded = nullptr;
  PCREPLAY_RestoreMatchState();
  GAMESETUP.currentcamera = static_cast<uint8_t>(V().savedcamera);
  std::copy(V().savedzoom, V().savedzoom + 2, g_currentCamera->zoomsmooth);
  V().redraw = false;
  for (lminst** layout : {&g_picture, &g_panel}) LAYMAN_Free(std::exchange(*layout, nullptr));
  if (std::exchange(g_loadedClocks, false)) OVERLAY_FreeClocks();
  CRITSECT_destroy(std::exchange(PCREPLAYLOCK, nullptr));
  V().exit = false;
}

// Keeps what the replay changes, and starts the recording at the camera that the match used.
bool StartPlayback() {
  std::copy(g_currentCamera->zoomsmooth, g_currentCamera->zoomsmooth + 2, V().savedzoom);
  V().command = kTransportNone;
  V().seek = -1;
  V().exit = false;
  PCREPLAY_SaveMatchState();
  V().savedcamera = GAMESETUP.currentcamera;
  GAMESETUP.currentcamera =
      static_cast<uint8_t>(PCREPLAY_CameraAt(PCREPLAY_CameraPosition(GAMESETUP.currentcamera)));
  CAM_Set(GAMESETUP.currentcamera, 0, nullptr);
  if (REPLAY_Start() == 1 && REPLAY_ApplyFrame(REPLAYDATA.position)) return true;
  PCREPLAY_RestoreMatchState();
  GAMESETUP.currentcamera = static_cast<uint8_t>(V().savedcamera);
  return false;
}

}  // namespace

void PCREPLAY_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  if (!PCREPLAYLOCK) PCREPLAYLOCK = CRITSECT_create();
  // Too short a recording shows nothing and goes back.
  if (!StartPlayback()) {
    CRITSECT_destroy(std::exchange(PCREPLAYLOCK, nullptr));
    SCREEN_Set(SCREEN_GetPrevious());
    return;
  }
  // The recording's frame brought the camera that the match looked through; the replay's own is
  // the one that the chooser shows.
  PCREPLAY_TargetBall();
  CAM_Set(GAMESETUP.currentcamera, kCameraCut, nullptr);
  PCREPLAY_StartPacing();
  if (!OVERLAYCLOCKGRAPHICS.clock) {
    OVERLAY_LoadClocks();
    g_loadedClocks = true;
  }
  CreatePicture();
  CreateTransport();
  CreatePanel();
  V().drawclocks = DrawClocks;
  V().showcamera = ShowCamera;
  V().stopbutton = ShowStopPressed;
  g_replayDragEnded = DragEnded;
  DrawClocks();
  V().viewx = DISPLAYINFO.screen_width * g_panel->width / kScreenWidth;
  V().viewh = DISPLAYINFO.screen_height * (kScreenHeight - static_cast<lminst*>(g_screen)->height) /
              kScreenHeight;
  V().redraw = true;
  g_shown = true;
  g_stopShown = -1;
  ShowStopPressed();
  g_pickSelect = PCREPLAY_SelectTarget;
  SCREENSHOT_SetPicture(DrawFullScreen);
  if (FE_DrawsIn3D()) FEDRAW_SetSceneHooks(nullptr, DrawLabels3D);
  FE_SetSceneStep(Step);
  g_screen.Show(kWipeCut);
}
