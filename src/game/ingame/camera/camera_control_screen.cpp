// The camera of the match over the suspended match, which the front end draws above the panel
// through the camera chosen, so that each change is seen at once. The window thread's callbacks
// edit the camera settings of GAMESETUP and move the camera under FELOCK.
#include "game/ingame/camera/camera_control.h"

#include <algorithm>
#include <array>

#include "game/animation/cameras/cameras.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/render/camera.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "layouts/camctrl.h"

namespace {

using namespace layouts::camctrl;

constexpr int kWidestZoom = 0, kClosestZoom = 255;
constexpr int kZoomPage = 32;

// What the screen may change, as it was on the entry.
struct CameraSettings {
  uint8_t camera, reverse, keyzoom;
  std::array<uint8_t, kCameraCount> zoom;
};

CameraSettings g_atEntry;
const char* g_names[kCameraCount];

void OnExit(int choice);
Screen g_screen({.name = "camctrl", .on_exit = OnExit, .next_screen = [](int) {
                   return SCREEN_AfterGame();
                 }});

CameraSettings Current() {
  CameraSettings settings = {
      GAMESETUP.currentcamera, GAMESETUP.reverseangle, GAMESETUP.zoomintokey, {}};
  std::copy_n(GAMESETUP.camzoom, kCameraCount, settings.zoom.begin());
  return settings;
}

void Apply(const CameraSettings& settings) {
  GAMESETUP.currentcamera = settings.camera;
  GAMESETUP.reverseangle = settings.reverse;
  GAMESETUP.zoomintokey = settings.keyzoom;
  std::copy(settings.zoom.begin(), settings.zoom.end(), GAMESETUP.camzoom);
  GAMESETUP.currentzoom = GAMESETUP.camzoom[std::min<int>(settings.camera, kCameraCount - 1)];
}

int Camera() { return std::min<int>(GAMESETUP.currentcamera, kCameraCount - 1); }

// The camera of the match takes the settings, and the picture behind the panel is drawn again
// through it.
void TakeCamera() {
  {
    const ScopedLock lock(FELOCK);
    CAM_SetFlag(0, GAMESETUP.reverseangle ? 1 : 0);
    CAM_Set(GAMESETUP.currentcamera, kCameraCut, nullptr);
    CAM_UpdateAll(0, 0);
  }
  FE_RequestRedraw();
}

void ShowValues() {
  LAYMAN_SetSliderPos(g_screen, kZoom, GAMESETUP.camzoom[Camera()], /*notify=*/false);
  LAYMAN_SetCheck(g_screen, kReverse, GAMESETUP.reverseangle);
  LAYMAN_SetCheck(g_screen, kKeyZoom, GAMESETUP.zoomintokey);
}

void Changed() {
  GAMESETUP.currentzoom = GAMESETUP.camzoom[Camera()];
  TakeCamera();
}

// The broadcast cameras in the order of the function keys' list.
int Position() {
  for (int position = 0; position < kCameraCount; ++position)
    if (CAMLIST_At(position) == Camera()) return position;
  return 0;
}

void ChooseCamera(int position) {
  GAMESETUP.currentcamera = static_cast<uint8_t>(CAMLIST_At(position));
  ShowValues();
  Changed();
}

Selector CameraChooser() { return {kCamera, kCameraList, g_names, Position(), ChooseCamera}; }

void OnCamera(KOVMLTIBUTDATA*, int code) { CameraChooser().Handle(g_screen, code); }

void OnZoom(KOVSLIDERDATA* slider, int) {
  GAMESETUP.camzoom[Camera()] =
      static_cast<uint8_t>(std::clamp(slider->position, kWidestZoom, kClosestZoom));
  Changed();
}

void OnSwitch(int object) {
  uint8_t& value = object == kReverse ? GAMESETUP.reverseangle : GAMESETUP.zoomintokey;
  value = !value;
  ShowValues();
  Changed();
}

// Each control tells what it does while the pointer is over it or its label.
struct Help {
  int object, label;
  const char* key;
};
constexpr Help kHelps[] = {{kCamera, kCameraLabel, "TXT_CAMERA_HELP"},
                           {kZoom, kZoomLabel, "TXT_ZOOM_HELP"},
                           {kReverse, kReverseLabel, "TXT_REVERSE_HELP"},
                           {kKeyZoom, kKeyZoomLabel, "TXT_KEY_ZOOM_HELP"}};

void OnHover(KOVTEXTCONTROL* text, int code) {
  const auto help = std::ranges::find(kHelps, text->id, &Help::label);
  const bool shown = help != std::end(kHelps) && code == kMsgPointerEntered;
  LAYMAN_SetText(g_screen, kHelp, shown ? TEXT_Get(help->key) : "");
}

void OnExit(int choice) {
  if (choice == kChoiceBack) {
    Apply(g_atEntry);
  } else {
    CAM_SaveSettings();
  }
  TakeCamera();
}

void CreateControls() {
  g_screen.CreateTexts({kTitle, kHelp});
  for (const Help& help : kHelps)
    LAYMAN_CreateText(g_screen, help.label, nullptr, 0, nullptr, nullptr, OnHover);
  CameraChooser().Create(g_screen, OnCamera);
  LAYMAN_CreateSlider(g_screen, kZoom, kWidestZoom, kClosestZoom, kZoomPage, 1, nullptr, nullptr,
                      OnZoom);
  for (const int check_box : {kReverse, kKeyZoom})
    LAYMAN_CreateCheckbox(g_screen, check_box, Pressed<OnSwitch>, 0);
}

}  // namespace

void CameraControl_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_atEntry = Current();
  for (int position = 0; position < kCameraCount; ++position)
    g_names[position] = CAM_GetNameText(CAMLIST_At(position));
  g_screen.Load();
  CreateControls();
  ShowValues();
  g_screen.AddToolbar();
  TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit | kToolbarMenuBits);
  g_screen.Show();
}
