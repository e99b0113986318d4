#include "vaun/gfx/windows/window.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/geom/braxel.h"
#include "vaun/gfx/shapes/image_block.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

// The pixels follow.
struct MemoryWindow {
  WINDOW window;
  alignas(16) SHAPE shape;
};

constexpr int kSpareSide = 8;
constexpr int kNoFit = 10000;

constexpr WINDOW PageRecord(braxel::Page page) {
  return {.driverwindow = static_cast<uint8_t>(page), .clipx1 = 640, .clipy1 = 480};
}

WINDOW g_current;
WINDOW g_front = PageRecord(braxel::kFrontPage);
WINDOW g_back = PageRecord(braxel::kBackPage);
FloatClip g_last_clip = {0, 0, 640, 480};

BRAXELLOCK* g_lock;
int g_locked_page;

// Takes the drawing meant for a page that cannot be locked.
uint8_t g_spare_pixels[kSpareSide * kSpareSide * 4];

WINDOW Describe(int type, int width, int height, uint8_t* pixels) {
  const int depth = SHAPE_bitsfortype(type);
  const unsigned storage_bits = GRAPH_storagebits(depth);
  return {.tag = kWindowTag,
          .width = width,
          .height = height,
          .type = static_cast<uint8_t>(type),
          .depth = static_cast<uint8_t>(depth),
          .storagebits = static_cast<uint8_t>(storage_bits),
          .pixelshift = static_cast<int8_t>(std::bit_width(storage_bits) - 4),
          .driverwindow = kMemoryWindow,
          .clipx1 = width,
          .clipy1 = height,
          .pitch = GRAPH_rowbytes(width, depth),
          .pixels = pixels};
}

WINDOW DescribeShape(SHAPE* shape) {
  WINDOW window = Describe(shape->type, shape->width, shape->height, shape->pixels());
  window.shape = shape;
  return window;
}

WINDOW DescribePage(const BRAXELLOCK& lock, int page) {
  WINDOW window = Describe(GRAPH_typeforformat(lock.format), lock.width, lock.height,
                           static_cast<uint8_t*>(lock.pixels));
  window.driverwindow = page;
  window.pitch = lock.pitch;
  return window;
}

// The block of a window, with room for its own pixels or without.
void* AllocateWindow(int width, int height, int depth, bool with_pixels, int memflags,
                     bool report) {
  constexpr ImageMaker kWindowMaker = {"WINDOW_create", "WINDOW", "WINDOW_create", ""};
  const int bits = SHAPE_bitsfortype(SHAPE_typefordepth(depth));
  const size_t header_bytes = with_pixels ? sizeof(MemoryWindow) : sizeof(WINDOW);
  return IMAGE_allocate(kWindowMaker, {width, height, bits, depth}, header_bytes, with_pixels,
                        memflags, report);
}

BRAXELLOCK* LockSelectedPage() { return g_braxel.lockwindow ? g_braxel.lockwindow() : nullptr; }

void SelectPage(int page) {
  if (g_braxel.window) g_braxel.window(page);
}

// The lock is forgotten before the driver is called, since its window hook releases in turn.
void UnlockPage() {
  BRAXELLOCK* lock = std::exchange(g_lock, nullptr);
  if (!lock) return;
  if (g_braxel.unlockwindow) g_braxel.unlockwindow(lock);
  g_current.pixels = nullptr;
  if (g_locked_page == braxel::kFrontPage) g_front.pixels = nullptr;
  if (g_locked_page == braxel::kBackPage) g_back.pixels = nullptr;
  SelectPage(braxel::kNoPage);
}

bool LockPage(WINDOW* window) {
  const int page = window->driverwindow;
  SelectPage(page);
  g_lock = LockSelectedPage();
  if (!g_lock) return false;
  g_locked_page = page;
  *window = DescribePage(*g_lock, page);
  return true;
}

// Lower is better.
int ScoreMode(const BRAXELMODE& mode, int width, int height, int depth, int pages,
              bool depth_buffer) {
  if (mode.width != width || mode.height != height || mode.flags == 0) return kNoFit;
  if ((depth_buffer ? mode.zpages : mode.pages) < pages) return kNoFit;
  if (mode.depth <= 8 && depth > 8) return kNoFit;
  const int score = std::abs(mode.depth - depth) * (mode.depth < depth ? 2 : 1);
  return mode.depth > 8 && depth <= 8 ? score * 4 : score;
}

FloatClip CurrentClip() {
  return {float(g_current.clipx0), float(g_current.clipy0), float(g_current.clipx1),
          float(g_current.clipy1)};
}

}  // namespace

void Canvas::LockPage() {
  lock_ = LockSelectedPage();
  if (!lock_) return;
  unlocked_ = window_;
  window_ = DescribePage(*lock_, unlocked_.driverwindow);
  window_.clipx0 = unlocked_.clipx0;
  window_.clipy0 = unlocked_.clipy0;
  window_.clipx1 = std::min(unlocked_.clipx1, window_.width);
  window_.clipy1 = std::min(unlocked_.clipy1, window_.height);
}

void Canvas::UnlockPage() {
  g_braxel.unlockwindow(lock_);
  window_ = unlocked_;
}

int GRAPH_defaultdepth() {
  const int depth = DISPLAYINFO.depth;
  return depth != 0 ? depth : 16;
}

