// Drawing surfaces in memory, of which the primary one is shown on the display. The objects have no
// locks of their own: their users take turns.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "platform/guid.h"
#include "platform/rect.h"
#include "platform/types.h"

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;

  bool operator==(const PALETTEENTRY&) const = default;
};

using DirectDrawPalette = std::array<PALETTEENTRY, 256>;

constexpr DWORD DDSCAPS_ALPHA = 0x00002;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00008;
constexpr DWORD DDSCAPS_FLIP = 0x00010;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00800;
constexpr DWORD DDSCAPS_3DDEVICE = 0x02000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x04000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;

// A display mode or a surface. Pixels are palette indices at 8 bits and 565 at 16.
struct DDSURFACEDESC {
  int width = 0;
  int height = 0;
  int depth = 0;  // when asking for a surface, 0 is the display's
  int refresh_rate = 0;
  int back_buffer_count = 0;
  DWORD caps = 0;
  int pitch = 0;
  void* pixels = nullptr;
};

// The source is mirrored first, then turned clockwise.
struct DDBLTFX {
  int quarter_turns = 0;
  bool mirror_left_right = false;
  bool mirror_up_down = false;
  bool use_source_key = false;
};

class DirectDraw;

class DirectDrawSurface {
 public:
  DirectDrawSurface(std::shared_ptr<DirectDraw> device, const DDSURFACEDESC& description);

  const DDSURFACEDESC& GetSurfaceDesc() const { return description_; }
  DirectDrawSurface* GetAttachedSurface(DWORD caps) const;
  void SetPalette(std::shared_ptr<DirectDrawPalette> palette);
  void SetColorKey(DWORD colour) { colour_key_ = colour; }

  // A change of mode loses every surface, and a lost one refuses all work until it is restored. A
  // primary surface can be restored only in a mode like its own.
  bool IsLost() const;
  bool Restore();

  // The pixels, or null for a lost surface. Unlocking the primary surface shows it.
  void* Lock();
  void Unlock();

  // Both clip to the surface. In a window, the primary surface is addressed in screen coordinates.
  bool Fill(RECT area, DWORD colour);
  bool Blt(RECT area, const DirectDrawSurface& source, RECT source_area, const DDBLTFX& effects);

  // Moves each page of a flipping chain one place forward, at the next refresh when asked to wait.
  bool Flip(bool wait);

 private:
  RECT Bounds() const;
  RECT ToOwnCoordinates(RECT area) const;
  size_t OffsetOf(int x, int y) const;
  void ShowIfPrimary() const;

  std::shared_ptr<DirectDraw> device_;
  DDSURFACEDESC description_;
  unsigned mode_serial_;
  std::vector<BYTE> memory_;
  std::unique_ptr<DirectDrawSurface> next_page_;
  std::shared_ptr<DirectDrawPalette> palette_;
  DWORD colour_key_ = 0;
};

enum DirectDrawResult { DD_OK, DDERR_NOEXCLUSIVEMODE, DDERR_INVALIDMODE };

class DirectDraw : public std::enable_shared_from_this<DirectDraw> {
 public:
  ~DirectDraw();

  // Only exclusive use allows changing the mode and flipping. Fails for a stale window.
  bool SetCooperativeLevel(HWND window, bool exclusive);
  std::vector<DDSURFACEDESC> EnumDisplayModes() const;
  DirectDrawResult SetDisplayMode(int width, int height, int depth);
  DDSURFACEDESC GetDisplayMode() const;

  // Null for a size or depth that cannot be had.
  std::unique_ptr<DirectDrawSurface> CreateSurface(DDSURFACEDESC description);

  // The line being refreshed, or -1 during the vertical blank.
  int GetScanLine() const;
  void WaitForVerticalBlank(bool until_its_end) const;

 private:
  friend class DirectDrawSurface;

  HWND window_ = nullptr;
  bool exclusive_ = false;
  int depth_ = 16;
  unsigned mode_serial_ = 0;
};

// There is one device, the default one, whose GUID is null.
void DirectDrawEnumerateA(void (*visit)(const GUID* guid, const char* description,
                                        const char* driver, void* context),
                          void* context);
// Null for a device that does not exist.
std::shared_ptr<DirectDraw> DirectDrawCreate(const GUID* device);
