// The game clock of the last minute and the shot clock of the last ten seconds, drawn from their
// faces and digit shapes into windows of their own.
#pragma once

struct Overlay;
struct SHAPE;
struct SHAPEFILE;

struct OVERLAYCLOCKS {
  SHAPEFILE *shotfile, *clockfile, *digitfile;
  SHAPE *shot, *clock;
  SHAPE* digits[12];  // 0-9, the point, the colon
};

inline OVERLAYCLOCKS OVERLAYCLOCKGRAPHICS;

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
