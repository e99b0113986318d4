// Switching screens. Any thread: the switch is only recorded, and the front-end loop enters the new
// screen on its next pass.
#pragma once

#include "game/base/screen.h"

// Switches to a screen; for an overlay it first freezes the one that is shown. The screen being
// left becomes the previous one.
void SCREEN_Set(int id);

// Called by SCREEN_Set with the screen being left, on the thread that switches; the player viewer
// above the front end sets it.
void FE_SetScreenSetHook(void (*hook)(int left));
