// What the rest of the game asks about a network game, and the calls from below into it.
//
// Network play is off unless it is reached: the command line's word NETPLAY or the key `netplay`
// of the settings file's section [Multiplayer] turns it on. Off, the predicates answer false and
// no game packet is sent. On, they answer from the session, which fills the table below when it
// starts. Any thread.
#pragma once

#include <cstdint>

struct NetworkGameCalls {
  // The session's state: 0 idle, 1 hosting, 2 joined, 3 lost.
  int (*session_state)();
  // Offers an input packet once to the peer: whether it was queued. The input thread's.
  bool (*send_input)(const uint8_t* packet, int length);
  // Sends an option change to the peer, waiting until it is queued.
  bool (*send_option)(int option, int value, int slot);
  // A controller slot of either machine has taken a side in the game's set-up (away: the away
  // side). Filled by the in-game interface, whose plays it gives the slot. The window thread's.
  void (*side_taken)(int slot, bool away);
};
NetworkGameCalls& MP_NetworkCalls();

void MP_SetReach(bool on);
bool MP_IsReached();

// A network game runs: this machine hosts it, or joined it.
bool MP_IsActive();
bool MP_IsHost();
bool MP_IsClient();

// The draws from the match's main random stream since the counter was last cleared. Both machines
// of a network game count alike, and check it with their matches.
void MP_ClearCounter();
int MP_GetCounter();
void MP_SetCounter(int count);
void MP_IncCounter();
