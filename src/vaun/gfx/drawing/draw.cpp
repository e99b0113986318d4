#include "vaun/gfx/drawing/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "vaun/display/direct_draw.h"
#include "vaun/gfx/drawing/driver_draw.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

// Driver primitives are drawn plain and whichever way they wind.
class UntexturedScope {
 public:
  UntexturedScope() { g_braxel.settexture(0); }

 private:
  KeptDriverState texture_{braxel::kTexture};
  KeptDriverState cull_{braxel::kCull, braxel::kCullNone};
};

void Fill(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t colour) {
  const Canvas canvas;
  const VisibleRect rect = canvas.Clip(x, y, width, height);
  if (rect.empty()) return;
  WithPixelSize(canvas.bytes_per_pixel(), [&]<int kBytes>() {
    uint8_t* first_row = canvas->address(rect.x, rect.y);
    const ptrdiff_t pitch = canvas->pitch;
    for (int column = 0; column < rect.width; ++column) {
      StorePixel<kBytes>(first_row + column * kBytes, colour);
    }
    for (int row = 1; row < rect.height; ++row) {
      std::memcpy(first_row + row * pitch, first_row, rect.width * kBytes);
    }
  });
}

void ClearPage(DirectDrawSurface* surface, WINDOW* page, uint32_t colour) {
  if (surface) {
    const DISPLAY* display = DDRAW_display();
    DDRAW_fill(surface, 0, 0, display->width, display->height, colour);
    return;
  }
  if (WINDOW_set(page)) WINDOW_clear(colour);
  WINDOW_release();
}

// A point as x and y, so that one routine serves both axes.
using Point = std::array<int64_t, 2>;

// Cuts a line to [low, high) along one axis, and leaves its ends in that axis' order.
void ClipAxis(Point& from, Point& to, int axis, int low, int high) {
  if (from[axis] > to[axis]) std::swap(from, to);
  const int other = 1 - axis;
  const auto crossing = [&](int edge) {
    const __int128 rise = static_cast<__int128>(edge - from[axis]) * (to[other] - from[other]);
    return from[other] + static_cast<int64_t>(rise / (to[axis] - from[axis]));
  };
  if (from[axis] < low && from[axis] != to[axis]) {
    from[other] = crossing(low);
    from[axis] = low;
  }
  if (to[axis] >= high && from[axis] != to[axis]) {
    to[other] = crossing(high);
    to[axis] = high - 1;
  }
}

// Bresenham's steps along the longer axis.
void PlotLine(Point at, Point end, uint32_t colour) {
  const Point delta = {end[0] - at[0], end[1] - at[1]};
  const int major = std::llabs(delta[1]) < std::llabs(delta[0]) ? 0 : 1;
  const int minor = 1 - major;
  const int64_t run = 2 * std::llabs(delta[major]);
  const int64_t rise = 2 * std::llabs(delta[minor]);
  for (int64_t error = rise - run / 2; at[major] != end[major]; error += rise) {
    GRAPH_plot(at[0], at[1], colour);
    at[major] += delta[major] < 0 ? -1 : 1;
    if (error >= 0) {
      at[minor] += delta[minor] < 0 ? -1 : 1;
      error -= run;
    }
  }
}

// The part of a line, as fractions of its length, that lies inside the edges met so far.
struct Stretch {
  float from = 0;
  float to = 1;

  void Narrow(float start, float length, float low, float high) {
    if (length == 0) {
      if (start < low || start > high) to = 0;
      return;
    }
    const float at_low = (low - start) / length;
    const float at_high = (high - start) / length;
    from = std::max(from, std::min(at_low, at_high));
    to = std::min(to, std::max(at_low, at_high));
  }
};

}  // namespace

void GRAPH_plot(int x, int y, uint32_t colour) {
  Canvas canvas;
  canvas.OpenClipOfLockedPage();
  if (!canvas.Contains(x, y)) return;
  uint8_t* pixel = canvas->address(x, y);
  if (canvas->depth == 4) {
    const int shift = x % 2 * 4;
    *pixel = (*pixel & 0xF0 >> shift) | (colour & 0xF) << shift;
  }
  WithPixelSize(canvas.bytes_per_pixel(), [&]<int kBytes>() { StorePixel<kBytes>(pixel, colour); });
}

uint32_t GRAPH_getpixel(int x, int y) {
  const Canvas canvas;
  if (!canvas.Contains(x, y)) return 0;
  const uint8_t* pixel = canvas->address(x, y);
  uint32_t value = canvas->depth == 4 ? *pixel >> (x % 2 * 4) & 0xF : 0;
  WithPixelSize(canvas.bytes_per_pixel(), [&]<int kBytes>() { value = LoadPixel<kBytes>(pixel); });
  return value;
}

