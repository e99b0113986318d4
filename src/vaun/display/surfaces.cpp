// Making, locking, filling, copying and flipping the display's surfaces.

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/window.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/main_window.h"

namespace {

constexpr DWORD kIndexedColourKey = 255;

bool IsUsable(const DirectDrawSurface* surface) { return surface && !surface->IsLost(); }

DirectDrawSurface* Attached(const DirectDrawSurface* surface, DWORD caps) {
  return surface ? surface->GetAttachedSurface(caps) : nullptr;
}

RECT AreaOn(const DirectDrawSurface* surface, int x, int y, int width, int height) {
  RECT area = {x, y, x + width, y + height};
  GRAPH_recttoscreen(surface, &area);
  return area;
}

// Brings back the surface and the pages, whose pictures must then be drawn again.
void Recover(DISPLAY& display, DirectDrawSurface* surface) {
  for (DirectDrawSurface* lost : {surface, display.primary, display.back})
    if (lost && lost->IsLost()) lost->Restore();
  if (surface->IsLost()) return;

  if (display.full_screen) DDRAW_setforeground(&display);
  if (display.palette) {
    *display.palette = display.palette_entries;
    if (display.primary) display.primary->SetPalette(display.palette);
  }
  GRAPH_requestredraw();
}

void* LockPixels(DISPLAY& display, DirectDrawSurface* surface) {
  if (!surface || (display.full_screen && (!GRAPH_isactive() || IsIconic(display.window))))
    return nullptr;
  if (surface->IsLost()) Recover(display, surface);
  return surface->Lock();
}

}  // namespace

DirectDrawSurface* makesurface(DISPLAY* display, int width, int height, int depth, int page_count,
                               int format, DWORD caps,
                               const std::shared_ptr<DirectDrawPalette>& palette) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  if (!display->direct_draw) return nullptr;
  if (format > 0 && !(caps & DDSCAPS_PRIMARYSURFACE))
    ERROR_report("makesurface - ALTERNATIVE TEXTURE FORMATS NOT YET SUPPORTED.\n");

  // Every surface gets the display's pixel format, whatever `depth` says.
  std::unique_ptr<DirectDrawSurface> surface = display->direct_draw->CreateSurface(
      {.width = width,
       .height = height,
       .back_buffer_count = std::max(page_count, 0),
       .caps = caps | (page_count > 0 ? DDSCAPS_COMPLEX | DDSCAPS_FLIP : 0)});
  if (!surface || !surface->Lock()) return nullptr;
  surface->Unlock();

  if (depth <= 8 && palette) surface->SetPalette(palette);
  surface->SetColorKey(depth <= 8 ? kIndexedColourKey : 0);
  return surface.release();
}

void DDRAW_freesurface(DISPLAY* display, DirectDrawSurface* surface) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  for (const DirectDrawSurface* page = surface; page; page = DDRAW_backsurface(page))
    if (page == display->locked_surface) DDRAW_unlock(display);
  delete surface;
}

bool DDRAW_lock(DISPLAY* display, DirectDrawSurface* surface) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  if (surface && surface == display->locked_surface) return true;
  DDRAW_unlock(display);

  display->lock_address = LockPixels(*display, surface);
  DISPLAYINFO.lock_failure = !display->lock_address;
  if (!display->lock_address) return false;
  display->locked_surface = surface;
  display->lock_start = GetTickCount();
  CRITSECT_enter(SYSLOCK());  // kept until DDRAW_unlock
  return true;
}

void DDRAW_unlock(DISPLAY* display) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  if (!display->locked_surface) return;
  std::exchange(display->locked_surface, nullptr)->Unlock();
  display->lock_address = nullptr;
  display->last_lock_time = GetTickCount() - display->lock_start;
  display->longest_lock_time = std::max(display->longest_lock_time, display->last_lock_time);
  DISPLAYINFO.lock_failure = false;
  CRITSECT_leave(SYSLOCK());
}

bool DDRAW_relock(DISPLAY* display) {
  display = DDRAW_display(display);
  DirectDrawSurface* surface = display->locked_surface;
  const void* address = display->lock_address;
  DDRAW_unlock(display);
  return surface && DDRAW_lock(display, surface) && display->lock_address == address;
}

void DDRAW_surfacedesc(const DirectDrawSurface* surface, int* width, int* height, int* depth,
                       int* pitch, void** address) {
  const DDSURFACEDESC description = surface ? surface->GetSurfaceDesc() : DDSURFACEDESC{};
  if (width) *width = description.width;
  if (height) *height = description.height;
  if (depth) *depth = description.depth;
  if (pitch) *pitch = description.pitch;
  if (address) *address = description.pixels;
}

DirectDrawSurface* DDRAW_backsurface(const DirectDrawSurface* surface) {
  return Attached(surface, DDSCAPS_BACKBUFFER);
}

DirectDrawSurface* DDRAW_alphasurface(const DirectDrawSurface* surface) {
  return Attached(surface, DDSCAPS_ALPHA);
}

DirectDrawSurface* DDRAW_zsurface(const DirectDrawSurface* surface) {
  return Attached(surface, DDSCAPS_ZBUFFER);
}

bool DDRAW_fill(DirectDrawSurface* surface, int x, int y, int width, int height, uint32_t colour) {
  const ScopedLock lock(SYSLOCK());
  return surface && surface->Fill(AreaOn(surface, x, y, width, height), colour);
}

bool DDRAW_blt(DirectDrawSurface* source, int source_x, int source_y, int source_width,
               int source_height, DirectDrawSurface* destination, int x, int y, int width,
               int height, int flags) {
  const DDBLTFX effects = {.quarter_turns = flags & DDRAW_ROTATE270,
                           .mirror_left_right = (flags & DDRAW_MIRRORLEFTRIGHT) != 0,
                           .mirror_up_down = (flags & DDRAW_MIRRORUPDOWN) != 0,
                           .use_source_key = (flags & DDRAW_SOURCEKEY) != 0};
  const ScopedLock lock(SYSLOCK());
  return source && destination &&
         destination->Blt(AreaOn(destination, x, y, width, height), *source,
                          AreaOn(source, source_x, source_y, source_width, source_height), effects);
}

bool DDRAW_flip(DISPLAY* display, bool wait) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  DDRAW_unlock(display);
  return display->primary && display->primary->Flip(wait);
}

bool DDRAW_islost(const DirectDrawSurface* surface) { return !IsUsable(surface); }
bool DDRAW_bltdone(const DirectDrawSurface* surface) { return IsUsable(surface); }
bool DDRAW_flipdone(DISPLAY*) { return true; }
bool DDRAW_pagelock(const DirectDrawSurface* surface) { return IsUsable(surface); }
bool DDRAW_pageunlock(const DirectDrawSurface* surface) { return IsUsable(surface); }
