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
constexpr DWORD DDSCAPS_OVERLAY = 0x00080;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00800;
constexpr DWORD DDSCAPS_3DDEVICE = 0x02000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x04000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x20000;

// The one format of overlays. Two pixels take four bytes of video range: left luma, Cb, right luma,
// Cr.
constexpr DWORD FOURCC_YUY2 = 0x32595559;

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
  DWORD four_cc = 0;  // of an overlay
};

// The source is mirrored first, then turned clockwise.
struct DDBLTFX {
  int quarter_turns = 0;
  bool mirror_left_right = false;
  bool mirror_up_down = false;
  bool use_source_key = false;
};

enum DirectDrawResult {
  DD_OK,
  DDERR_NOEXCLUSIVEMODE,
  DDERR_INVALIDMODE,
  DDERR_SURFACELOST,
  DDERR_UNSUPPORTED,
};

class DirectDraw;

class DirectDrawSurface {
 public:
  DirectDrawSurface(std::shared_ptr<DirectDraw> device, const DDSURFACEDESC& description);
  ~DirectDrawSurface();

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

  // Shows an overlay, for as long as it lives, stretched over an area of the primary surface
  // wherever that has the key colour. One is shown at a time, and it is given up with its primary.
  DirectDrawResult UpdateOverlay(RECT area, DWORD destination_key);

 private:
  friend class DirectDraw;

  RECT Bounds() const;
  RECT ToOwnCoordinates(RECT area) const;
  size_t OffsetOf(int x, int y) const;
  void ShowIfPrimary() const;
  void LayOverlayOn(std::span<uint16_t> frame) const;

  std::shared_ptr<DirectDraw> device_;
  DDSURFACEDESC description_;
  unsigned mode_serial_;
  std::vector<BYTE> memory_;
  std::unique_ptr<DirectDrawSurface> next_page_;
  std::shared_ptr<DirectDrawPalette> palette_;
  DWORD colour_key_ = 0;

  struct {
    const DirectDrawSurface* surface = nullptr;
    RECT area;
    DWORD key;
  } overlay_;  // of a primary surface
};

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

  // The newest primary surface, whoever made it, or null.
  DirectDrawSurface* FindPrimarySurface() const { return primary_; }

  // Grows whenever the screen shows another page: a new primary surface, a flip, a restored one.
  unsigned PageChanges() const { return page_changes_; }

  // The line being refreshed, or -1 during the vertical blank.
  int GetScanLine() const;
  void WaitForVerticalBlank(bool until_its_end) const;

 private:
  friend class DirectDrawSurface;

  HWND window_ = nullptr;
  bool exclusive_ = false;
  int depth_ = 16;
  unsigned mode_serial_ = 0;
  DirectDrawSurface* primary_ = nullptr;
  unsigned page_changes_ = 0;
};

// There is one device, the default one, whose GUID is null.
void DirectDrawEnumerateA(void (*visit)(const GUID* guid, const char* description,
                                        const char* driver, void* context),
                          void* context);
// Null for a device that does not exist.
std::shared_ptr<DirectDraw> DirectDrawCreate(const GUID* device);
