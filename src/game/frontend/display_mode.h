// The display mode, the gamma and the drawing path, which change only between two frames.
#pragma once

#include <cstdint>

// Added to a mode's index.
constexpr uint32_t kModeThreeBuffers = 0x80000000;

// Requests for the next frame; any thread. Mode 1 also turns front-end 3D off, and any other turns
// it on. FE_SetPendingMode returns the index.
int FE_SetPendingMode(int index, bool three_buffers);
void FE_SetPendingGamma(float gamma);
void FE_SetFrontEnd3D(bool on);

// Whether the front end is drawn as textured quads: a hardware driver with front-end 3D on.
bool FE_DrawsIn3D();

// The size of the screen over that of the front end.
float FE_ScaleX();
float FE_ScaleY();
bool FE_IsScaled();

// Takes both factors from the size of the screen, after a change of mode.
void FE_UpdateScale();

// Changes the mode now, and says whether the driver agreed. Game thread.
bool FE_ApplyDisplayMode(uint32_t mode);

// The music, which would stutter while the display settles, and so is turned down around a change
// of mode. The sound manager fills this table; until then a mode changes at once. Any thread.
struct FEMUSICDIP {
  bool (*is_playing)();
  int (*volume)();
  void (*fade_to)(int milliseconds, int volume);
};
void FE_SetMusicDip(const FEMUSICDIP* dip);

// A match's view keeps the size of the screen that it was set for, so a change of mode during a
// match leaves its new size pending for the next picture of the match. Game thread.
void FE_ApplyPendingViewport();

// For the frame. The first says whether the drawing path changed.
bool FE_ApplyPendingFrontEnd3D();
void FE_ApplyPendingDisplay();

// Lists the modes that the player may choose, smallest first, and returns how many. `usable` may be
// null; it tells whether each has room for the texture detail and the buffers.
using MODENAME = char[15];
int FE_ListDisplayModes(MODENAME* names, int* indexes, int* usable, int maximum, int texture_detail,
                        bool triple_buffer);
