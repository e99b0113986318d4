// The players seen in the lobby: every machine with a client link tells the others of itself now
// and then, and forgets those that have not been heard of for a while. The list is the session's,
// under a lock of its own, since the network's reader thread adds to it while the screen reads it.
#pragma once

#include <cstdint>

#include "game/net/session.h"

constexpr int kPresenceMessageSize = 20;

void MP_ClearPresence();
int MP_GetPresenceCount();
// Copies the n-th entry; false for one beyond the count.
bool MP_GetPresence(int n, PRESENCE* entry);

// Tells the lobby of this player, forgets whoever has been silent for 2 seconds times the session's
// factor, and posts kMsgLobbyChanged with the count. Window thread.
void MP_SendPresence();
// Takes a presence message of another machine; a new player is posted as above. Any thread.
void MP_AddPresence(const uint8_t* message, int length);

// The list's order, free entries last, and its sameness: one nickname, ignoring case, and one
// session.
bool MP_ComparePresence(const PRESENCE& a, const PRESENCE& b);
bool MP_SamePresence(const PRESENCE& a, const PRESENCE& b);
