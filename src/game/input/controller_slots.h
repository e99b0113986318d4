// The match's eight controller slots, as the local users see them.
#pragma once

#include "game/state/user.h"

// The slot keeps its options and its plays.
void CONTROLLER_LogOut(ControllerSlot& slot);

// Leaves every slot without a user.
void CONTROLLER_ResetSlots();

// Gives this machine's slots the options of their input users, and stores those that are logged in.
void CONTROLLER_RefreshSlots();
