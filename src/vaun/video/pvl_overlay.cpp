// Where a movie's pictures go: to an overlay, which the display converts and stretches, or through
// the software conversion.
#include <memory>
#include <optional>

#include "vaun/core/threads/critsect.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/main_window.h"
#include "vaun/geom/braxel.h"
#include "vaun/video/pvl_format.h"
#include "vaun/video/pvl_output.h"

namespace {

// The overlay shows where the screen has this value, which looks black without it.
constexpr DWORD kKeyColour = 1;

struct Output {
  int x, y;
  int width, height;
  int size_mode;
};

std::optional<Output> g_output;
std::unique_ptr<DirectDrawSurface> g_overlay;
std::optional<unsigned> g_keyed_page;  // the display's count of changes when the key was filled in

DirectDrawSurface* Primary() {
  const DirectDraw* device = DDRAW_object();
  return device ? device->FindPrimarySurface() : nullptr;
}

constexpr uint8_t ToVideoRange(int sample) { return 2 * sample - (sample >> 2) + 16; }

void WriteYuy2(std::span<const uint8_t> picture, uint8_t* pixels, const DDSURFACEDESC& surface) {
  const auto* pairs = reinterpret_cast<const PVLPAIR*>(picture.data());
  for (int y = 0; y < surface.height; ++y) {
    uint8_t* out = pixels + y * surface.pitch;
    for (const PVLPAIR& pair : std::span(pairs + y * surface.width / 2, surface.width / 2)) {
      for (int sample : {pair.left, pair.cb, pair.right, pair.cr}) *out++ = ToVideoRange(sample);
    }
  }
}

RECT AreaOn(const DirectDrawSurface* primary) {
  const auto [x, y, width, height, size_mode] = *g_output;
  const int scale = size_mode == kPvlSameSize ? 1 : 2;
  RECT area = {x, y, x + width * scale, y + height * scale};
  GRAPH_recttoscreen(primary, &area);
  return area;
}

DirectDrawResult ShowOnOverlay(std::span<const uint8_t> picture) {
  DirectDrawSurface* const primary = Primary();
  if (!primary) return DDERR_UNSUPPORTED;
  const RECT area = AreaOn(primary);
  const unsigned page = DDRAW_object()->PageChanges() + BRAXEL_displaychanges();
  if (page != g_keyed_page && primary->Fill(area, kKeyColour)) g_keyed_page = page;

  if (g_overlay->IsLost()) g_overlay->Restore();
  void* const pixels = g_overlay->Lock();
  if (!pixels) return DDERR_SURFACELOST;
  WriteYuy2(picture, static_cast<uint8_t*>(pixels), g_overlay->GetSurfaceDesc());
  g_overlay->Unlock();
  return g_overlay->UpdateOverlay(area, kKeyColour);
}

// A surface that is lost costs one frame. False after any other failure, which ends the overlay.
bool TryOverlay(std::span<const uint8_t> picture) {
  if (!g_overlay) return false;
  const ScopedLock lock(SYSLOCK());
  const DirectDrawResult result = ShowOnOverlay(picture);
  if (result != DD_OK && result != DDERR_SURFACELOST) g_overlay.reset();
  return g_overlay != nullptr;
}

}  // namespace

void PVL_OpenOverlay(int x, int y, int width, int height, int size_mode, bool software_only) {
  PVL_CloseOverlay();
  g_output = {x, y, width, height, size_mode};
  if (software_only) return;
  const ScopedLock lock(SYSLOCK());
  if (!Primary()) return;
  g_keyed_page.reset();
  g_overlay = DDRAW_object()->CreateSurface({.width = width,
                                             .height = height,
                                             .caps = DDSCAPS_OVERLAY | DDSCAPS_VIDEOMEMORY,
                                             .four_cc = FOURCC_YUY2});
}

void PVL_ShowFrame(std::span<const uint8_t> picture) {
  if (!g_output) return;
  const auto [x, y, width, height, size_mode] = *g_output;
  if (picture.size() < PVL_PictureBytes(width, height) || TryOverlay(picture)) return;
  PVL_ConvertFrame(x, y, picture, width, height, size_mode);
}

void PVL_CloseOverlay() {
  g_output.reset();
  if (!g_overlay) return;
  const ScopedLock lock(SYSLOCK());
  g_overlay.reset();
}

PvlOutputMode PVL_OutputMode() { return g_overlay ? kPvlOverlayOutput : kPvlSoftwareOutput; }