void GRAPH_plotalpha(int x, int y, uint32_t colour) {
  if (AlphaOf(colour) == 0) return;
  const Canvas canvas;
  if (!canvas.Contains(x, y)) return;
  if (canvas->type == kShape565) {
    BLEND_565(canvas->address(x, y), colour);
    return;
  }
  // A 24-bit pixel has no alpha to be transparent by.
  const uint32_t under =
      COLOUR_unpack(GRAPH_getpixel(x, y)) | (canvas->depth == 24 ? kOpaqueAlpha : 0);
  if (AlphaOf(colour) != 255 && AlphaOf(under) != 0) {
    colour = UnattenuatedFlag ? StraightOver(colour, under) : PlotOver(colour, under);
  }
  GRAPH_plot(x, y, COLOUR_pack(colour));
}

void WINDOW_fillrect(int x, int y, int width, int height, uint32_t colour) {
  Fill(x, y, width, height, colour);
}

void WINDOW_clear(uint32_t colour) { Fill(0, 0, INT32_MAX, INT32_MAX, colour); }

void GRAPH_clearpages(uint32_t colour) {
  ClearPage(DDRAW_display()->primary, WINDOW_screen(), colour);
  ClearPage(DDRAW_display()->back, WINDOW_back(), colour);
}

void GRAPH_framerect(int x0, int y0, int x1, int y1, uint32_t colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (WINDOW_current()->is_unlocked_page()) {
    const UntexturedScope untextured;
    DRV_frame(x0, y0, x1, y1, colour);
    return;
  }
  const int64_t width = int64_t{x1} - x0 + 1;
  const int64_t height = int64_t{y1} - y0 + 1;
  Fill(x0, y0, width, 1, colour);
  Fill(x1, y0, 1, height, colour);
  Fill(x0, y0, 1, height, colour);
  Fill(x0, y1, width, 1, colour);
}

bool GRAPH_lineclip(int* x0, int* y0, int* x1, int* y1) {
  const WINDOW& window = *WINDOW_current();
  const auto inside = [&](const Point& point) {
    return point[0] >= window.clipx0 && point[0] < window.clipx1 && point[1] >= window.clipy0 &&
           point[1] < window.clipy1;
  };
  Point from = {*x0, *y0};
  Point to = {*x1, *y1};
  if (inside(from) && inside(to)) return true;
  if (std::min(*x0, *x1) >= window.clipx1 || std::max(*x0, *x1) < window.clipx0) return false;
  if (std::min(*y0, *y1) >= window.clipy1 || std::max(*y0, *y1) < window.clipy0) return false;

  ClipAxis(from, to, 0, window.clipx0, window.clipx1);
  ClipAxis(from, to, 1, window.clipy0, window.clipy1);
  *x0 = static_cast<int>(from[0]);
  *y0 = static_cast<int>(from[1]);
  *x1 = static_cast<int>(to[0]);
  *y1 = static_cast<int>(to[1]);
  return inside(from) && inside(to);
}

void GRAPH_line(int x0, int y0, int x1, int y1, uint32_t colour) {
  if (WINDOW_current()->is_unlocked_page()) {
    const UntexturedScope untextured;
    DRV_line(x0, y0, x1, y1, colour);
  } else if (GRAPH_lineclip(&x0, &y0, &x1, &y1)) {
    PlotLine({x0, y0}, {x1, y1}, colour);
  }
}

void DRV_rect(float x, float y, float width, float height, uint32_t colour) {
  const FloatClip clip = GRAPH_floatclip();
  const float left = std::max(x, clip.x0);
  const float top = std::max(y, clip.y0);
  const float right = std::min(x + width, clip.x1);
  const float bottom = std::min(y + height, clip.y1);
  if (!(left < right && top < bottom)) return;  // also when any of them is not a number
  const auto corner = [&](float at_x, float at_y) {
    return FlatVertex(at_x, at_y, (at_x - x) / width, (at_y - y) / height, colour);
  };
  DrawFlatQuad(corner(left, top), corner(right, bottom));
}

void DRV_frame(float x0, float y0, float x1, float y1, uint32_t colour) {
  DRV_rect(x0, y0, x1 - x0 + 1, 1, colour);
  DRV_rect(x0, y1, x1 - x0 + 1, 1, colour);
  DRV_rect(x0, y0 + 1, 1, y1 - y0 - 1, colour);
  DRV_rect(x1, y0 + 1, 1, y1 - y0 - 1, colour);
}

void DRV_pixel(float x, float y, uint32_t colour) { DRV_rect(x, y, 1, 1, colour); }

void DRV_line(float x0, float y0, float x1, float y1, uint32_t colour) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  if ((dx == 0 && dy == 0) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  const FloatClip clip = GRAPH_floatclip();
  Stretch visible;
  visible.Narrow(x0, dx, clip.x0, clip.x1);
  visible.Narrow(y0, dy, clip.y0, clip.y1);
  if (visible.from >= visible.to) return;

  const auto point = [&](float t) { return FlatVertex(x0 + t * dx, y0 + t * dy, t, t, colour); };
  const BRAXELVERTEX start = point(visible.from);
  const BRAXELVERTEX end = point(visible.to);
  g_braxel.drawline(&start, &end);
}
