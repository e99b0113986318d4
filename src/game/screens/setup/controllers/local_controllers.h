// This machine's four controllers, as the controller screens see them. Controller n is the input
// service's user n, and owns joystick n.
#pragma once

#include "game/input/user_input.h"
#include "game/state/match_setup.h"

constexpr int kLocalControllers = USERINPUT_MAXLOCALUSERS;

enum class DeviceClass { kNone, kJoystick, kKeyboard };

// What a controller can be played with now. The keyboard serves no more than two.
DeviceClass CONTROLLER_DeviceClass(int controller);
bool CONTROLLER_IsUsable(int controller);
// Its shape in any of the files of controller icons.
int CONTROLLER_IconShape(int controller, bool highlighted = false);

// Its place among the eight slots of a match, and what that slot holds.
int CONTROLLER_SlotIndex(int controller);
ControllerSlot& CONTROLLER_Slot(int controller);
ControllerSide CONTROLLER_Side(int controller);
// Empty while nobody is logged in.
const char* CONTROLLER_UserName(int controller);
