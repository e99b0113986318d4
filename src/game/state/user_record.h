// The people playing: a record for each of the eight controllers.
#pragma once

#include <cstdint>

#include "game/state/statistics.h"
#include "game/state/user.h"

constexpr int kMatchUsers = 8;
constexpr int kButtonLabelSize = 12;
constexpr int kUserButtons = 8;  // shoot, pass, turbo, crossover, dunk, drive, pivot, switch
constexpr int kUserPlays = 8;    // the plays he can call, on offence and on defence

struct USERREC {
  int16_t controlled;    // object id of his player, -1 none
  int16_t side;          // 0 home, 1 away, -1 on no side
  int16_t position;      // the court position he asked for, 0-4, or -1
  int16_t switchlock;    // ticks before another switch on defence
  ControllerSlot* slot;  // his controller's profile
  uint32_t input;        // this tick's input word
  uint32_t previous;     // last tick's, for presses and releases
  TeamTotals tonight;    // what his players did while he held them
  TeamTotals career;
  char name[20];
  char buttonlabel[kUserButtons][kButtonLabelSize];
  uint8_t offplay[kUserPlays], defplay[kUserPlays], playnum[kUserPlays];  // his assignments
  int32_t ticks;  // time in control, in match ticks
};

inline USERREC USERS[kMatchUsers];
