// The parts of the software frame that have changed, which alone are copied to the screen. Right
// and bottom edges are exclusive. Under FELOCK.
#pragma once

struct SHAPE;

void FE_AddDirtyRect(int left, int top, int right, int bottom);

// These do nothing once the whole screen is dirty. A shape has its hotspot at (x, y).
void FE_AddDirtyArea(int left, int top, int right, int bottom);
void FE_AddShapeDirty(const SHAPE* shape, int x, int y);
void FE_MarkShapeDirty(int x, int y, const SHAPE* shape);

void FE_ClearDirty();

// Copies the dirty parts of the composition window to the screen, and clears them.
void FE_PresentDirty();
