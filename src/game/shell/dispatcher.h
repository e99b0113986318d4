// Enters screens by id, through a table that the screens fill (screens/screen_table.cpp).
#pragma once

#include "game/state/screen_id.h"

// Runs on the game thread: builds the screen and starts its transition in. The entries of the
// opening pictures and of the quit screen only show their pictures; the dispatcher goes on.
using ScreenEntry = void (*)();

// Game thread. Null takes an entry away. Returns the one before.
ScreenEntry SCREEN_SetEntry(int id, ScreenEntry entry);

// Tints the background and runs the entry. An id without one leads back to where it was chosen.
void SCREEN_Dispatch(int id);

void SCREEN_SetBackgroundTint(int id);
