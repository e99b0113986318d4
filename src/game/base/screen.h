// Which screen is shown, and the way back. Any thread may call these: a switch is only recorded,
// and the front-end loop enters the new screen on its next pass.
#pragma once

#include "game/state/screen_id.h"

// Records a switch to a screen, which SCREEN_Set in frontend/screen_switch.h makes. The screen
// being left becomes the previous one. Returns the screen really switched to: game set-up while
// attract mode ends, unless a match is being left.
int SCREEN_Record(int id);

// Whether the player behind the screens stands on the screen.
bool SCREEN_ShowsPlayer(int id);
int SCREEN_GetCurrent();
int SCREEN_GetPrevious();

// Whether the screen is shown over the frozen picture of the one before it.
bool SCREEN_IsOverlay(int id);

// Keep the previous screen across a detour. The history is 15 deep; beyond, its top is replaced.
void SCREEN_PushHistory();
void SCREEN_PopHistory();

// The screen to come back to after a match. Taking it resets it to game set-up.
int SCREEN_SetPendingNext(int id);
int SCREEN_TakePendingNext();

// False ends the front-end loop after its present pass.
void SCREEN_SetRunning(bool running);
bool SCREEN_IsRunning();

// The screen to show after a match or a pause.
int SCREEN_AfterGame();

// Whether a switch waits for the front-end loop, which takes it and learns the screen to enter.
bool SCREEN_IsChanging();
bool SCREEN_TakeChange(int* id);
