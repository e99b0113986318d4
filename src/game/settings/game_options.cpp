#include "game/settings/game_options.h"

#include <algorithm>
#include <iterator>

#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/settings_file.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"

namespace {

constexpr int kSlotsPerMachine = 4;
constexpr int kPositionCount = 5;
constexpr int kNoPosition = -1;

constexpr struct StoredOption {
  GameOption option;
  SettingField field;
} kStoredOptions[] = {
    {kOptionInjuries, &GAMESETUP.injuries},
    {kOptionShotControl, &GAMESETUP.shotcontrol},
    {kOptionOutOfBounds, &GAMESETUP.oob},
    {kOptionBackcourt, &GAMESETUP.backcourt},
    {kOptionTraveling, &GAMESETUP.traveling},
    {kOptionGoaltending, &GAMESETUP.goaltending},
    {kOptionThreeInKey, &GAMESETUP.threeinkey},
    {kOption7, &GAMESETUP.option7},
    {kOptionFoulOut, &GAMESETUP.foulout},
    {kOptionFatigue, &GAMESETUP.fatigue},
    {kOptionMode, &GAMESETUP.mode},
    {kOptionStyle, &GAMESETUP.style},
    {kOptionMusicVolume, &GAMESETUP.musicvol},
    {kOptionSpeechVolume, &GAMESETUP.speechvol},
    {kOptionEffectsVolume, &GAMESETUP.sfxvol},
    {kOptionQuarter, &GAMESETUP.quarter},
    {kOptionSkill, &GAMESETUP.skill},
    {kOptionDefensiveFouls, &GAMESETUP.deffouls},
    {kOptionCharging, &GAMESETUP.charging},
    {kOptionSlowMotion, &GAMESETUP.slowmo},
    {kOptionShotClock, &GAMESETUP.shotclock},
    {kOptionInbound, &GAMESETUP.inbound},
    {kOptionHalfCourt, &GAMESETUP.halfcourt},
    {kOptionComputerAssist, &GAMESETUP.compassist},
    {kOptionMomentum, &GAMESETUP.momentum},
    {kOption25, &GAMESETUP.option25},
    {kOptionCrowdVolume, &GAMESETUP.crowdvol},
    {kOptionHomeTeam, &GAMESETUP.hometeam},
    {kOptionAwayTeam, &GAMESETUP.awayteam},
    {kOptionCamera, &GAMESETUP.currentcamera},
    {kOptionHomePick, &GAMESETUP.homepick},
    {kOptionAwayPick, &GAMESETUP.awaypick},
    {kOption37, &GAMESETUP.option37},
    {kOptionReverseAngle, &GAMESETUP.reverseangle},
    {kOptionZoomIntoKey, &GAMESETUP.zoomintokey},
    {kOptionZoom, &GAMESETUP.currentzoom},
    {kOptionAutoReplay, &GAMESETUP.autoreplay},
    {kOptionIllegalDefense, &GAMESETUP.illegaldefense},
    {kOptionFastPause, &GAMESETUP.fastpause},
    {kOptionSeed, &GAMESETUP.seed},
    {kOptionReferee, &GAMESETUP.referee},
    {kOptionFirstPlayer, &GAMESETUP.oneononeplr1},
    {kOptionSecondPlayer, &GAMESETUP.oneononeplr2},
    {kOptionPossession, &GAMESETUP.possession},
    {kOptionPointsToWin, &GAMESETUP.ptstowin},
    {kOptionCourt, &GAMESETUP.oneononecourt},
    {kOptionNetworkGameKind, &GAMESETUP.mpgamemodekey},
    {kOptionRematch, &GAMESETUP.rematch},
    {kOptionOutOfPlay, &GAMESETUP.outofplay},
};

// By ControllerCommand.
constexpr struct {
  GameOption option;
  int value;
} kCommands[] = {
    {kOptionControllerSide, kSideHome}, {kOptionControllerSide, kSideAway},
    {kOptionControllerSide, kSideNone}, {kOptionControllerPosition, kNoPosition},
    {kOptionControllerPosition, 4},     {kOptionControllerPosition, 2},
    {kOptionControllerPosition, 0},     {kOptionControllerPosition, 1},
    {kOptionControllerPosition, 3},     {kOptionNextPosition, 0},
    {kOptionPreviousPosition, 0},
};

bool IsSlot(int slot) { return slot >= 0 && slot < kControllerSlotCount; }

LPARAM Pack(int value, int slot) { return static_cast<uint32_t>(slot) << 16 | (value & 0xFFFF); }

void Announce(int option, int slot) {
  PostMessageA(GRAPH_gethwnd(), kMsgOptionChanged, option, Pack(GAMEOPT_Get(option, slot), slot));
}

// A practice has one controller of each machine, and a one-on-one game one on each side.
void MakeRoomOnSide(int slot, int side) {
  const int first = slot - slot % kSlotsPerMachine;
  for (int other = first; other < first + kSlotsPerMachine; ++other) {
    uint8_t& other_side = GAMESETUP.ctrlside[other];
    if (other == slot || other_side == kSideNone) continue;
    if (GAMESETUP.mode == kModePractice || (GAMEMODE_IsOneOnOne() && other_side == side)) {
      other_side = kSideNone;
      Announce(kOptionControllerSide, other);
    }
  }
}

void SetSide(int slot, int side) {
  if (side == kSideAway && GAMESETUP.mode == kModePractice) return;
  if (side == kSideAway || side == kSideHome) {
    const bool home = side == kSideHome;
    if (GAMEOPT_PositionTakenByOther(GAMESETUP.ctrlpos[slot], home, slot))
      GAMESETUP.ctrlpos[slot] = kNoPosition;
    if (CONTSET_CountSide(home, /*all_slots=*/true) >= kPositionCount) return;
    if (GAMESETUP.ctrlside[slot] != side) MakeRoomOnSide(slot, side);
  }
  GAMESETUP.ctrlside[slot] = side;
  if (side == kSideNone || !MP_IsActive()) return;
  if (const auto taken = MP_NetworkCalls().side_taken) taken(slot, side == kSideAway);
}

bool IsFreeFor(int slot, int position) {
  const int side = GAMESETUP.ctrlside[slot];
  return position == kNoPosition || side == kSideNone ||
         !GAMEOPT_PositionTaken(position, side == kSideHome);
}

void SetPosition(int slot, int position) {
  if (position >= kPositionCount) position = kNoPosition;
  if (IsFreeFor(slot, position)) GAMESETUP.ctrlpos[slot] = position;
}

// "No position" lies between the last and the first, and is always free.
void StepPosition(int slot, int direction) {
  int position = GAMESETUP.ctrlpos[slot];
  do {
    position += direction;
    if (position >= kPositionCount) position = kNoPosition;
    if (position < kNoPosition) position = kPositionCount - 1;
  } while (!IsFreeFor(slot, position));
  GAMESETUP.ctrlpos[slot] = position;
}

// False when there is no such option, or no such controller.
bool Apply(int option, LPARAM word) {
  const int value = LOWORD(word);
  const int slot = HIWORD(word);
  if (const SettingField* field = GAMEOPT_Field(option)) {
    field->Set(option == kOptionSeed ? static_cast<int>(word) : value);
    return true;
  }
  if (!IsSlot(slot)) return false;
  switch (option) {
    case kOptionControllerSide: SetSide(slot, value); return true;
    case kOptionControllerPosition: SetPosition(slot, value); return true;
    case kOptionNextPosition: StepPosition(slot, 1); return true;
    case kOptionPreviousPosition: StepPosition(slot, -1); return true;
    default: return false;
  }
}

bool GAMEOPT_OnSet(DISPLAY*, HWND, UINT, WPARAM option, LPARAM word, LRESULT*) {
  if (Apply(static_cast<int>(option), word)) Announce(static_cast<int>(option), HIWORD(word));
  return true;
}

}  // namespace

