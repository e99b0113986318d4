#include "game/input/input_service.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "game/base/network_game.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/controls/key_reflectors.h"
#include "game/frontend/frame.h"
#include "game/input/controller_queues.h"
#include "game/input/input_state.h"
#include "game/input/joystick_polling.h"
#include "game/input/key_sequences.h"
#include "game/render/camera.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/player_input.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/input/joystick.h"
#include "vaun/input/key_events.h"
#include "vaun/input/scan_codes.h"

using namespace input;

namespace {

constexpr int kScanCodeMask = 0x7F;
constexpr uint32_t kFirstRepeatTicks = 30;
constexpr uint32_t kRepeatTicks = 7;

// From F1 on.
constexpr CameraId kFunctionKeyCameras[] = {kCameraPress,    kCameraWire,   kCameraClassic,
                                            kCameraSideline, kCameraFollow, kCameraOverhead,
                                            kCameraBehind};

// The camera that a function key chose on the window's thread, until the game thread makes it
// current: the camera record and the set-up's camera fields are read by the game thread all
// through a match, so only it writes them. The last key before the game thread looks wins.
constexpr int kNoKeyCamera = -1;
std::atomic<int> key_camera = kNoKeyCamera;

struct HookedMessage {
  UINT message;
  std::atomic<WINMSGHANDLER> previous;
};
HookedMessage hooked[] = {{WM_KEYDOWN}, {WM_SYSKEYDOWN}, {WM_KEYUP}, {WM_SYSKEYUP}, {WM_CHAR}};

constexpr bool kReflectKeys = false;

std::atomic<int> last_key_down;  // a virtual key, until the key repeat has taken it
uint32_t last_keyboard_actions[2];

struct {
  int key;
  uint32_t time;
  uint32_t delay;
} repeat;

void Reflect(UINT message, WPARAM wparam, LPARAM lparam) {
  if (kReflectKeys) USERINPUT_ReflectKey(message, wparam, lparam);
}

void AnnounceKeyboardActions() {
  size_t found = 0;
  for (int user = 0; user < USERINPUT_MAXLOCALUSERS; ++user) {
    if (USERINPUT_GetOption(user, kInputDeviceKind) != kDeviceKeyboard) continue;
    const uint32_t actions = USERINPUT_GetUserActions(user);
    if (actions != std::exchange(last_keyboard_actions[found], actions))
      PostMessageA(GRAPH_gethwnd(), kMsgInputChanged, MAKEWPARAM(user, kInputKeyboard), 0);
    if (++found == std::size(last_keyboard_actions)) return;
  }
}

void SelectCameraByFunctionKey(WPARAM key) {
  if (!g_bInMatch || FE_IsActive() || KEY_isdown(kScanAlt)) return;
  if (GAMESETUP.mode == kModeThreePoint || GAMESETUP.cameralocked) return;
  if (GAMESETUP.practice && (key == VK_F5 || key == VK_F7)) return;
  if (key - VK_F1 < std::size(kFunctionKeyCameras)) key_camera = kFunctionKeyCameras[key - VK_F1];
}

// Returns whether the key was used up.
bool NoteKeyDown(WPARAM key) {
  if (MP_IsActive() ? !ControllerInput_IsEnabled() : key != VK_NUMLOCK) key_pressed = true;
  last_key_down = static_cast<int>(key);
  SelectCameraByFunctionKey(key);
  if (GAMESETUP.attractstate == kAttractOff) VOCT_ResetIdleTimer();
  return VOCT_EndAttractMode();
}

bool OnKeyMessage(DISPLAY* display, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                  LRESULT* result) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  if (down && NoteKeyDown(wparam)) return true;
  if (down || up) Reflect(message, wparam, lparam);
  if (up || (down && !(lparam & kKeyWasDown))) RecordKey(KeyScanCode(lparam), down);

  // This is what keeps the table of keys that are down.
  const WINMSGHANDLER previous =
      std::ranges::find(hooked, message, &HookedMessage::message)->previous;
  const bool handled = previous ? previous(display, window, message, wparam, lparam, result) : !up;
  if (down || up) AnnounceKeyboardActions();
  return handled;
}

void HookKeys() {
  for (HookedMessage& hook : hooked) {
    hook.previous = WINMSG_gethandler(hook.message);
    WINMSG_sethandler(hook.message, OnKeyMessage);
  }
}

void UnhookKeys() {
  for (const HookedMessage& hook : hooked) WINMSG_sethandler(hook.message, hook.previous);
}

// One that is down, or else one that was tapped since the last look; 0 for none.
int KeyToRepeat() {
  constexpr int kModifiers[] = {kScanControl, kScanLeftShift, kScanRightShift, kScanAlt};
  const int tapped = last_key_down.exchange(0);
  for (int key = 1; key < kScanCodeMask; ++key)
    if (KEY_isdown(key) && !std::ranges::count(kModifiers, key)) return key;
  const int key = platform::KeyOf(tapped) & kScanCodeMask;
  return std::ranges::count(kModifiers, key) ? 0 : key;
}

}  // namespace

bool USERINPUT_Init() {
  if (active) return true;
  USERINPUT_RemoveKeyReflectors(nullptr, 0, 0);
  ControllerInput_Init();
  ControllerInput_Flush();
  JOY_init();
  {
    ScopedLock lock(USERINPUT_Lock());
    std::ranges::fill(devices, INPUTDEVICE{});
    USERINPUT_LoadDeviceConfig(kAllUsers, false);
  }

  active = true;
  if (!StartJoystickPolling()) {
    active = false;
    DEBUG_printf("Could not start joystick polling thread!\n");
    return false;
  }
  HookKeys();
  return true;
}

void USERINPUT_Shutdown() {
  if (!active.exchange(false)) return;
  USERINPUT_RemoveKeyReflectors(nullptr, 0, 0);
  UnhookKeys();
  StopJoystickPolling();
  ControllerInput_Shutdown();
}

bool USERINPUT_TakeKeyPress() {
  return key_pressed.exchange(false) || GAMESETUP.attractstate == kAttractEnding;
}

void USERINPUT_SetKeyPress(bool pressed) { key_pressed = pressed; }

void USERINPUT_ReleaseKeys() {
  for (VirtualKey key : {VK_ESCAPE, VK_RETURN})
    if (GetKeyState(key) < 0) keybd_event(key, platform::KeyOf(key), KEYEVENTF_KEYUP, 0);
}

void USERINPUT_WaitKeyUp(int scan_code) {
  while (KEY_isdown(scan_code & kScanCodeMask)) THREAD_sleep(1);
}

int USERINPUT_KeyRepeat() {
  const int key = KeyToRepeat();
  const uint32_t now = TIMER_ticks();
  if (key == repeat.key && now - repeat.time < repeat.delay) return 0;
  repeat = {key, now, key == repeat.key ? kRepeatTicks : kFirstRepeatTicks};
  return key;
}

int CAMERA_SelectByKey(int camera) {
  if (const int scene = g_cameraKeysSceneRunning ? g_cameraKeysSceneRunning() : 0) return scene;
  if (camera < 0 || camera >= kCameraCount) return 0;
  ScopedLock lock(FELOCK);
  g_currentCamera->id = camera;
  g_currentCamera->update = true;
  GAMESETUP.currentcamera = static_cast<uint8_t>(camera);
  GAMESETUP.currentzoom = GAMESETUP.camzoom[camera];
  return CAM_SaveSettings() ? 1 : 0;
}

void CAMERA_ApplyKey() {
  const int camera = key_camera.exchange(kNoKeyCamera);
  if (camera != kNoKeyCamera) CAMERA_SelectByKey(camera);
}
