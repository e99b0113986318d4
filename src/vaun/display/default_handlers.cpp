// What the main window does with a message until a module sets a handler of its own.

#include <algorithm>

#include "platform/message_queue.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/display/window_layer.h"
#include "vaun/input/cursor.h"
#include "vaun/input/key_events.h"
#include "vaun/input/key_hook.h"
#include "vaun/input/keyboard_type.h"

namespace window_layer {
namespace {

struct Switch {
  UINT read;
  UINT write;
  std::atomic<bool> was_on;
};

Switch switches[] = {{SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE, false},
                     {SPI_GETPOWEROFFACTIVE, SPI_SETPOWEROFFACTIVE, false}};

// A message for the main window, and its answer.
struct Call {
  bool full_screen;
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT& result;
};

bool OnActivateApp(const Call& call) {
  active = call.wparam != 0;
  return false;
}

bool OnActivate(const Call& call) {
  const bool in_use = LOWORD(call.wparam) != WA_INACTIVE && !HIWORD(call.wparam);
  KEY_suspendhook(!in_use);
  if (!in_use) {
    ShowCursor(TRUE);
    KEY_releaseall();
  }
  call.result = DefWindowProcA(call.window, call.message, call.wparam, call.lparam);
  return true;
}

bool OnPlaceChanged(const Call& call) {
  if (!call.full_screen) {
    RecordOrigin();
    GRAPH_requestredraw();
  }
  return false;
}

bool OnClose(const Call&) {
  PostQuitMessage(0);
  return true;
}

bool OnDestroy(const Call&) { return false; }

bool OnPaint(const Call& call) {
  if (call.full_screen) SetForegroundWindow(call.window);
  {
    const ScopedLock lock(SYSLOCK());
    PAINTSTRUCT paint;
    BeginPaint(call.window, &paint);
    EndPaint(call.window, &paint);
  }
  if (!call.full_screen) GRAPH_requestredraw();
  call.result = 1;
  return true;
}

bool OnEraseBackground(const Call& call) { return call.full_screen; }

bool OnSettingChange(const Call& call) {
  if (call.full_screen) SuspendScreenSaver();
  return false;
}

bool OnSystemCommand(const Call& call) {
  const WPARAM command = call.wparam & 0xFFF0;
  return call.full_screen && command != SC_MINIMIZE && command != SC_MAXIMIZE &&
         command != SC_CLOSE && command != SC_RESTORE;
}

bool OnDestroyRequest(const Call&) {
  destroy_requested = true;
  return true;
}

int ScanCodeOf(LPARAM lparam) { return KEY_standardscancode(KeyScanCode(lparam)); }

void PutKey(int code, LPARAM lparam) {
  const int repeats = std::min(KeyRepeatCount(lparam), KEYRING_size());
  for (int i = 0; i < repeats; ++i) KEYRING_put(code, ScanCodeOf(lparam), lparam & kKeyExtended);
}

bool OnCharacter(const Call& call) {
  PutKey(LOWORD(call.wparam), call.lparam);
  return true;
}

bool OnKeyDown(const Call& call) {
  KEY_setdown(ScanCodeOf(call.lparam), true);
  const int code = KEY_extendedcode(call.message, call.wparam);
  if (code) PutKey(code, call.lparam);
  return code != 0;
}

bool OnKeyUp(const Call& call) {
  KEY_setdown(ScanCodeOf(call.lparam), false);
  return false;
}

template <bool kIsPress>
bool OnMouse(const Call& call) {
  const POINT point = UnpackPoint(call.lparam);
  const int buttons = (call.wparam & MK_LBUTTON ? CURSOR_LEFT : 0) |
                      (call.wparam & MK_RBUTTON ? CURSOR_RIGHT : 0) |
                      (call.wparam & MK_MBUTTON ? CURSOR_MIDDLE : 0);
  CURSOR_move(point.x, point.y, buttons, kIsPress);
  return false;
}

bool OnPowerBroadcast(const Call& call) {
  call.result = BROADCAST_QUERY_DENY;
  return true;
}

template <bool (*kHandle)(const Call&)>
void Handle(std::initializer_list<UINT> messages) {
  const WINMSGHANDLER for_main_window = [](DISPLAY* display, HWND window, UINT message,
                                           WPARAM wparam, LPARAM lparam, LRESULT* result) {
    return window == display->window &&
           kHandle({display->full_screen, window, message, wparam, lparam, *result});
  };
  for (UINT message : messages) WINMSG_sethandler(message, for_main_window);
}

}  // namespace

void InstallDefaultHandlers() {
  Handle<OnActivateApp>({WM_ACTIVATEAPP});
  Handle<OnActivate>({WM_ACTIVATE});
  Handle<OnPlaceChanged>({WM_SIZE, WM_MOVE});
  Handle<OnClose>({WM_CLOSE});
  Handle<OnDestroy>({WM_DESTROY});
  Handle<OnPaint>({WM_PAINT});
  Handle<OnEraseBackground>({WM_ERASEBKGND});
  Handle<OnSettingChange>({WM_SETTINGCHANGE});
  Handle<OnSystemCommand>({WM_SYSCOMMAND});
  Handle<OnDestroyRequest>({kDestroyMessage});
  Handle<OnCharacter>({WM_CHAR});
  Handle<OnKeyDown>({WM_KEYDOWN, WM_SYSKEYDOWN});
  Handle<OnKeyUp>({WM_KEYUP, WM_SYSKEYUP});
  Handle<OnMouse<true>>({WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN, WM_LBUTTONDBLCLK,
                         WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK});
  Handle<OnMouse<false>>({WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP, WM_MOUSEMOVE});
  Handle<OnPowerBroadcast>({WM_POWERBROADCAST});
}

void SuspendScreenSaver() {
  for (Switch& each : switches) {
    BOOL on = FALSE;
    SystemParametersInfoA(each.read, 0, &on, 0);
    if (!on) continue;
    each.was_on = true;
    SystemParametersInfoA(each.write, FALSE, nullptr, SPIF_SENDWININICHANGE);
  }
}

void ResumeScreenSaver() {
  for (Switch& each : switches)
    if (each.was_on.exchange(false))
      SystemParametersInfoA(each.write, TRUE, nullptr, SPIF_SENDWININICHANGE);
}

}  // namespace window_layer
