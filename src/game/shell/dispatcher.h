// Enters screens by id, through the table of entries that the screens fill
// (screens/screen_table.cpp).
#pragma once

#include "game/base/screen.h"

// Tints the background and runs the entry. An id without one leads back to where it was chosen.
void SCREEN_Dispatch(int id);

void SCREEN_SetBackgroundTint(int id);
