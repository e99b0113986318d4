// Enters screens by id, through a table that the screens fill (screens/screen_table.cpp).
#pragma once

#include "game/shell/screen_id.h"

// Runs on the game thread: builds the screen and starts its transition in.
using ScreenEntry = void (*)();

// Before the front-end loop starts. Null takes an entry away.
void SCREEN_SetEntry(int id, ScreenEntry entry);

// Tints the background and runs the entry. An id without one leads back to where it was chosen.
void SCREEN_Dispatch(int id);

void SCREEN_SetBackgroundTint(int id);
