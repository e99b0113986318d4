// The program's one top-level window, and the thread that runs its message loop.
#pragma once

#include "platform/rect.h"
#include "platform/types.h"

struct DISPLAY;
class DirectDrawSurface;

// Opens the window on a thread of its own, in place of an earlier one; null on failure. Asked to
// change between full screen and a window, it only centres the window that it has.
HWND GRAPH_initwindow(int width, int height, bool full_screen);
void GRAPH_closewindow();

HWND GRAPH_gethwnd();
bool GRAPH_isactive();
DWORD GRAPH_windowthreadid();

// Adds WS_* bits to the style of the windows made from now on.
void GRAPH_addwindowstyle(DWORD style);

// Run on the window thread at WM_QUIT. Without one, the next thread to poll the timed tasks ends
// the program.
void GRAPH_setquitcallback(void (*callback)());

// Run when the picture needs drawing again: the window moved or was uncovered, or surfaces changed.
void GRAPH_setredrawcallback(void (*callback)());
void GRAPH_requestredraw();

// Whether the 3D driver holds the display lock; its host services say so.
bool GRAPH_displaylockheld();
void GRAPH_setdisplaylockheld(bool held);

// Places the client area. An x or y of 0 centres it; a width or height of 0 keeps its size.
void GRAPH_placewindow(int x, int y, int width, int height);
void GRAPH_centrewindow(int width, int height);
void GRAPH_fillscreenwindow();
void GRAPH_showwindow(bool hide);
void GRAPH_clientsize(int* width, int* height);

// Moves the pointer to a point of the client area. A null display is the global one.
void GRAPH_setcursorpos(DISPLAY* display, int x, int y);

// Add the client area's origin when the surface is the primary one, which spans the desktop.
void GRAPH_surfacetoscreen(const DirectDrawSurface* surface, int* x, int* y);
void GRAPH_recttoscreen(const DirectDrawSurface* surface, RECT* rect);
