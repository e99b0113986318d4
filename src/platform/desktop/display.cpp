#include "platform/display.h"

#include <cstring>

#include "platform/desktop/host.h"
#include "platform/desktop/state.h"

namespace platform {
namespace {

constexpr DisplayMode kImaginedDesktop = {1280, 1024, 60, 32};
constexpr int kSizeLimit = 4096;

// Held only for the length of one copy.
std::mutex frame_mutex;
Frame& shown = *new Frame;
// The page that PresentPage shows, whose pixels `shown` does not hold; null once they are copied.
const uint16_t* shown_page = nullptr;
uint64_t presented_count = 0;

bool IsPictureSize(int width, int height) {
  return width > 0 && height > 0 && width <= kSizeLimit && height <= kSizeLimit;
}

Nanoseconds RefreshPeriod() { return kSecond / DesktopMode().refresh_rate; }

// The window hears of its new size, but nobody waits for that.
void ResizeMainWindow(int width, int height) {
  HWND handle;
  {
    desktop::Locked desktop;
    desktop::Window* window = desktop->main_window();
    if (!window || window->client() == RECT{0, 0, width, height}) return;
    window->place.right = window->place.left + width;
    window->place.bottom = window->place.top + height;
    handle = window->handle;
  }
  PostMessageA(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
}

}  // namespace

DisplayMode DesktopMode() { return host::Start().value_or(kImaginedDesktop); }

bool SetDisplayMode(int width, int height) {
  if (!IsPictureSize(width, height)) return false;
  desktop::Locked()->display_mode = RECT{0, 0, width, height};
  ResizeMainWindow(width, height);
  {
    const std::scoped_lock lock(frame_mutex);
    shown = {width, height, std::vector<uint16_t>(width * height)};
    shown_page = nullptr;
  }
  host::Refresh();
  return true;
}

void SetPointerArea(int width, int height) {
  desktop::Locked()->pointer_area = {width, height};
  host::Refresh();
}

void RestoreDisplayMode() { desktop::Locked()->display_mode.reset(); }

void PresentFrame(const uint16_t* pixels, int width, int height, int pitch) {
  if (!IsPictureSize(width, height)) return;
  {
    const std::scoped_lock lock(frame_mutex);
    shown.width = width;
    shown.height = height;
    shown.pixels.resize(width * height);
    shown_page = nullptr;
    for (int y = 0; y < height; ++y)
      std::memcpy(&shown.pixels[y * width], reinterpret_cast<const char*>(pixels) + y * pitch,
                  width * sizeof *pixels);
    ++presented_count;
  }
  host::Refresh();
}

void PresentPage(const uint16_t* pixels, int width, int height) {
  if (!IsPictureSize(width, height)) return;
  {
    const std::scoped_lock lock(frame_mutex);
    shown.width = width;
    shown.height = height;
    shown_page = pixels;
    ++presented_count;
  }
  host::Refresh();
}

void KeepPresentedPage(const uint16_t* pixels) {
  const std::scoped_lock lock(frame_mutex);
  if (!pixels || shown_page != pixels) return;
  shown.pixels.assign(pixels, pixels + shown.width * shown.height);
  shown_page = nullptr;
}

void WaitForVerticalBlank() {
  const Nanoseconds period = RefreshPeriod();
  SleepUntil((Now() / period + 1) * period);
}

double RefreshPhase() {
  const Nanoseconds period = RefreshPeriod();
  return static_cast<double>(Now() % period) / static_cast<double>(period);
}

Frame ShownFrame() {
  const std::scoped_lock lock(frame_mutex);
  if (!shown_page) return shown;
  return {shown.width, shown.height,
          std::vector<uint16_t>(shown_page, shown_page + shown.width * shown.height)};
}

uint64_t PresentedFrameCount() {
  const std::scoped_lock lock(frame_mutex);
  return presented_count;
}

}  // namespace platform
