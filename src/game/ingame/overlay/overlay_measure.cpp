#include "game/ingame/overlay/overlay_measure.h"

void OVERLAY_SetDrawMode(int mode) { OverlayDrawMode = mode; }

void OVERLAY_BeginMeasure() { OVERLAYMEASURING = {1, -1, -1, -1, -1}; }

void OVERLAY_Widen(int left, int top, int right, int bottom) {
  OVERLAYMEASURE& m = OVERLAYMEASURING;
  if (m.left == -1 || left < m.left) m.left = left;
  if (m.top == -1 || top < m.top) m.top = top;
  if (m.right == -1 || right > m.right) m.right = right;
  if (m.bottom == -1 || bottom > m.bottom) m.bottom = bottom;
}

void OVERLAY_EndMeasure() { OVERLAYMEASURING = {}; }
