#include "platform/direct_draw.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/window.h"

namespace {

constexpr POINT kModeSizes[] = {{640, 480}, {512, 384}, {800, 600}, {1024, 768}};
constexpr int kSizeLimit = 4096;
constexpr int kBackBufferLimit = 2;

// The share of each refresh, at its start, that counts as the vertical blank.
constexpr double kBlankShare = 0.08;

uint16_t To565(PALETTEENTRY entry) {
  return static_cast<uint16_t>((entry.peRed >> 3) << 11 | (entry.peGreen >> 2) << 5 |
                               entry.peBlue >> 3);
}

// Video range runs from 16 to 235 in luma, and to 240 about 128 in chroma. The weights are 256ths.
uint16_t Yuy2To565(const BYTE* row, int x) {
  const BYTE* pair = row + x / 2 * 4;
  const int luma = 298 * (row[2 * x] - 16) + 128;
  const int cb = pair[1] - 128;
  const int cr = pair[3] - 128;
  const auto level = [luma](int chroma) -> BYTE {
    return std::clamp((luma + chroma) >> 8, 0, 255);
  };
  return To565({level(409 * cr), level(-100 * cb - 208 * cr), level(516 * cb)});
}

// The source pixel, counted from the source's corner, for a pixel of a `size` destination.
POINT SourcePixel(POINT pixel, POINT size, const RECT& source, const DDBLTFX& effects) {
  for (int turn = 0; turn < (effects.quarter_turns & 3); ++turn) {
    pixel = {pixel.y, size.x - 1 - pixel.x};
    size = {size.y, size.x};
  }
  if (effects.mirror_left_right) pixel.x = size.x - 1 - pixel.x;
  if (effects.mirror_up_down) pixel.y = size.y - 1 - pixel.y;
  return {static_cast<LONG>(int64_t{pixel.x} * source.width() / size.x),
          static_cast<LONG>(int64_t{pixel.y} * source.height() / size.y)};
}

}  // namespace

DirectDrawSurface::DirectDrawSurface(std::shared_ptr<DirectDraw> device,
                                     const DDSURFACEDESC& description)
    : device_(std::move(device)), description_(description), mode_serial_(device_->mode_serial_) {
  description_.pitch = description.width * description.depth / 8;
  memory_.resize(description_.pitch * description.height);
  description_.pixels = memory_.data();
  if (description.back_buffer_count > 0) {
    DDSURFACEDESC next = description;
    next.caps = (next.caps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER;
    --next.back_buffer_count;
    next_page_ = std::make_unique<DirectDrawSurface>(device_, next);
  }
}

DirectDrawSurface::~DirectDrawSurface() {
  DirectDrawSurface* const primary = device_->primary_;
  if (primary == this) {
    device_->primary_ = nullptr;
  } else if (primary && primary->overlay_.surface == this) {
    primary->overlay_ = {};
    primary->ShowIfPrimary();
  }
}

DirectDrawSurface* DirectDrawSurface::GetAttachedSurface(DWORD caps) const {
  return next_page_ && (next_page_->description_.caps & caps) == caps ? next_page_.get() : nullptr;
}

void DirectDrawSurface::SetPalette(std::shared_ptr<DirectDrawPalette> palette) {
  palette_ = std::move(palette);
  ShowIfPrimary();
}

bool DirectDrawSurface::IsLost() const { return mode_serial_ != device_->mode_serial_; }

bool DirectDrawSurface::Restore() {
  const DDSURFACEDESC mode = device_->GetDisplayMode();
  if ((description_.caps & DDSCAPS_PRIMARYSURFACE) &&
      (mode.width != description_.width || mode.height != description_.height ||
       mode.depth != description_.depth))
    return false;
  mode_serial_ = device_->mode_serial_;
  if (this == device_->primary_) ++device_->page_changes_;
  return !next_page_ || next_page_->Restore();
}

void* DirectDrawSurface::Lock() { return IsLost() ? nullptr : memory_.data(); }

void DirectDrawSurface::Unlock() { ShowIfPrimary(); }

bool DirectDrawSurface::Fill(RECT area, DWORD colour) {
  if (IsLost()) return false;
  const RECT bounds = Bounds();
  area = ToOwnCoordinates(area);
  IntersectRect(&area, &area, &bounds);
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      std::memcpy(&memory_[OffsetOf(x, y)], &colour, description_.depth / 8);
  ShowIfPrimary();
  return true;
}

bool DirectDrawSurface::Blt(RECT area, const DirectDrawSurface& source, RECT source_area,
                            const DDBLTFX& effects) {
  area = ToOwnCoordinates(area);
  source_area = source.ToOwnCoordinates(source_area);
  const RECT source_bounds = source.Bounds();
  RECT clipped;
  if (IsLost() || source.IsLost() || source.description_.depth != description_.depth ||
      !IntersectRect(&clipped, &source_area, &source_bounds) || clipped != source_area)
    return false;

  const RECT bounds = Bounds();
  IntersectRect(&clipped, &area, &bounds);
  const std::vector<BYTE> before = &source == this ? memory_ : std::vector<BYTE>();
  const std::vector<BYTE>& pixels = &source == this ? before : source.memory_;
  const size_t pixel_size = description_.depth / 8;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    for (int x = clipped.left; x < clipped.right; ++x) {
      const POINT from = SourcePixel({x - area.left, y - area.top}, {area.width(), area.height()},
                                     source_area, effects);
      const BYTE* pixel =
          &pixels[source.OffsetOf(source_area.left + from.x, source_area.top + from.y)];
      if (!effects.use_source_key || std::memcmp(pixel, &source.colour_key_, pixel_size) != 0)
        std::memcpy(&memory_[OffsetOf(x, y)], pixel, pixel_size);
    }
  }
  ShowIfPrimary();
  return true;
}

