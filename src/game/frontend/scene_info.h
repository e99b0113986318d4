// For each screen, where the camera and the lights stand as the 3D player goes through his
// positions. Game thread, under FELOCK.
#pragma once

#include <cstdint>

// Loads the table, for the life of the program. A bad file is reported.
void FEBG_LoadInfo();
void FEBG_FreeInfo();

// How far the player behind the screens has got. Whoever animates him keeps this up to date.
struct FEBGPLAYER {
  int state;  // of his move from one position to the next
  int position;
  int variant;
  int previousvariant;
  float fade;  // 1 when he is fully shown
  int upperclip;
};
extern FEBGPLAYER g_backgroundPlayer;

// Column `column` (0-180) of the current screen's row, as the file holds it: a column of two 16-bit
// values has the first in its low half. 0 outside the row, and on a screen without one.
int32_t FEBG_Column(int column);

void FEBG_UpdateCamera();
void FEBG_UpdateLights();

// Whether the current screen shows a player at all; has a model of its own; lights him.
bool FEBG_ScreenHasPlayer();
bool FE_ScreenHasPlayerModel();
bool FE_ScreenLightsPlayer();

// Whether the player may be given his second pass.
bool FEBG_PlayerPassAllowed();

// Whether the scene would look as it did at the last call, so that a saved picture will do.
bool FEBG_SceneIsStill();
