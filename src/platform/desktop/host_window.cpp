#include "platform/desktop/host_window.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

#include "platform/desktop/state.h"
#include "platform/display.h"
#include "platform/text.h"

namespace platform::host {
namespace {

// The largest whole magnification that leaves room for the desktop's own bars.
int FittingScale(int width, int height) {
  constexpr int kUsablePercent = 92;
  SDL_Rect room = {};
  SDL_GetDisplayUsableBounds(0, &room);
  return std::max(1, std::min(room.w / width, room.h * kUsablePercent / 100 / height));
}

// Without a graphics card, as in most virtual machines, the processor does OpenGL's work.
bool IsEmulated(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (!std::string_view(info.name).starts_with("opengl")) return false;
  const auto describe =
      reinterpret_cast<decltype(&glGetString)>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = describe ? describe(GL_RENDERER) : nullptr;
  return name && std::string_view(reinterpret_cast<const char*>(name)).starts_with("llvmpipe");
}

// A plain copy to the window costs a fraction of emulated OpenGL. Only X11 offers one.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer || std::string_view(SDL_GetCurrentVideoDriver()) != "x11" || !IsEmulated(renderer))
    return renderer;
  SDL_DestroyRenderer(renderer);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

// A window keeps the size that it has, unless it would have to shrink a picture that the desktop
// has room for. A window that the player has not sized since it grew for a larger picture goes back
// to its size before that as soon as the picture fits in it again.
void RealWindow::Fit(int width, int height) {
  POINT present = {};
  SDL_Rect room = {};
  SDL_GetWindowSize(window_, &present.x, &present.y);
  SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &room);
  const auto holds = [=](POINT size) { return size.x >= width && size.y >= height; };
  if (present != given_size_) size_before_growing_.reset();

  if (holds(present)) {
    if (size_before_growing_ && holds(*size_before_growing_))
      Resize(*std::exchange(size_before_growing_, std::nullopt));
  } else if (width <= room.w && height <= room.h) {
    if (!size_before_growing_) size_before_growing_ = present;
    Resize({width, height});
  }
}

void RealWindow::Resize(POINT size) {
  SDL_SetWindowSize(window_, size.x, size.y);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  given_size_ = size;
}

void RealWindow::Update() {
  std::optional<Look> look;
  std::optional<POINT> warp;
  bool raise;
  bool arrow;
  {
    desktop::Locked desktop;
    const desktop::Window* window = desktop->main_window();
    if (window && window->visible() && !IsRectEmpty(&window->place))
      look = {ToUtf8(window->title), window->place.width(), window->place.height(),
              window->fills_screen(), (window->style & WS_MINIMIZE) != 0};
    pointer_area_ = desktop->pointer_area;
    warp = std::exchange(desktop->pending_warp, {});
    raise = std::exchange(desktop->pending_raise, false);
    arrow = desktop->arrow_set && desktop->arrow_count >= 0;
  }
  if (!look) return Close();
  if (!window_ && !Open(*look)) return;

  Apply(*look);
  if (raise) SDL_RaiseWindow(window_);
  SDL_ShowCursor(arrow);
  if (warp) Warp(*warp);
  if (!look->minimised) Draw();
}

POINT RealWindow::PointerArea() const {
  return pointer_area_.x && pointer_area_.y ? pointer_area_ : POINT{look_.width, look_.height};
}

POINT RealWindow::ToClient(int x, int y) const {
  const auto scale = [](int place, int picture, int area) {
    return picture > 0 ? std::clamp(place, 0, picture - 1) * area / picture : 0;
  };
  const POINT area = PointerArea();
  return {scale(x, look_.width, area.x), scale(y, look_.height, area.y)};
}

bool RealWindow::Open(const Look& look) {
  const int scale = FittingScale(look.width, look.height);
  window_ = SDL_CreateWindow(look.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             look.width * scale, look.height * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                 (look.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (window_) renderer_ = CreateRenderer(window_);
  if (!renderer_) {
    static bool reported = false;
    if (!std::exchange(reported, true))
      std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
    Close();
    return false;
  }
  look_ = {.title = look.title, .full_screen = look.full_screen};
  given_size_ = {look.width * scale, look.height * scale};
  size_before_growing_.reset();
  return true;
}

void RealWindow::Close() {
  if (renderer_) SDL_DestroyRenderer(renderer_);  // and its texture
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  renderer_ = nullptr;
  texture_ = nullptr;
}

void RealWindow::Apply(const Look& look) {
  if (look.title != look_.title) SDL_SetWindowTitle(window_, look.title.c_str());
  if (look.full_screen != look_.full_screen)
    SDL_SetWindowFullscreen(window_, look.full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);

  // SDL fits the picture into the window, and reports the pointer in the picture's coordinates.
  if (look.width != look_.width || look.height != look_.height) {
    if (!look.full_screen) Fit(look.width, look.height);
    SDL_RenderSetLogicalSize(renderer_, look.width, look.height);
  }

  const bool is_minimised = SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED;
  if (look.minimised != look_.minimised && look.minimised != is_minimised)
    (look.minimised ? SDL_MinimizeWindow : SDL_RestoreWindow)(window_);
  look_ = look;
}

void RealWindow::Warp(POINT point) {
  // The middle of the pixel, so that the motion which comes back names the same one.
  int x;
  int y;
  const auto scale = [](int place, int area, int picture) {
    return std::ceil(static_cast<float>(place * picture) / static_cast<float>(area)) + 0.5f;
  };
  const POINT area = PointerArea();
  SDL_RenderLogicalToWindow(renderer_, scale(point.x, area.x, look_.width),
                            scale(point.y, area.y, look_.height), &x, &y);
  SDL_WarpMouseInWindow(window_, x, y);
}

void RealWindow::Draw() {
  const Frame frame = ShownFrame();
  SDL_RenderClear(renderer_);
  if (!frame.pixels.empty()) {
    if (!texture_ || texture_size_ != POINT{frame.width, frame.height}) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                   frame.width, frame.height);
      texture_size_ = {frame.width, frame.height};
    }
    SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), frame.width * 2);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace platform::host
