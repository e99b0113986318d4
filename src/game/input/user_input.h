// The four local users: each one's device, bindings and play options. Any thread.
#pragma once

#include <cstdint>

constexpr int USERINPUT_MAXLOCALUSERS = 4;
constexpr int kAllUsers = -1;

enum InputAction : int {
  kActionUp,
  kActionDown,
  kActionLeft,
  kActionRight,
  kActionTurbo,
  kActionPlayCalling,
  kActionDirectPassSwitch,
  kActionPause,

  // Offence.
  kActionShoot,
  kActionPass,
  kActionPivot,
  kActionDunk,
  kActionDrive,
  kActionCrossover,

  // Defence.
  kActionSteal,
  kActionJump,
  kActionSwitch,
  kActionHandCheck,
  kActionLastManBack,
  kActionFaceUp,

  kActionCount,
};

enum USERINPUTOPTION : int {
  kInputShotControl,
  kInputMovement,
  kInputDeviceKind,
  kInputSkillLevel,
  kInputAnalogMode,
  kInputRolePlaying,
};

// As the shot control or the skill level: whatever the game is set to.
constexpr int kAsGameSetting = -1;

// The joystick of slot n is kDeviceJoystick + n.
enum InputDeviceKind : int { kDeviceNone, kDeviceKeyboard, kDeviceJoystick };

// A binding is a device kind and a code: a scan code, a button's bit, or one of these. 0 is none.
constexpr uint32_t kStickUp = 0x10000;
constexpr uint32_t kStickDown = 0x20000;
constexpr uint32_t kStickLeft = 0x40000;
constexpr uint32_t kStickRight = 0x80000;

constexpr uint32_t MakeBinding(int kind, uint32_t code) { return uint32_t(kind) << 28 | code; }
constexpr int BindingKind(uint32_t binding) { return static_cast<int>(binding >> 28); }
constexpr uint32_t BindingCode(uint32_t binding) { return binding & 0x0FFFFFFF; }

// A joystick slot, as last polled. Other threads read it under USERINPUT_Lock.
struct INPUTDEVICE {
  enum Direction : uint16_t { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
  static constexpr int kMaxButtons = 32;

  uint32_t x;
  uint32_t y;
  uint32_t buttons;
  uint16_t directions;
  int axes;  // JOYAXES
  int buttoncount;
  bool present;
  uint32_t lastbuttons;
  uint16_t lastdirections;
  bool lastpresent;
  char name[64];
  char buttonnames[kMaxButtons][15];
};

struct CRITSECT;
CRITSECT* USERINPUT_Lock();

// From devcfgs.ini, else from inpdevs.ini; with `defaults`, from the latter alone. Both calls take
// kAllUsers. Saving is false when the file could not be written.
void USERINPUT_LoadDeviceConfig(int user, bool defaults);
bool USERINPUT_SaveDeviceConfig(int user);
void USERINPUT_ClearUsers();

// Bit n for each InputAction n being pressed. The top byte is the stick's deflection, 0 to 15, x in
// its low half; a key counts as full deflection. 0 while the service is stopped.
uint32_t USERINPUT_GetUserActions(int user);

// Setting returns the old value.
int USERINPUT_GetOption(int user, int option);
int USERINPUT_SetOption(int user, int option, int value);

// Setting takes the binding from all other actions and users, except that one user's offence and
// defence may share it.
uint32_t USERINPUT_GetBinding(int user, int action);
void USERINPUT_SetBinding(int user, int action, uint32_t binding);

// Texts for the player, long and short. Each lasts until the calling thread asks for the next.
const char* USERINPUT_BindingName(int user, int action);
const char* USERINPUT_BindingLabel(int user, int action);
const char* USERINPUT_DeviceName(int slot);

// Whether a device of that InputDeviceKind is there, and how many buttons it has.
bool USERINPUT_DeviceInfo(int kind);
int USERINPUT_DeviceButtonCount(int kind);

// Whether a joystick came or went since the last call.
bool USERINPUT_TakeDevicesChanged();
