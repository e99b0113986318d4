#include "game/input/user_input.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/input/input_state.h"
#include "game/input/key_names.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/input/joystick.h"
#include "vaun/input/key_events.h"

using namespace input;

namespace {

constexpr uint32_t kScanCodeMask = 0x7F;
constexpr uint32_t kStickCodes = kStickUp | kStickDown | kStickLeft | kStickRight;
constexpr uint32_t kFullDeflection = 0xFF000000;

constexpr const char* kDirectionKeys[] = {"GLOBALTXT_UP", "GLOBALTXT_DOWN", "GLOBALTXT_LEFT",
                                          "GLOBALTXT_RIGHT"};

thread_local char answer[128];

bool IsAction(int action) { return action >= 0 && action < kActionCount; }
bool IsOffence(int action) { return action >= kActionShoot && action < kActionSteal; }
bool IsDefence(int action) { return action >= kActionSteal; }

bool CanShareBinding(int a, int b) {
  return (IsOffence(a) && IsDefence(b)) || (IsDefence(a) && IsOffence(b));
}

// 0 within the centre band, and 15 from four fifths of the way out.
uint32_t Deflection(uint32_t position) {
  constexpr double kFullTravel = 19660.8;
  const double beyond = std::max({0.0, double{kJoyLowThreshold} - position,
                                  static_cast<double>(position) - kJoyHighThreshold});
  return static_cast<uint32_t>(std::min(1.0, beyond / kFullTravel) * 15);
}

// The top byte of the actions that a binding presses; nothing while it is not pressed.
std::optional<uint32_t> Pressure(uint32_t binding) {
  const uint32_t code = BindingCode(binding);
  if (BindingKind(binding) == kDeviceKeyboard && KEY_isdown(code & kScanCodeMask))
    return kFullDeflection;

  const INPUTDEVICE* joystick = JoystickOf(BindingKind(binding));
  if (!joystick || !joystick->present) return {};
  const uint32_t held = (joystick->buttons & ~kStickCodes) | joystick->directions * kStickUp;
  if (!(held & code)) return {};
  return Deflection(joystick->x) << 24 | Deflection(joystick->y) << 28;
}

template <typename Field>
int Access(Field& field, std::optional<int> value) {
  return value ? std::exchange(field, static_cast<Field>(*value)) : field;
}

// Returns the option, and replaces it when given a value.
int AccessOption(int usernum, int option, std::optional<int> value) {
  if (!IsUser(usernum)) return 0;
  if (option < kInputShotControl || option > kInputRolePlaying) {
    ERROR_report("Invalid USERINPUTOPTION\n");
    return 0;
  }
  ScopedLock lock(USERINPUT_Lock());
  INPUTUSER& user = users[usernum];
  switch (option) {
    case kInputShotControl: return Access(user.shotcontrol, value);
    case kInputMovement: return Access(user.movement, value);
    case kInputDeviceKind: return Access(user.kind, value);
    case kInputSkillLevel: return Access(user.skilllevel, value);
    case kInputAnalogMode: return Access(user.analogmode, value);
    default: return Access(user.roleplaying, value);
  }
}

const char* ControlName(const INPUTDEVICE& joystick, uint32_t code) {
  for (int action = kActionUp; action <= kActionRight; ++action)
    if (code == StickCode(action)) return TEXT_Get(kDirectionKeys[action]);
  return joystick.buttonnames[ButtonNumber(code) - 1];
}

}  // namespace

bool input::IsUser(int usernum) {
  ASSERT(usernum < USERINPUT_MAXLOCALUSERS);
  return usernum >= 0 && usernum < USERINPUT_MAXLOCALUSERS;
}

INPUTDEVICE* input::JoystickOf(int kind) {
  const bool is_joystick = kind >= kDeviceJoystick && kind < kDeviceJoystick + std::ssize(devices);
  return is_joystick ? &devices[kind - kDeviceJoystick] : nullptr;
}