bool DirectDrawSurface::Flip(bool wait) {
  if (!next_page_ || IsLost()) return false;
  if (wait) platform::WaitForVerticalBlank();
  for (DirectDrawSurface* page = this; page->next_page_; page = page->next_page_.get()) {
    std::swap(page->memory_, page->next_page_->memory_);
    std::swap(page->description_.pixels, page->next_page_->description_.pixels);
  }
  if (this == device_->primary_) ++device_->page_changes_;
  ShowIfPrimary();
  return true;
}

DirectDrawResult DirectDrawSurface::UpdateOverlay(RECT area, DWORD destination_key) {
  DirectDrawSurface* const primary = device_->primary_;
  if (!primary || !(description_.caps & DDSCAPS_OVERLAY)) return DDERR_UNSUPPORTED;
  if (IsLost() || primary->IsLost()) return DDERR_SURFACELOST;
  primary->overlay_ = {this, primary->ToOwnCoordinates(area), destination_key};
  primary->ShowIfPrimary();
  return DD_OK;
}

RECT DirectDrawSurface::Bounds() const { return {0, 0, description_.width, description_.height}; }

// Of the desktop that a windowed primary surface spans, only the window's part is kept.
RECT DirectDrawSurface::ToOwnCoordinates(RECT area) const {
  if (description_.caps & DDSCAPS_PRIMARYSURFACE) MapWindowRect(nullptr, device_->window_, &area);
  return area;
}

size_t DirectDrawSurface::OffsetOf(int x, int y) const {
  return y * description_.pitch + x * description_.depth / 8;
}

void DirectDrawSurface::ShowIfPrimary() const {
  if (!(description_.caps & DDSCAPS_PRIMARYSURFACE) || IsLost()) return;
  std::vector<uint16_t> frame(description_.width * description_.height);
  if (description_.depth == 16)
    std::memcpy(frame.data(), memory_.data(), memory_.size());
  else if (palette_)
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = To565((*palette_)[memory_[i]]);
  if (overlay_.surface && !overlay_.surface->IsLost()) LayOverlayOn(frame);
  platform::PresentFrame(frame.data(), description_.width, description_.height,
                         description_.width * 2);
}

