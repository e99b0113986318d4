#include "game/base/screenshot.h"

#include <atomic>
#include <cstdio>

#include "game/base/pcutil.h"
#include "game/state/felock.h"
#include "platform/folder.h"
#include "vaun/gfx/windows/capture.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr int kLastNumber = 998;  // which is overwritten when all are taken

std::atomic<int> request;
std::atomic<void (*)()> g_picture;

}  // namespace

int SCREENSHOT_IsRequested(int selector) { return selector == 0 ? request.load() : 0; }

void SCREENSHOT_SetRequest(int selector, int value) {
  if (selector == 0) request = value;
}

void SCREENSHOT_SetPicture(void (*draw)()) { g_picture = draw; }

bool SCREENSHOT_TakeIfRequested() {
  if (!request) return false;
  if (const auto draw = g_picture.load()) draw();
  ScopedLock lock(FELOCK);
  CreateDirectoryA("screenshots", nullptr);
  char name[MAX_PATH];
  for (int number = 0; number <= kLastNumber; ++number) {
    std::snprintf(name, sizeof name, "screenshots\\scrn%03d.tga", number);
    if (!PCUTIL_FileExists(name)) break;
  }

  const bool locked = WINDOW_setscreen();
  GRAPH_resetclip();
  const bool saved = locked && TGA_capture(kCaptureToFile, name);
  WINDOW_release();
  request = 0;
  return saved;
}
