// The display's life: opening, modes, its pages and palette, closing.

#include "vaun/display/direct_draw.h"

#include <algorithm>
#include <utility>

#include "platform/window.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr DDRAWMODE kDefaultMode = {.width = 640, .height = 480, .depth = 16};
constexpr size_t kLeastModeTableSize = 16;
constexpr int kNeverPlaced = -5000;  // an origin below this is that of a window still off screen
constexpr int kPaletteSize = 256;

std::atomic<uint32_t> change_count = 0;

DDRAWMODE ToMode(const DDSURFACEDESC& description) {
  return {.width = description.width,
          .height = description.height,
          .refresh_rate = description.refresh_rate,
          .page_count = static_cast<uint16_t>(1 + description.back_buffer_count),
          .depth = static_cast<uint8_t>(description.depth),
          .colour_bits = static_cast<uint8_t>(description.depth)};
}

// Null for the default mode.
DDRAWMODE* CurrentModeEntry(const DISPLAY& display) {
  const bool listed = display.current_mode >= 0 && display.current_mode < display.mode_count;
  return listed ? &display.modes[display.current_mode] : nullptr;
}

int SetFullScreenMode(DISPLAY& display) {
  DDRAWMODE* entry = CurrentModeEntry(display);
  const DDRAWMODE mode = entry ? *entry : kDefaultMode;
  if (display.palette) display.palette->fill({});

  const DirectDrawResult result =
      display.direct_draw->SetDisplayMode(mode.width, mode.height, mode.depth);
  if (result == DDERR_NOEXCLUSIVEMODE) return -1;
  const DDSURFACEDESC screen = display.direct_draw->GetDisplayMode();
  if (result != DD_OK || screen.depth != mode.depth) {
    if (entry) entry->flags |= DDRAWMODE::kFailed;
    return 0;
  }
  display.width = std::min(mode.width, screen.width);
  display.height = std::min(mode.height, screen.height);
  display.origin_x = (screen.width - display.width) / 2;
  display.origin_y = (screen.height - display.height) / 2;
  display.depth = display.colour_bits = screen.depth;
  return 1;
}

void FitWindow(DISPLAY& display) {
  if (display.origin_x < kNeverPlaced)
    GRAPH_centrewindow(display.width, display.height);
  else
    GRAPH_placewindow(display.origin_x, display.origin_y, display.width, display.height);
  display.depth = display.colour_bits = display.direct_draw->GetDisplayMode().depth;
}

void MarkPaletteDirty(DISPLAY& display, int16_t first, int16_t last) {
  display.dirty_first = first;
  display.dirty_last = last;
}

DirectDrawSurface* MakePages(DISPLAY& display, DWORD caps, int buffer_count) {
  return makesurface(&display, display.width, display.height, display.depth, buffer_count - 1, 0,
                     caps, display.palette);
}

// Asks for less and less until the device agrees.
DirectDrawSurface* MakePrimary(DISPLAY& display) {
  DWORD caps = DDSCAPS_PRIMARYSURFACE;
  if (display.force_software) {
    caps |= DDSCAPS_3DDEVICE;
    display.buffer_count = 1;
    display.page_state = DISPLAY::kFlipping;
  }
  const bool in_system_memory = display.force_software || display.software_back_buffer;
  const DWORD wanted = in_system_memory ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
  const DWORD other = in_system_memory ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
  for (DWORD placement : {wanted, DWORD{0}, other})
    if (DirectDrawSurface* primary = MakePages(display, caps | placement, display.buffer_count))
      return primary;

  for (int buffer_count : {1, 2}) {
    display.buffer_count = buffer_count;
    if (buffer_count == 2) display.page_state = DISPLAY::kFlipping;
    if (DirectDrawSurface* primary = MakePages(display, caps, buffer_count)) return primary;
  }
  return nullptr;
}

DirectDrawSurface* MakeBack(DISPLAY& display) {
  if (display.buffer_count > 1) return DDRAW_backsurface(display.primary);
  if (display.force_software) return nullptr;
  for (DWORD placement : {DDSCAPS_VIDEOMEMORY, DDSCAPS_SYSTEMMEMORY})
    if (DirectDrawSurface* back = MakePages(display, DDSCAPS_OFFSCREENPLAIN | placement, 1))
      return back;
  return nullptr;
}