const SettingField* GAMEOPT_Field(int option) {
  const StoredOption* stored = std::ranges::find(kStoredOptions, option, &StoredOption::option);
  return stored != std::end(kStoredOptions) ? &stored->field : nullptr;
}

int GAMEOPT_Get(int option, int slot) {
  switch (option) {
    case kOptionControllerSide: return IsSlot(slot) ? GAMESETUP.ctrlside[slot] : 0;
    case kOptionControllerPosition: return IsSlot(slot) ? GAMESETUP.ctrlpos[slot] : 0;
    // These three are read with the other sign than they are stored with.
    case kOption37: return static_cast<int8_t>(GAMESETUP.option37);
    case kOptionFirstPlayer: return static_cast<uint16_t>(GAMESETUP.oneononeplr1);
    case kOptionSecondPlayer: return static_cast<uint16_t>(GAMESETUP.oneononeplr2);
  }
  const SettingField* field = GAMEOPT_Field(option);
  return field ? field->Get() : 0;
}

bool GAMEOPT_Set(int option, int value, int slot) {
  // In a network game the host applies a change at once; the other machine applies it when the
  // host's echo comes back.
  if (MP_IsActive()) {
    if (const auto send = MP_NetworkCalls().send_option) send(option, value, slot);
    if (!MP_IsHost()) return true;
  }
  SendMessageA(GRAPH_gethwnd(), kMsgSetOption, option, Pack(value, slot));
  return true;
}

void GAMEOPT_InstallHandler() { WINMSG_sethandler(kMsgSetOption, GAMEOPT_OnSet); }
void GAMEOPT_RemoveHandler() { WINMSG_sethandler(kMsgSetOption, nullptr); }

void GAMEOPT_SetControllers(int command, int slot) {
  if (command < 0 || command >= std::ssize(kCommands)) return;
  for (int each = 0; each < kControllerSlotCount; ++each) {
    if (slot == kAllControllers || slot == each)
      GAMEOPT_Set(kCommands[command].option, kCommands[command].value, each);
  }
}

int16_t CONTSET_CountSide(bool home, bool all_slots) {
  const bool is_guest = !all_slots && MP_IsActive() && !MP_IsHost();
  const uint8_t* first = GAMESETUP.ctrlside + (is_guest ? kSlotsPerMachine : 0);
  return std::count(first, first + (all_slots ? kControllerSlotCount : kSlotsPerMachine),
                    home ? kSideHome : kSideAway);
}

bool GAMEOPT_PositionTaken(int position, bool home) {
  return GAMEOPT_PositionTakenByOther(position, home, /*slot=*/-1);
}

bool GAMEOPT_PositionTakenByOther(int position, bool home, int slot) {
  for (int other = 0; other < kControllerSlotCount; ++other) {
    if (other != slot && GAMESETUP.ctrlside[other] == (home ? kSideHome : kSideAway) &&
        GAMESETUP.ctrlpos[other] == position)
      return true;
  }
  return false;
}