void DirectDrawSurface::LayOverlayOn(std::span<uint16_t> frame) const {
  const auto& [picture, area, key] = overlay_;
  const RECT bounds = Bounds();
  RECT visible;
  IntersectRect(&visible, &area, &bounds);
  for (int y = visible.top; y < visible.bottom; ++y) {
    for (int x = visible.left; x < visible.right; ++x) {
      if (std::memcmp(&memory_[OffsetOf(x, y)], &key, description_.depth / 8) != 0) continue;
      const POINT from = SourcePixel({x - area.left, y - area.top}, {area.width(), area.height()},
                                     picture->Bounds(), {});
      frame[y * description_.width + x] =
          Yuy2To565(&picture->memory_[picture->OffsetOf(0, from.y)], from.x);
    }
  }
}

DirectDraw::~DirectDraw() {
  if (mode_serial_ != 0) platform::RestoreDisplayMode();
}

bool DirectDraw::SetCooperativeLevel(HWND window, bool exclusive) {
  if (!IsWindow(window)) return false;
  window_ = window;
  exclusive_ = exclusive;
  return true;
}

std::vector<DDSURFACEDESC> DirectDraw::EnumDisplayModes() const {
  std::vector<DDSURFACEDESC> modes;
  for (POINT size : kModeSizes)
    for (int depth : {8, 16})
      modes.push_back({size.x, size.y, depth, platform::DesktopMode().refresh_rate});
  return modes;
}

DirectDrawResult DirectDraw::SetDisplayMode(int width, int height, int depth) {
  if (!exclusive_) return DDERR_NOEXCLUSIVEMODE;
  for (const DDSURFACEDESC& mode : EnumDisplayModes()) {
    if (mode.width != width || mode.height != height || mode.depth != depth) continue;
    platform::SetDisplayMode(width, height);
    depth_ = depth;
    ++mode_serial_;
    return DD_OK;
  }
  return DDERR_INVALIDMODE;
}

DDSURFACEDESC DirectDraw::GetDisplayMode() const {
  RECT client;
  if (!GetClientRect(window_, &client))
    client = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {client.width(), client.height(), depth_, platform::DesktopMode().refresh_rate};
}

std::unique_ptr<DirectDrawSurface> DirectDraw::CreateSurface(DDSURFACEDESC wanted) {
  if (wanted.caps & DDSCAPS_PRIMARYSURFACE) {
    if (wanted.back_buffer_count > 0 && !exclusive_) return nullptr;
    const DDSURFACEDESC mode = GetDisplayMode();
    wanted.width = mode.width;
    wanted.height = mode.height;
    wanted.depth = mode.depth;
  }
  if (wanted.caps & DDSCAPS_OVERLAY) {
    if (wanted.four_cc != FOURCC_YUY2 || wanted.width % 2 != 0) return nullptr;
    wanted.depth = 16;
  }
  if (wanted.depth == 0) wanted.depth = depth_;
  if (wanted.width <= 0 || wanted.width > kSizeLimit || wanted.height <= 0 ||
      wanted.height > kSizeLimit || (wanted.depth != 8 && wanted.depth != 16) ||
      wanted.back_buffer_count > kBackBufferLimit)
    return nullptr;
  auto surface = std::make_unique<DirectDrawSurface>(shared_from_this(), wanted);
  if (wanted.caps & DDSCAPS_PRIMARYSURFACE) {
    if (primary_) primary_->overlay_ = {};
    primary_ = surface.get();
    ++page_changes_;
  }
  return surface;
}

int DirectDraw::GetScanLine() const {
  const double progress = (platform::RefreshPhase() - kBlankShare) / (1 - kBlankShare);
  return progress < 0 ? -1 : static_cast<int>(progress * GetDisplayMode().height);
}

void DirectDraw::WaitForVerticalBlank(bool until_its_end) const {
  if (!until_its_end || GetScanLine() >= 0) platform::WaitForVerticalBlank();
  if (!until_its_end) return;
  const double seconds =
      (kBlankShare - platform::RefreshPhase()) / platform::DesktopMode().refresh_rate;
  platform::SleepUntil(platform::Now() + 1 +
                       static_cast<platform::Nanoseconds>(seconds * platform::kSecond));
}

void DirectDrawEnumerateA(void (*visit)(const GUID*, const char*, const char*, void*),
                          void* context) {
  visit(nullptr, "Primary display", "display", context);
}

std::shared_ptr<DirectDraw> DirectDrawCreate(const GUID* device) {
  return device ? nullptr : std::make_shared<DirectDraw>();
}
