// Drawing windows. All 2D drawing goes into one current window, which is process-wide and
// unguarded: draw on the game thread or under the front-end lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

constexpr uint32_t kWindowTag = 0x57494E44;      // 'WIND'
constexpr uint32_t kDeadWindowTag = 0x57494E6B;  // 'WINk'

// Values of WINDOW::driverwindow. Any other is the number of a driver's page, a braxel::Page.
constexpr uint8_t kMemoryWindow = 0;
constexpr uint8_t kDirectWindow = 255;  // not in our memory, but always addressable

struct WINDOW {
  uint32_t tag;
  int width;
  int height;
  uint8_t type;  // a ShapeType
  uint8_t depth;
  uint8_t storagebits;
  int8_t pixelshift;  // log2 of the bytes of a pixel, rounded down
  uint8_t driverwindow;
  int clipx0, clipy0;  // inclusive
  int clipx1, clipy1;  // exclusive
  int pitch;
  SHAPE* shape;     // the pixels as a shape; null for a driver page
  uint8_t* pixels;  // null for a driver page that is not locked

  bool is_driver_page() const {
    return driverwindow != kMemoryWindow && driverwindow != kDirectWindow;
  }
  // Such a page is drawn into with the driver's own primitives.
  bool is_unlocked_page() const { return is_driver_page() && !pixels; }

  ptrdiff_t offset(int x, int y) const {
    return ptrdiff_t{y} * pitch + (ptrdiff_t{x} * storagebits >> 3);
  }
  uint8_t* address(int x, int y) const { return pixels + offset(x, y); }
};

struct DRAWSTATE {
  WINDOW current;
  WINDOW front;
};

// A memory window whose pixels are not cleared. Depth 0 is the display's. Null on failure.
WINDOW* WINDOW_create(int width, int height, int depth, int memflags, bool report);

// WINDOW_create, reporting while the report switch is on; never reporting; at the display's depth.
WINDOW* WINDOW_new(int width, int height, int depth, int memflags);
WINDOW* WINDOW_newquiet(int width, int height, int depth, int memflags);
WINDOW* WINDOW_newdefault(int width, int height, int memflags);

// A window onto the pixels of a shape, which must outlive it.
WINDOW* WINDOW_fromshape(SHAPE* shape, int memflags);

// Frees a window, releasing it first when it is the current one.
void WINDOW_destroy(WINDOW* window);

// Makes a copy of the window current; a driver page stays locked until the next call. False when
// the page cannot be locked: drawing then goes into a small spare window. Null releases.
bool WINDOW_set(WINDOW* window);
bool WINDOW_setscreen();
bool WINDOW_setback();
void WINDOW_release();

// The records of the current window and of the two display pages. Never null.
WINDOW* WINDOW_current();
WINDOW* WINDOW_screen();
WINDOW* WINDOW_back();

// Unlocks the locked page and shows the back page.
void WINDOW_flip();

// Tells the driver that the frame is complete.
void WINDOW_flush();

// Sets the current window's clip rectangle, each edge held within the window.
void GRAPH_setclip(int x0, int y0, int x1, int y1);
void GRAPH_resetclip();

// The same for any window. One that is current has been copied, and is reached as WINDOW_current().
void WINDOW_setcliprect(WINDOW* window, int x0, int y0, int x1, int y1);
void WINDOW_resetclip(WINDOW* window);

void GRAPH_savestate(DRAWSTATE* state);

// A page that was locked when the state was saved is locked again.
void GRAPH_restorestate(const DRAWSTATE* state);

uint8_t* GRAPH_pixeladdress(int x, int y);
ptrdiff_t GRAPH_pixeloffset(int x, int y);

// The depth that 0 stands for: the display's, or 16 before there is one.
int GRAPH_defaultdepth();

// The number, from 1, of the driver's display mode that fits best; 0 when none does. With
// depth_buffer, the pages must fit beside one.
int DISPLAY_bestmode(int width, int height, int depth, int pages, bool depth_buffer);
