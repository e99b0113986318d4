// The match's eight controller slots, as the local users see them.
#pragma once

// Leaves every slot without a user.
void CONTROLLER_ResetSlots();

// Gives this machine's slots the options of their input users, and stores those that are logged in.
void CONTROLLER_RefreshSlots();
