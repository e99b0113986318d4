// Hooks the main window's keys and polls the joysticks on a thread of its own.
#pragma once

#include "platform/types.h"

// Needs the main window, the timer and the global texts. False when the thread did not start.
bool USERINPUT_Init();
void USERINPUT_Shutdown();

// Whether a key or button was pressed since the last call; always, while attract mode is ending.
bool USERINPUT_TakeKeyPress();
void USERINPUT_SetKeyPress(bool pressed);

// Lets go of Esc and Enter, which a joystick may be holding.
void USERINPUT_ReleaseKeys();
void USERINPUT_WaitKeyUp(int scan_code);

// The scan code of a key to act on now, or 0: at once, after 30 ticks, then every 7. One thread.
int USERINPUT_KeyRepeat();

// Forgets the keys typed so far towards a key sequence.
void USERINPUT_ClearSequences();

// Makes one of the match's seven cameras current, as the function keys do, and saves the choice:
// whether the settings were saved. While a scene plays the camera is the scene's, and the key
// leaves it alone and answers the scene's non-zero value. Game thread.
int CAMERA_SelectByKey(int camera);
// A function key of a match only notes its camera on the window's thread; the game thread makes
// the last one noted current with this, once a pass of the match, and forgets it.
void CAMERA_ApplyKey();
// Whether a scene plays; the scene player fills it when a scene first starts.
inline int (*g_cameraKeysSceneRunning)() = nullptr;
