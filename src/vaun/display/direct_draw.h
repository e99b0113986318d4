// The 2D display: modes, the primary surface and its back buffer, the palette, fills and blits. A
// null display is the global one. Work on surfaces and modes takes the system lock.
#pragma once

#include <atomic>
#include <memory>

#include "platform/direct_draw.h"

struct WINDOW;

struct DDRAWMODE {
  static constexpr uint32_t kFailed = 0x80000000;

  int32_t width;
  int32_t height;
  int32_t refresh_rate;  // 0 is the default
  uint32_t flags;
  uint16_t page_count;
  uint8_t depth;
  uint8_t colour_bits;
};

struct DISPLAY {
  enum PageState : uint8_t { kUnconfigured, kOnePage, kFlipping };

  std::shared_ptr<DirectDraw> direct_draw;  // null while closed
  const GUID* device = nullptr;             // the one to try first
  int mode_count = 0;
  int current_mode = 0;  // -1 is 640 x 480 at 16 bits
  DDRAWMODE* modes = nullptr;

  std::atomic<int> width = 0;
  std::atomic<int> height = 0;
  int depth = 0;
  int colour_bits = 0;

  std::shared_ptr<DirectDrawPalette> palette;
  int palette_byte_count = 0;
  int palette_entry_count = 0;
  DirectDrawPalette palette_entries = {};
  int16_t dirty_first = 256;  // the entries that setwinpalette has yet to upload
  int16_t dirty_last = -1;

  bool software_back_buffer = false;
  bool force_software = false;
  PageState page_state = kUnconfigured;
  int buffer_count = 1;

  DirectDrawSurface* locked_surface = nullptr;
  void* lock_address = nullptr;
  DWORD lock_start = 0;
  DWORD last_lock_time = 0;  // in milliseconds
  DWORD longest_lock_time = 0;

  DirectDrawSurface* primary = nullptr;
  DirectDrawSurface* back = nullptr;
  WINDOW* software_screen = nullptr;  // when there is no back surface

  // Shared with the window thread.
  std::atomic<HWND> window = nullptr;
  std::atomic<bool> full_screen = false;
  std::atomic<int> origin_x = 0;  // of the client area, on the screen
  std::atomic<int> origin_y = 0;
};

// The given display, or the global one for null.
DISPLAY* DDRAW_display(DISPLAY* display = nullptr);

// The road: open, list the modes, set one, configure, draw, close.
bool DDRAW_open(DISPLAY* display);
bool DDRAW_listmodes(DISPLAY* display);
// 1 on success, -1 without exclusive use of the screen, else 0. An index past the table is 0.
int DDRAW_setmode(DISPLAY* display, int index);
bool DDRAW_configure(DISPLAY* display);
void DDRAW_release(DISPLAY* display);
void DDRAW_close(DISPLAY* display);

using DDRAWDEVICECALLBACK = void (*)(const GUID* guid, const char* description, const char* driver,
                                     int, int, int, int);
void DDRAW_enumdevices(DDRAWDEVICECALLBACK callback);

// The mask has 1 for 8 bits, 2 for 15, 4 for 16, 8 for 24 and 16 for 32.
bool DDRAW_displaycaps(DISPLAY* display, int* width, int* height, bool* bank_switched,
                       int* depth_mask);

// The global display's device, and how often that has changed.
DirectDraw* DDRAW_object();
uint32_t DDRAW_changecount();
// Shares a 3D driver's device, or with null lets go of it. Returns the new change count.
uint32_t DDRAW_setobject(DirectDraw* object);

// `page_count` is the number of back buffers. Null on failure.
DirectDrawSurface* makesurface(DISPLAY* display, int width, int height, int depth, int page_count,
                               int format, DWORD caps,
                               const std::shared_ptr<DirectDrawPalette>& palette);
void DDRAW_freesurface(DISPLAY* display, DirectDrawSurface* surface);

// Puts the pixels' address in `lock_address` and keeps the system lock until DDRAW_unlock. A lost
// surface is restored.
bool DDRAW_lock(DISPLAY* display, DirectDrawSurface* surface);
void DDRAW_unlock(DISPLAY* display);
// Lets other threads in for a moment. True when the pixels are where they were.
bool DDRAW_relock(DISPLAY* display);

// Each output may be null; all are 0 for a null surface.
void DDRAW_surfacedesc(const DirectDrawSurface* surface, int* width, int* height, int* depth,
                       int* pitch, void** address);
DirectDrawSurface* DDRAW_backsurface(const DirectDrawSurface* surface);
DirectDrawSurface* DDRAW_alphasurface(const DirectDrawSurface* surface);
DirectDrawSurface* DDRAW_zsurface(const DirectDrawSurface* surface);
bool DDRAW_islost(const DirectDrawSurface* surface);

enum DDRAWBLTFLAGS {
  DDRAW_ROTATE90 = 1,
  DDRAW_ROTATE180 = 2,
  DDRAW_ROTATE270 = 3,
  DDRAW_MIRRORLEFTRIGHT = 4,
  DDRAW_MIRRORUPDOWN = 8,
  DDRAW_SOURCEKEY = 0x10,
};

bool DDRAW_fill(DirectDrawSurface* surface, int x, int y, int width, int height, uint32_t colour);
bool DDRAW_blt(DirectDrawSurface* source, int source_x, int source_y, int source_width,
               int source_height, DirectDrawSurface* destination, int x, int y, int width,
               int height, int flags);
bool DDRAW_flip(DISPLAY* display, bool wait);

// Surfaces are plain memory: blits and flips are done when their calls return, and a page needs no
// pinning. So these fail only for a lost surface.
bool DDRAW_bltdone(const DirectDrawSurface* surface);
bool DDRAW_flipdone(DISPLAY* display);
bool DDRAW_pagelock(const DirectDrawSurface* surface);
bool DDRAW_pageunlock(const DirectDrawSurface* surface);

// Uploads the dirty palette entries, at 8 bits.
void setwinpalette(DISPLAY* display);
// 256 colours as 0xFFRRGGBB; zeros without a palette.
void DDRAW_getpalette(DISPLAY* display, uint32_t* colours);

int DDRAW_scanline(DISPLAY* display);
bool DDRAW_vblankstatus(DISPLAY* display);
// 2 waits for the blank's end, anything else for its start. False while closed.
bool DDRAW_waitvblank(DISPLAY* display, int which);
void DDRAW_setforeground(DISPLAY* display);
