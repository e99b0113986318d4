// The keyboard and the mouse as devices whose state can be read at any time. A device answers only
// while it is acquired, and loses that when the player switches to another program.
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"

enum DirectInputResult : int {
  DI_OK = 0,
  DI_NOEFFECT = 1,
  DIERR_INPUTLOST = -1,
  DIERR_NOTACQUIRED = -2,
  DIERR_ACQUIRED = -3,
  DIERR_OTHERAPPHASPRIO = -4,
  DIERR_INVALIDPARAM = -5,
  DIERR_UNSUPPORTED = -6,
  DIERR_NOTINITIALIZED = -7,
};

constexpr DWORD DIDEVTYPE_MOUSE = 2;
constexpr DWORD DIDEVTYPE_KEYBOARD = 3;
constexpr DWORD DIDEVTYPE_JOYSTICK = 4;

constexpr DWORD DISCL_EXCLUSIVE = 1;
constexpr DWORD DISCL_NONEXCLUSIVE = 2;
constexpr DWORD DISCL_FOREGROUND = 4;

enum DirectInputProperty { DIPROP_BUFFERSIZE, DIPROP_AXISMODE, DIPROP_GRANULARITY };
constexpr DWORD DIPROPAXISMODE_ABS = 0;
constexpr DWORD DIPROPAXISMODE_REL = 1;

struct DIDEVICEINSTANCEA {
  DWORD dwDevType;
  std::string tszInstanceName;
  std::string tszProductName;
};

struct DIDEVCAPS {
  bool attached;
  DWORD dwAxes;
  DWORD dwButtons;
  DWORD dwPOVs;
};

// The mouse's state. The keyboard's is 256 bytes by key; in both, 0x80 is "down".
struct DIMOUSESTATE {
  LONG lX;
  LONG lY;
  LONG lZ;
  BYTE rgbButtons[4];
};

class DirectInputDevice {
 public:
  virtual ~DirectInputDevice() = default;

  virtual DirectInputResult Acquire() = 0;
  virtual DirectInputResult Unacquire() = 0;
  virtual DirectInputResult GetDeviceState(DWORD size, void* state) = 0;

  // Settings are refused while the device is acquired.
  virtual DirectInputResult SetCooperativeLevel(HWND window, DWORD level) = 0;
  virtual DirectInputResult SetProperty(DirectInputProperty property, DWORD value) = 0;

  // An axis or button is named by its offset in the device's state.
  virtual DirectInputResult GetProperty(DirectInputProperty property, DWORD offset,
                                        DWORD* value) = 0;
  virtual bool HasObject(DWORD offset) = 0;
  virtual DirectInputResult GetDeviceInfo(DIDEVICEINSTANCEA* info) = 0;
  virtual DirectInputResult GetCapabilities(DIDEVCAPS* caps) = 0;
};

// The system's keyboard or mouse; null for any other type.
std::unique_ptr<DirectInputDevice> DirectInputCreateDevice(DWORD type);
