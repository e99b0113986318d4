#include "game/screens/setup/controllers/local_controllers.h"

#include "game/base/network_game.h"
#include "game/settings/game_options.h"

namespace {

constexpr int kMostKeyboardPlayers = 2;
constexpr int kJoystickShape = 0;
constexpr int kKeyboardShape = 3;

int DeviceKind(int controller) { return USERINPUT_GetOption(controller, kInputDeviceKind); }

int KeyboardPlayersBefore(int controller) {
  int count = 0;
  for (int earlier = 0; earlier < controller; ++earlier)
    count += DeviceKind(earlier) == kDeviceKeyboard;
  return count;
}

}  // namespace

DeviceClass CONTROLLER_DeviceClass(int controller) {
  const int kind = DeviceKind(controller);
  if (kind == kDeviceKeyboard && KeyboardPlayersBefore(controller) < kMostKeyboardPlayers)
    return DeviceClass::kKeyboard;
  if (kind >= kDeviceJoystick && USERINPUT_DeviceInfo(kDeviceJoystick + controller))
    return DeviceClass::kJoystick;
  return DeviceClass::kNone;
}

bool CONTROLLER_IsUsable(int controller) {
  return CONTROLLER_DeviceClass(controller) != DeviceClass::kNone;
}

int CONTROLLER_IconShape(int controller, bool highlighted) {
  const bool keyboard = CONTROLLER_DeviceClass(controller) == DeviceClass::kKeyboard;
  return (keyboard ? kKeyboardShape : kJoystickShape) + highlighted;
}

int CONTROLLER_SlotIndex(int controller) {
  return controller + (MP_IsClient() ? kLocalControllers : 0);
}

ControllerSlot& CONTROLLER_Slot(int controller) {
  return MATCHSETUP.slots[CONTROLLER_SlotIndex(controller)];
}

ControllerSide CONTROLLER_Side(int controller) {
  const int side = GAMEOPT_Get(kOptionControllerSide, CONTROLLER_SlotIndex(controller));
  return side == kSideAway || side == kSideHome ? static_cast<ControllerSide>(side) : kSideNone;
}

const char* CONTROLLER_UserName(int controller) {
  const ControllerSlot& slot = CONTROLLER_Slot(controller);
  return slot.USERID == kNoUser ? "" : slot.USERNAME;
}
