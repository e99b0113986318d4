#include "vaun/input/mouse.h"

#include <atomic>

#include "platform/window_messages.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/input/cursor.h"
#include "vaun/input/device.h"
#include "vaun/input/outputs.h"

namespace {

constexpr uint8_t kCursorButtonPressed = 112;

struct Range {
  int minimum;
  int maximum;
};

struct Mouse {
  MOUSESTATE state = {DIDEVTYPE_MOUSE};
  Range x = {0, 640};
  Range y = {0, 480};
  Range z = {0, 100};
  int input_mode = MOUSE_CURSOR;
  int motion_mode = MOUSE_ABSOLUTE;
  int clamp = 1;
};

Mouse mouse;
std::unique_ptr<DirectInputDevice> device;
DIDEVINFO device_info;
std::atomic<int> wheel_notches = 0;  // counted on the window thread

bool OnWheel(DISPLAY*, HWND window, UINT, WPARAM wparam, LPARAM, LRESULT*) {
  if (window == GRAPH_gethwnd())
    wheel_notches += static_cast<int16_t>(HIWORD(wparam)) / WHEEL_DELTA;
  return false;
}

void ShutDown() {
  if (device) device->Unacquire();
  device.reset();
}

void Advance(int32_t& axis, int motion, Range range) {
  axis += motion;
  if (mouse.clamp) axis = HoldWithin(axis, range.minimum, range.maximum);
}

void ReadCursor() {
  MOUSESTATE& state = mouse.state;
  int buttons;
  CURSOR_read(&buttons, &state.x, &state.y);
  Advance(state.z, wheel_notches.exchange(0), mouse.z);
  for (int i = 0; i < 4; ++i)
    state.buttons[i] = i < 3 && (buttons >> i & 1) ? kCursorButtonPressed : 0;
}

void ReadDevice() {
  MOUSESTATE& state = mouse.state;
  DIMOUSESTATE motion = {};
  if (DIDEV_getstate(device.get(), &motion, sizeof motion) == DI_OK)
    std::ranges::copy(motion.rgbButtons, state.buttons);
  motion.lZ /= DIDEV_getgranularity(device.get(), offsetof(DIMOUSESTATE, lZ));

  if (mouse.motion_mode == MOUSE_RELATIVE) {
    state.x = motion.lX;
    state.y = motion.lY;
    state.z = motion.lZ;
  } else {
    Advance(state.x, motion.lX, mouse.x);
    Advance(state.y, motion.lY, mouse.y);
    Advance(state.z, motion.lZ, mouse.z);
  }
}

bool SetInputMode(int mode) {
  mouse.input_mode = mode;
  if (mode == MOUSE_CURSOR) {
    if (device) device->Unacquire();
    return true;
  }
  if (!device) return false;
  if (device->SetCooperativeLevel(GRAPH_gethwnd(), DIDEV_levelof(mode)) == DI_OK) return true;

  // An acquired device refuses new settings.
  if (device->Unacquire() < DI_OK) return false;
  const DirectInputResult result =
      device->SetCooperativeLevel(GRAPH_gethwnd(), DIDEV_levelof(mode));
  device->Acquire();
  return result == DI_OK;
}

bool Set(int code, int value) {
  switch (code) {
    case MOUSE_X: mouse.state.x = value; break;
    case MOUSE_Y: mouse.state.y = value; break;
    case MOUSE_Z: mouse.state.z = value; break;
    case MOUSE_INPUTMODE: return SetInputMode(value);
    case MOUSE_MOTIONMODE: mouse.motion_mode = value; break;
    case MOUSE_CLAMP: mouse.clamp = value; break;
    default: ERROR_report("[MOUSE] - Invalid setstate\n"); return false;
  }
  return true;
}

}  // namespace

bool MOUSE_init() {
  CURSOR_init();
  WINMSG_sethandler(WM_MOUSEWHEEL, OnWheel);
  mouse = {};
  wheel_notches = 0;
  device = DirectInputCreateDevice(DIDEVTYPE_MOUSE);
  if (DIDEV_setaxismode(device.get(), MOUSE_RELATIVE) != DI_OK) {
    device.reset();
    return false;
  }
  CURSOR_setlimits(mouse.x.minimum, mouse.y.minimum, mouse.x.maximum, mouse.y.maximum);
  SYS_atexit(ShutDown);
  return true;
}

bool MOUSE_setstate(int code, int value) {
  const bool done = Set(code, value);
  if (mouse.input_mode == MOUSE_CURSOR) CURSOR_setpos(mouse.state.x, mouse.state.y);
  return done;
}

intptr_t MOUSE_getstate(int code) {
  switch (code) {
    case MOUSE_DEVICEINFO:
      if (DIDEV_getinfo(device.get(), &device_info) != DI_OK) return 0;
      return reinterpret_cast<intptr_t>(&device_info);
    case MOUSE_STATE:
      (mouse.input_mode == MOUSE_CURSOR ? ReadCursor : ReadDevice)();
      return reinterpret_cast<intptr_t>(&mouse.state);
    case MOUSE_INPUTMODE: return mouse.input_mode;
    case MOUSE_MOTIONMODE: return mouse.motion_mode;
    case MOUSE_CLAMP: return mouse.clamp;
    default: ERROR_report("[MOUSE] - Invalid getstate\n"); return 0;
  }
}

void MOUSE_setlimits(int min_x, int min_y, int min_z, int max_x, int max_y, int max_z) {
  mouse.x = {min_x, max_x};
  mouse.y = {min_y, max_y};
  mouse.z = {min_z, max_z};
  CURSOR_setlimits(min_x, min_y, max_x, max_y);
}

void MOUSE_getlimits(int* min_x, int* min_y, int* min_z, int* max_x, int* max_y, int* max_z) {
  SetOutputs<int>({{min_x, mouse.x.minimum},
                   {min_y, mouse.y.minimum},
                   {min_z, mouse.z.minimum},
                   {max_x, mouse.x.maximum},
                   {max_y, mouse.y.maximum},
                   {max_z, mouse.z.maximum}});
}