int input::ButtonNumber(uint32_t code) { return std::countr_zero(code) + 1; }

// Never destroyed, so that no thread can outlive it.
CRITSECT* USERINPUT_Lock() {
  static CRITSECT* const lock = CRITSECT_create();
  return lock;
}

void USERINPUT_ClearUsers() {
  ScopedLock lock(USERINPUT_Lock());
  std::ranges::fill(users, INPUTUSER{});
}

uint32_t USERINPUT_GetUserActions(int user) {
  if (!active || !IsUser(user)) return 0;
  ScopedLock lock(USERINPUT_Lock());
  uint32_t actions = 0;
  for (int action = 0; action < kActionCount; ++action)
    if (const auto pressure = Pressure(users[user].bindings[action]))
      actions |= 1u << action | *pressure;
  return actions;
}

int USERINPUT_GetOption(int user, int option) { return AccessOption(user, option, {}); }

int USERINPUT_SetOption(int user, int option, int value) {
  return AccessOption(user, option, value);
}

uint32_t USERINPUT_GetBinding(int user, int action) {
  if (!IsUser(user) || !IsAction(action)) return 0;
  ScopedLock lock(USERINPUT_Lock());
  return users[user].bindings[action];
}

void USERINPUT_SetBinding(int user, int action, uint32_t binding) {
  if (!IsUser(user) || !IsAction(action)) return;
  ScopedLock lock(USERINPUT_Lock());
  for (INPUTUSER& other : users) {
    for (int index = 0; index < kActionCount; ++index) {
      const bool may_keep = &other == &users[user] && CanShareBinding(action, index);
      if (other.bindings[index] == binding && !may_keep) other.bindings[index] = 0;
    }
  }
  users[user].bindings[action] = BindingCode(binding) ? binding : 0;
}

const char* USERINPUT_BindingName(int user, int action) {
  const uint32_t binding = USERINPUT_GetBinding(user, action);
  const int kind = BindingKind(binding);
  if (kind == kDeviceKeyboard) return USERINPUT_KeyText(BindingCode(binding));
  const INPUTDEVICE* joystick = JoystickOf(kind);
  if (!joystick) return TEXT_Get(kUnboundKey);

  ScopedLock lock(USERINPUT_Lock());
  return TEXT_Format(answer, "%s %d %s", TEXT_Get("GLOBALTXT_JOY"), kind - kDeviceJoystick + 1,
                     ControlName(*joystick, BindingCode(binding)));
}

const char* USERINPUT_BindingLabel(int user, int action) {
  const uint32_t binding = USERINPUT_GetBinding(user, action);
  const uint32_t code = BindingCode(binding);
  if (BindingKind(binding) == kDeviceKeyboard) return USERINPUT_KeyText(code);
  if (!JoystickOf(BindingKind(binding)) || (code & kStickCodes)) return "";
  return TEXT_Format(answer, TEXT_Get("GLOBALTXT_BUT_d"), ButtonNumber(code));
}

const char* USERINPUT_DeviceName(int slot) {
  ScopedLock lock(USERINPUT_Lock());
  const INPUTDEVICE* joystick = JoystickOf(kDeviceJoystick + slot);
  platform::CopyText(answer, joystick ? joystick->name : "");
  return answer;
}

bool USERINPUT_DeviceInfo(int kind) {
  ScopedLock lock(USERINPUT_Lock());
  const INPUTDEVICE* joystick = JoystickOf(kind);
  return joystick ? joystick->present : kind == kDeviceKeyboard;
}

int USERINPUT_DeviceButtonCount(int kind) {
  ScopedLock lock(USERINPUT_Lock());
  const INPUTDEVICE* joystick = JoystickOf(kind);
  return joystick ? joystick->buttoncount : 0;
}

bool USERINPUT_TakeDevicesChanged() { return devices_changed.exchange(false); }
