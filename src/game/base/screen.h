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

// Runs on the game thread: builds the screen and starts its transition in. The entries of the
// opening pictures and of the quit screen only show their pictures; the dispatcher goes on.
using ScreenEntry = void (*)();

// The table of entries, which the screens fill and the dispatcher runs. Game thread. Null takes an
// entry away. Setting returns the one before; an id out of range has none.
ScreenEntry SCREEN_SetEntry(int id, ScreenEntry entry);
ScreenEntry SCREEN_GetEntry(int id);
// An entry of the network game's screens, which counts only while network play is reached, and
// only where the table has no other.
void SCREEN_SetNetworkEntry(int id, ScreenEntry entry);
