// The search for games on the network and what it found. A search runs on the client link; its
// games gather in the session's `hostlist` and, when it ends, replace the `browselist`, sorted by
// name, and the screen hears kMsgSessionEvent with the search-over code and the count.
#pragma once

#include <cstdint>

#include "game/net/session.h"

// Starts a search unless one is running or there is no client link. Answers whether one runs.
bool MP_StartGameSearch();
void MP_FreeSearchList();
void MP_FreeFoundGames();

// Of the last finished search; null, or 0, for a row beyond it. Any thread.
int MP_GetFoundGameCount();
const HOSTENTRY* MP_GetFoundGame(int n);
// The texts are the session's own, but for the version, which shares one buffer.
const char* MP_GetFoundGameName(int n);
const char* MP_GetFoundGameHost(int n);
const char* MP_GetFoundGameVersion(int n);  // "2.06.00"
const char* MP_GetFoundGameType(int n);     // of the text table: one-on-one or five on five
uint32_t MP_GetFoundGameSpeed(int n);       // the latency, which nothing measures
bool MP_GetFoundGamePassword(int n);        // whether joining it needs one
