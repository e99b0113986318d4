// How overlay messages reach the screen, and the measuring of a message's box.
#pragma once

#include <cstdint>

// 1: every message draws once into a window of its own, which is blitted each frame; 0: messages
// draw straight onto the frame as quads with 3D fonts.
inline int32_t OverlayDrawMode;

void OVERLAY_SetDrawMode(int mode);

// While measuring, the drawing primitives draw nothing and only widen the gathered bounds.
struct OVERLAYMEASURE {
  int32_t measuring;
  int32_t left, top, right, bottom;  // -1 unset
};

inline OVERLAYMEASURE OVERLAYMEASURING;

// Starts gathering with every bound unset.
void OVERLAY_BeginMeasure();
// Widens the gathered bounds by a rectangle: left and top when smaller or unset, right and bottom
// when larger.
void OVERLAY_Widen(int left, int top, int right, int bottom);
// Stops gathering and sets the bounds to 0.
void OVERLAY_EndMeasure();
