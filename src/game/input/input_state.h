// What the input service's files share.
#pragma once

#include <atomic>

#include "game/input/user_input.h"
#include "vaun/core/threads/critsect.h"

namespace input {

// Users 0 and 1 play by joystick or not at all; these fall back on the keyboard.
constexpr int kFirstKeyboardUser = 2;

struct INPUTUSER {
  int16_t skilllevel;
  int16_t shotcontrol;
  int16_t movement;
  int16_t roleplaying;
  int16_t analogmode;
  int32_t kind;  // InputDeviceKind
  uint32_t bindings[kActionCount];
};

// Under USERINPUT_Lock. A joystick belongs to the user with its slot's number.
inline INPUTUSER users[USERINPUT_MAXLOCALUSERS];
inline INPUTDEVICE devices[USERINPUT_MAXLOCALUSERS];

inline std::atomic<bool> active;
inline std::atomic<bool> key_pressed;
inline std::atomic<bool> devices_changed;

// Asserts it, too.
bool IsUser(int usernum);

// The joystick of an InputDeviceKind; null for any other kind.
INPUTDEVICE* JoystickOf(int kind);

// The code that binds an action to the stick's direction, for kActionUp to kActionRight.
constexpr uint32_t StickCode(int action) { return kStickUp << action; }

// The number, from 1, of the button that a code binds.
int ButtonNumber(uint32_t code);

}  // namespace input
