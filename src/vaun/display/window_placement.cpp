// Where the main window is on the screen.

#include "platform/mouse.h"
#include "platform/window.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/main_window.h"
#include "vaun/display/window_layer.h"

void window_layer::RecordOrigin() {
  DISPLAY& display = *DDRAW_display();
  POINT origin = {};
  ClientToScreen(display.window, &origin);
  display.origin_x = origin.x;
  display.origin_y = origin.y;
}

void GRAPH_placewindow(int x, int y, int width, int height) {
  DISPLAY& display = *DDRAW_display();
  RECT client;
  if (!GetClientRect(display.window, &client)) return;
  if (width == 0 || height == 0) {
    width = client.width();
    height = client.height();
  }
  if (x == 0 || y == 0) {
    RECT work_area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);
    x = work_area.left + (work_area.width() - width) / 2;
    y = work_area.top + (work_area.height() - height) / 2;
  }
  SetWindowPos(display.window, nullptr, x, y, width, height, SWP_NOACTIVATE | SWP_NOZORDER);

  window_layer::RecordOrigin();
  GRAPH_clientsize(&width, &height);
  display.width = width;
  display.height = height;
}

void GRAPH_centrewindow(int width, int height) {
  GRAPH_placewindow((GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                    (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height);
}

void GRAPH_fillscreenwindow() {
  GRAPH_placewindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void GRAPH_showwindow(bool hide) { ShowWindow(GRAPH_gethwnd(), hide ? SW_HIDE : SW_SHOW); }

void GRAPH_clientsize(int* width, int* height) {
  RECT client;
  GetClientRect(GRAPH_gethwnd(), &client);
  *width = client.width();
  *height = client.height();
}

void GRAPH_setcursorpos(DISPLAY* display, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(DDRAW_display(display)->window, &point);
  SetCursorPos(point.x, point.y);
  SetCursor(nullptr);
}

void GRAPH_surfacetoscreen(const DirectDrawSurface* surface, int* x, int* y) {
  const DISPLAY& display = *DDRAW_display();
  if (!surface || surface != display.primary) return;
  *x += display.origin_x;
  *y += display.origin_y;
}

void GRAPH_recttoscreen(const DirectDrawSurface* surface, RECT* rect) {
  GRAPH_surfacetoscreen(surface, &rect->left, &rect->top);
  GRAPH_surfacetoscreen(surface, &rect->right, &rect->bottom);
}
