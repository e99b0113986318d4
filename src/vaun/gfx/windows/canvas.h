// What the software drawing routines share: reaching the current window's pixels, and clipping.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vaun/core/memory/memory.h"
#include "vaun/gfx/windows/window.h"

struct BRAXELLOCK;

// A rectangle that has been cut to a clip rectangle.
struct VisibleRect {
  int x, y;
  int width, height;
  int skipped_columns, skipped_rows;  // on the left and at the top

  bool empty() const { return width == 0; }
};

// The current window, for one drawing operation. An unlocked driver page is locked meanwhile.
class Canvas {
 public:
  Canvas() : window_(*WINDOW_current()) {
    if (window_.is_unlocked_page()) LockPage();
  }
  ~Canvas() {
    if (lock_) UnlockPage();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  const WINDOW* operator->() const { return &window_; }

  // 0 for the depths below a byte, which only single pixels are drawn into.
  int bytes_per_pixel() const { return window_.storagebits / 8; }

  bool Contains(int x, int y) const {
    return window_.pixels && x >= window_.clipx0 && x < window_.clipx1 && y >= window_.clipy0 &&
           y < window_.clipy1;
  }

  // Takes wide numbers, so that no position or size can overflow.
  VisibleRect Clip(int64_t x, int64_t y, int64_t width, int64_t height) const {
    const int64_t left = std::max<int64_t>(x, window_.clipx0);
    const int64_t top = std::max<int64_t>(y, window_.clipy0);
    const int64_t right = std::min<int64_t>(x + width, window_.clipx1);
    const int64_t bottom = std::min<int64_t>(y + height, window_.clipy1);
    if (!window_.pixels || left >= right || top >= bottom) return {};
    return {int(left), int(top), int(right - left), int(bottom - top), int(left - x), int(top - y)};
  }

  // Lets this operation reach the whole of a page that was locked for it.
  void OpenClipOfLockedPage() {
    if (!lock_) return;
    window_.clipx0 = 0;
    window_.clipy0 = 0;
    window_.clipx1 = window_.width;
    window_.clipy1 = window_.height;
  }

 private:
  void LockPage();
  void UnlockPage();

  WINDOW& window_;
  WINDOW unlocked_;
  BRAXELLOCK* lock_ = nullptr;
};

// A shape whose pixels can be read: the one given, or an unpacked copy. Null if unpacking failed.
class UnpackedShape {
 public:
  explicit UnpackedShape(const SHAPE* shape)
      : shape_(SHAPE_unpack(shape)), copy_(shape_ != shape ? shape_ : nullptr) {}

  const SHAPE* get() const { return shape_; }
  const SHAPE* operator->() const { return shape_; }

 private:
  SHAPE* shape_;
  MemPtr<SHAPE> copy_;
};

// Calls action.template operator()<kBytes>() for pixels of one to four bytes, else nothing.
template <typename Action>
void WithPixelSize(int bytes, Action action) {
  switch (bytes) {
    case 1: action.template operator()<1>(); break;
    case 2: action.template operator()<2>(); break;
    case 3: action.template operator()<3>(); break;
    case 4: action.template operator()<4>(); break;
  }
}

struct FloatClip {
  float x0, y0, x1, y1;
};

// What driver primitives are cut to: the current page's clip rectangle, else the one set last.
FloatClip GRAPH_floatclip();
