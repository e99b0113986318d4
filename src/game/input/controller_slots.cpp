#include "game/input/controller_slots.h"

#include "game/base/network_game.h"
#include "game/input/user_input.h"
#include "game/league/tables/users.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"

namespace {

int8_t OptionOf(int user, USERINPUTOPTION option) {
  return static_cast<int8_t>(USERINPUT_GetOption(user, option));
}

}  // namespace

void CONTROLLER_LogOut(ControllerSlot& slot) {
  slot.USERID = kNoUser;
  slot.USERNAME[0] = '\0';
}

void CONTROLLER_ResetSlots() {
  for (ControllerSlot& slot : MATCHSETUP.slots) {
    CONTROLLER_LogOut(slot);
    slot.SKILLLEVEL = kAsGameSetting;
    slot.SHOTCTRL = kAsGameSetting;
    slot.MOVEMODE = 0;
    slot.ANALOGMODE = 0;
  }
}

void CONTROLLER_RefreshSlots() {
  // In a network game the host has the first four.
  const int first = MP_IsActive() && !MP_IsHost() ? USERINPUT_MAXLOCALUSERS : 0;
  ScopedLock lock(FELOCK);
  for (int user = 0; user < USERINPUT_MAXLOCALUSERS; ++user) {
    ControllerSlot& slot = MATCHSETUP.slots[first + user];
    if (GAMESETUP.ctrlside[first + user] == kSideNone) CONTROLLER_LogOut(slot);
    slot.SKILLLEVEL = OptionOf(user, kInputSkillLevel);
    slot.SHOTCTRL = OptionOf(user, kInputShotControl);
    slot.MOVEMODE = OptionOf(user, kInputMovement);
    slot.ANALOGMODE = OptionOf(user, kInputAnalogMode);
    if (slot.USERID != kNoUser) se_users_write_record(&slot);
  }
}