bool MakeSoftwareScreen(DISPLAY& display) {
  display.software_screen =
      WINDOW_new(display.width, display.height, display.depth, MEM_defaultflags);
  if (display.software_screen) *WINDOW_screen() = *display.software_screen;
  return display.software_screen;
}

void FreeSoftwareScreen(DISPLAY& display) {
  WINDOW* screen = std::exchange(display.software_screen, nullptr);
  if (!screen) return;
  const bool is_screen = WINDOW_screen()->pixels == screen->pixels;
  WINDOW_destroy(screen);
  if (is_screen) *WINDOW_screen() = {};
}

bool BuildPages(DISPLAY& display) {
  const ScopedLock lock(SYSLOCK());
  if (display.locked_surface)
    ERROR_report("GRAPH_init - CONFIG DISPLAY WHILE SURFACE LOCKED, PLEASE REPORT.\n");
  DDRAW_release(&display);
  if (!display.direct_draw || display.page_state > DISPLAY::kFlipping) return false;
  if (display.page_state == DISPLAY::kUnconfigured) display.page_state = DISPLAY::kOnePage;

  if (!display.palette) display.palette = std::make_shared<DirectDrawPalette>();
  *display.palette = display.palette_entries;
  MarkPaletteDirty(display, 0, kPaletteSize - 1);

  display.primary = MakePrimary(display);
  if (!display.primary) return false;
  if (DDRAWMODE* entry = CurrentModeEntry(display)) {
    DDSURFACEDESC description = display.primary->GetSurfaceDesc();
    description.refresh_rate = entry->refresh_rate;
    *entry = ToMode(description);
  }
  display.back = MakeBack(display);
  return display.back || MakeSoftwareScreen(display);
}

}  // namespace

DISPLAY* DDRAW_display(DISPLAY* display) {
  // Never destroyed: the window thread may outlive main().
  static DISPLAY* const global = new DISPLAY;
  return display ? display : global;
}

bool DDRAW_open(DISPLAY* display) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  const auto create = [&](const GUID* device) {
    ++change_count;
    display->direct_draw = DirectDrawCreate(device);
    return display->direct_draw != nullptr;
  };
  // The default device is the emulation too.
  const bool emulation_only = DISPLAYINFO.flags & kDisplayEmulationOnly;
  return (display->device && !emulation_only && create(display->device)) || create(nullptr);
}

void DDRAW_enumdevices(DDRAWDEVICECALLBACK callback) {
  DirectDrawEnumerateA(
      [](const GUID* guid, const char* description, const char* driver, void* context) {
        const GUID none = {};
        (*static_cast<DDRAWDEVICECALLBACK*>(context))(guid ? guid : &none, description, driver, 0,
                                                      0, 0, 0);
      },
      &callback);
}

bool DDRAW_listmodes(DISPLAY* display) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  DirectDraw* device = display->direct_draw.get();
  if (!device || !device->SetCooperativeLevel(display->window, display->full_screen)) return false;

  const std::vector<DDSURFACEDESC> modes = device->EnumDisplayModes();
  if (display->modes) MEM_free(display->modes);
  display->modes = static_cast<DDRAWMODE*>(
      MEM_alloc("DDRAWMODES", std::max(modes.size(), kLeastModeTableSize) * sizeof(DDRAWMODE),
                MEM_defaultflags));
  display->mode_count = display->modes ? static_cast<int>(modes.size()) : 0;
  if (!display->modes) return false;
  std::ranges::transform(modes, display->modes, ToMode);
  display->palette_byte_count = 3 * kPaletteSize;
  display->palette_entry_count = kPaletteSize;
  return true;
}

int DDRAW_setmode(DISPLAY* display, int index) {
  display = DDRAW_display(display);
  if (!display->direct_draw) return 0;
  display->current_mode = index >= -1 && index < display->mode_count ? index : 0;
  if (!display->full_screen) {
    // Not under the lock: this waits for the window thread, whose painting takes it.
    FitWindow(*display);
    return 1;
  }
  const ScopedLock lock(SYSLOCK());
  return SetFullScreenMode(*display);
}

