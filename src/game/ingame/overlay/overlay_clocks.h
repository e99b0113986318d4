// The game clock of the last minute and the shot clock of the last ten seconds, drawn from their
// faces and digit shapes into windows of their own.
#pragma once

#include <cstdint>

struct Overlay;
struct SHAPE;
struct SHAPEFILE;

struct OVERLAYCLOCKS {
  SHAPEFILE *shotfile, *clockfile, *digitfile;
  SHAPE *shot, *clock;
  SHAPE* digits[12];      // 0-9, the point, the colon
  uint32_t palette[256];  // of the digits' file, as the display takes it; 0 without one
};

inline OVERLAYCLOCKS OVERLAYCLOCKGRAPHICS;

// Finds the first palette of a shape file (of a shape, or attached to one), widens a palette of
// six-bit components to eight, keeps its entries in OVERLAYCLOCKS.palette, and attaches it to the
// file's other shapes that have no records of their own. A shape's records follow it, so only a
// shape before the palette can take it.
void OVERLAY_ConvertDigitPalette(SHAPEFILE* file);
// Loads the faces and digits of the clocks; a missing file leaves its clock undrawn.
void OVERLAY_LoadClocks();
void OVERLAY_FreeClocks();
// The game clock's text, drawn with the digit shapes into the current window at a face's corner.
void OVERLAY_DrawClockText(int x, int y, int face_height);

void OVERLAY_InitGameClock(Overlay* message);
void OVERLAY_DrawGameClock(Overlay* message);
void OVERLAY_DrawShotClock(Overlay* message);
// The shoot-out's two clocks, redrawn every frame in its last minute.
void OVERLAY_InitShootoutClock(Overlay* message);
void OVERLAY_DrawShootoutClock(Overlay* message);
