// The real window, kept in step with the main window. Host thread only.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/rect.h"

namespace platform::host {

class RealWindow {
 public:
  RealWindow() = default;
  RealWindow(const RealWindow&) = delete;
  RealWindow& operator=(const RealWindow&) = delete;
  ~RealWindow() { Close(); }

  // Opens, changes or closes it to match the main window, and shows the latest frame.
  void Update();

  // The point of the client area that a pointer position from SDL stands for.
  POINT ToClient(int x, int y) const;

 private:
  struct Look {
    std::string title;
    int width = 0;
    int height = 0;
    bool full_screen = false;
    bool minimised = false;
  };

  bool Open(const Look& look);
  void Close();
  void Apply(const Look& look);
  void Fit(int width, int height);
  void Resize(POINT size);
  POINT PointerArea() const;
  void Warp(POINT point);
  void Draw();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  POINT texture_size_ = {};
  POINT pointer_area_ = {};
  POINT given_size_ = {};  // the window's size as it was last set here
  std::optional<POINT> size_before_growing_;
  Look look_;
};

}  // namespace platform::host