bool DDRAW_configure(DISPLAY* display) {
  if (!BuildPages(*DDRAW_display(display))) return false;
  GRAPH_requestredraw();
  return true;
}

void DDRAW_release(DISPLAY* display) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  DDRAW_unlock(display);
  DirectDrawSurface* back = std::exchange(display->back, nullptr);
  if (back != DDRAW_backsurface(display->primary)) DDRAW_freesurface(display, back);
  DDRAW_freesurface(display, std::exchange(display->primary, nullptr));
  FreeSoftwareScreen(*display);
}

void DDRAW_close(DISPLAY* display) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  DDRAW_release(display);
  if (display->modes) MEM_free(std::exchange(display->modes, nullptr));
  display->mode_count = 0;
  display->palette.reset();
  display->direct_draw.reset();
}

bool DDRAW_displaycaps(DISPLAY* display, int* width, int* height, bool* bank_switched,
                       int* depth_mask) {
  constexpr int kDepths[] = {8, 15, 16, 24, 32};
  const DirectDraw* device = DDRAW_display(display)->direct_draw.get();
  if (!device) return false;
  *width = GetSystemMetrics(SM_CXSCREEN);
  *height = GetSystemMetrics(SM_CYSCREEN);
  *bank_switched = false;
  *depth_mask = 0;
  for (const DDSURFACEDESC& mode : device->EnumDisplayModes())
    *depth_mask |= 1 << (std::ranges::find(kDepths, mode.depth) - kDepths);
  return true;
}

DirectDraw* DDRAW_object() { return DDRAW_display()->direct_draw.get(); }
uint32_t DDRAW_changecount() { return change_count; }

uint32_t DDRAW_setobject(DirectDraw* object) {
  const ScopedLock lock(SYSLOCK());
  DDRAW_display()->direct_draw = object ? object->shared_from_this() : nullptr;
  return ++change_count;
}

void setwinpalette(DISPLAY* display) {
  display = DDRAW_display(display);
  const ScopedLock lock(SYSLOCK());
  if (display->locked_surface)
    ERROR_report("setwinpalette - SURFACE MAY NOT BE LOCKED DURING SETPALETTE.\n");
  if (!display->palette || display->depth > 8) return;

  const int first = std::max<int>(display->dirty_first, 0);
  const int count = std::min<int>(display->dirty_last + 1, kPaletteSize) - first;
  if (count > 0) {
    std::copy_n(&display->palette_entries[first], count, &(*display->palette)[first]);
    if (display->primary) display->primary->SetPalette(display->palette);
    if (!display->full_screen) display->palette_entries = *display->palette;
  }
  MarkPaletteDirty(*display, kPaletteSize, -1);
}

void DDRAW_getpalette(DISPLAY* display, uint32_t* colours) {
  const ScopedLock lock(SYSLOCK());
  std::fill_n(colours, kPaletteSize, 0);
  if (const auto& palette = DDRAW_display(display)->palette) {
    for (const PALETTEENTRY& entry : *palette)
      *colours++ = 0xFF000000 | entry.peRed << 16 | entry.peGreen << 8 | entry.peBlue;
  }
}

int DDRAW_scanline(DISPLAY* display) {
  const DirectDraw* device = DDRAW_display(display)->direct_draw.get();
  return device ? device->GetScanLine() : -1;
}

bool DDRAW_vblankstatus(DISPLAY* display) {
  return DDRAW_display(display)->direct_draw && DDRAW_scanline(display) < 0;
}

bool DDRAW_waitvblank(DISPLAY* display, int which) {
  constexpr int kUntilItsEnd = 2;
  const DirectDraw* device = DDRAW_display(display)->direct_draw.get();
  if (device) device->WaitForVerticalBlank(which == kUntilItsEnd);
  return device;
}

void DDRAW_setforeground(DISPLAY* display) { SetForegroundWindow(DDRAW_display(display)->window); }