WINDOW* WINDOW_create(int width, int height, int depth, int memflags, bool report) {
  if (depth == 0) depth = GRAPH_defaultdepth();
  auto* block =
      static_cast<MemoryWindow*>(AllocateWindow(width, height, depth, true, memflags, report));
  if (!block) return nullptr;
  block->shape = SHAPE_header(SHAPE_typefordepth(depth), width, height);
  block->window = DescribeShape(&block->shape);
  return &block->window;
}

WINDOW* WINDOW_new(int width, int height, int depth, int memflags) {
  return WINDOW_create(width, height, depth, memflags, ERRORHOOK.report_switch);
}

WINDOW* WINDOW_newquiet(int width, int height, int depth, int memflags) {
  return WINDOW_create(width, height, depth, memflags, false);
}

WINDOW* WINDOW_newdefault(int width, int height, int memflags) {
  return WINDOW_new(width, height, 0, memflags);
}

WINDOW* WINDOW_fromshape(SHAPE* shape, int memflags) {
  // Packed pixels cannot be drawn into.
  const int depth = shape->type & kShapePacked ? 0 : SHAPE_bpp(shape);
  auto* window = static_cast<WINDOW*>(
      AllocateWindow(shape->width, shape->height, depth, false, memflags, ERRORHOOK.report_switch));
  if (window) *window = DescribeShape(shape);
  return window;
}

void WINDOW_destroy(WINDOW* window) {
  if (!window) return;
  if (window->shape && window->shape == g_current.shape) WINDOW_release();
  window->type = 0;
  window->depth = 0;
  window->tag = kDeadWindowTag;
  MEM_free(window);
}

bool WINDOW_set(WINDOW* window) {
  UnlockPage();
  if (!window) {
    g_current = {.type = g_front.type, .depth = g_front.depth};
    return true;
  }
  if (window->is_driver_page() && !LockPage(window)) {
    g_current =
        Describe(SHAPE_typefordepth(GRAPH_defaultdepth()), kSpareSide, kSpareSide, g_spare_pixels);
    return false;
  }
  g_current = *window;
  return true;
}

bool WINDOW_setscreen() { return WINDOW_set(&g_front); }

bool WINDOW_setback() { return WINDOW_set(&g_back); }

void WINDOW_release() { WINDOW_set(nullptr); }

WINDOW* WINDOW_current() { return &g_current; }

WINDOW* WINDOW_screen() { return &g_front; }

WINDOW* WINDOW_back() { return &g_back; }

void WINDOW_flip() {
  UnlockPage();
  if (g_braxel.pageflip) g_braxel.pageflip();
}

void WINDOW_flush() {
  if (g_braxel.flushwindow) g_braxel.flushwindow();
}

void GRAPH_setclip(int x0, int y0, int x1, int y1) {
  // A memory window of no width or height really has none.
  const bool sized = g_current.pixels != nullptr;
  const int width = sized || g_current.width ? g_current.width : DISPLAYINFO.screen_width.load();
  const int height =
      sized || g_current.height ? g_current.height : DISPLAYINFO.screen_height.load();
  g_current.clipx0 = std::clamp(x0, 0, width);
  g_current.clipy0 = std::clamp(y0, 0, height);
  g_current.clipx1 = std::clamp(x1, 0, width);
  g_current.clipy1 = std::clamp(y1, 0, height);
  g_last_clip = CurrentClip();
}

void GRAPH_resetclip() { GRAPH_setclip(0, 0, g_current.width, g_current.height); }

FloatClip GRAPH_floatclip() { return g_current.is_driver_page() ? CurrentClip() : g_last_clip; }

void WINDOW_setcliprect(WINDOW* window, int x0, int y0, int x1, int y1) {
  window->clipx0 = std::clamp(x0, 0, window->width);
  window->clipy0 = std::clamp(y0, 0, window->height);
  window->clipx1 = std::clamp(x1, 0, window->width);
  window->clipy1 = std::clamp(y1, 0, window->height);
}

void WINDOW_resetclip(WINDOW* window) {
  WINDOW_setcliprect(window, 0, 0, window->width, window->height);
}

void GRAPH_savestate(DRAWSTATE* state) { *state = {g_current, g_front}; }

void GRAPH_restorestate(const DRAWSTATE* state) {
  UnlockPage();
  WINDOW window = state->current;
  g_front = state->front;
  g_current = window;
  if (window.is_unlocked_page()) {
    SelectPage(window.driverwindow);
  } else {
    WINDOW_set(&window);
  }
}

uint8_t* GRAPH_pixeladdress(int x, int y) { return g_current.address(x, y); }

ptrdiff_t GRAPH_pixeloffset(int x, int y) { return g_current.offset(x, y); }

int DISPLAY_bestmode(int width, int height, int depth, int pages, bool depth_buffer) {
  const BRAXELABOUT* about = g_braxel.about ? g_braxel.about() : nullptr;
  if (!about) return 0;
  int best = 0;
  int best_score = kNoFit;
  for (int number = 1; number <= about->modecount; ++number) {
    const int score = ScoreMode(about->modes[number], width, height, depth, pages, depth_buffer);
    if (score < best_score) {
      best = number;
      best_score = score;
    }
  }
  return best;
}
