// Loads the chosen 3D driver and sets the display mode. Game thread, except for the abort callback.
// The mode in effect is in DISPLAYINFO, and its number in BRAXEL_getvideomode.
#pragma once

#include <atomic>

#include "game/state/requested_mode.h"

struct CRITSECT;

// Set once APP_InitDisplay is through.
extern std::atomic<bool> g_bDisplayInitialised;

// Opens the main window and finds out what the card can do. A failure is fatal.
void APP_InitDisplay();

// Runs the card probe on the open driver and sets the graphics-detail switches from what it finds.
void APP_NoteWhatTheCardCanDo();

// GRAPH_init with two pages and the present mode flag.
bool APP_SetDisplayMode(int width, int height, int depth);

// Sets the driver's mode that fits best; zeros stand for 640 x 480 x 16 with two pages. `mode_flag`
// is the depth buffer's bits: 0 for none, 1 for as many as the pixels have.
bool GRAPH_init(int width, int height, int depth, int buffers, int mode_flag);

// Closes the driver and its window, if a mode is set.
void GRAPH_exithandler();

// Clears the screen for an error box. Returns the lock that it has entered, or null.
CRITSECT* GRAPH_abortcallback();
