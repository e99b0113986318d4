// The pointer, in the coordinates of the game's screen. Any thread.
#pragma once

#include "platform/rect.h"
#include "platform/types.h"

BOOL GetCursorPos(POINT* point);
// Moves the game's pointer and makes a WM_MOUSEMOVE. The player's follows in full screen only: a
// window never holds on to it.
BOOL SetCursorPos(int x, int y);

// The desktop's arrow shows over the picture while this count, 0 at first, is not negative.
int ShowCursor(BOOL show);
// Takes the arrow away until DefWindowProcA next gets WM_SETCURSOR.
void SetCursor(std::nullptr_t shape);

// All mouse messages go to the capturing window. Returns the one that had the capture.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
