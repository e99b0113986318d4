#include "platform/desktop/host.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/desktop/host_input.h"
#include "platform/desktop/host_window.h"
#include "platform/player_input.h"
#include "platform/process.h"

namespace platform::host {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
constexpr int kUsualRefreshRate = 60;

std::thread* thread = nullptr;
std::atomic<bool> refresh_due = false;

// Keeps a wake-up call from reaching an SDL that is shutting down.
std::mutex running_mutex;
std::atomic<bool> running = false;

void Wake() {
  SDL_Event event = {.type = SDL_USEREVENT};
  SDL_PushEvent(&event);
}

std::optional<DisplayMode> OpenDesktop() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");  // SDL would wake every millisecond for them
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return {};

  const std::string_view driver = SDL_GetCurrentVideoDriver();
  SDL_DisplayMode mode;
  if (driver == "offscreen" || driver == "dummy" || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return {};
  }
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);  // the game does without, if need be
  return DisplayMode{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : kUsualRefreshRate,
                     static_cast<int>(SDL_BITSPERPIXEL(mode.format))};
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  // A window that has been replaced still sends its farewells.
  if (!SDL_GetWindowFromID(event.windowID)) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: return CloseMainWindow();
    case SDL_WINDOWEVENT_FOCUS_GAINED: return FocusMainWindow(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return FocusMainWindow(false);
    case SDL_WINDOWEVENT_MINIMIZED: return MinimiseMainWindow(true);
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return MinimiseMainWindow(false);
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: refresh_due = true;
  }
}

void HandleButton(const SDL_MouseButtonEvent& event) {
  constexpr MouseButton kButtons[] = {MouseButton::kLeft, MouseButton::kMiddle,
                                      MouseButton::kRight};
  if (event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT) return;
  (event.state == SDL_PRESSED ? PressMouseButton
                              : ReleaseMouseButton)(kButtons[event.button - SDL_BUTTON_LEFT]);
}

void HandleEvent(const SDL_Event& event, const RealWindow& window) {
  switch (event.type) {
    case SDL_QUIT: return CloseMainWindow();
    case SDL_WINDOWEVENT: return HandleWindowEvent(event.window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return HandleButton(event.button);
    case SDL_MOUSEWHEEL:
      if (event.wheel.y) TurnMouseWheel(event.wheel.y);
      return;
    case SDL_MOUSEMOTION: {
      const POINT point = window.ToClient(event.motion.x, event.motion.y);
      return MoveMouse(point.x, point.y);
    }
    default: HandleKeyboardEvent(event); HandleJoystickEvent(event);
  }
}

void HandleEvents(const RealWindow& window) {
  SDL_JoystickUpdate();
  for (SDL_Event event; SDL_PollEvent(&event);) HandleEvent(event, window);
}

void Run(std::promise<std::optional<DisplayMode>> opened) {
  const std::optional<DisplayMode> desktop = OpenDesktop();
  if (!desktop) return opened.set_value({});
  {
    RealWindow window;
    // The joysticks that are plugged in now are known before Start returns.
    HandleEvents(window);
    running = true;
    opened.set_value(desktop);

    while (running) {
      SDL_Event first;
      if (SDL_WaitEventTimeout(&first, JoystickPollInterval())) HandleEvent(first, window);
      HandleEvents(window);
      if (refresh_due.exchange(false)) window.Update();
    }
  }
  const std::scoped_lock lock(running_mutex);
  running = false;
  SDL_QuitSubSystem(kSubsystems);
  SDL_TLSCleanup();
}

void Stop() {
  {
    const std::scoped_lock lock(running_mutex);
    if (running.exchange(false)) Wake();
  }
  // Xlib calls exit() on the host thread itself when the server goes away.
  if (thread->get_id() != std::this_thread::get_id()) thread->join();
}

std::optional<DisplayMode> StartThread() {
  if (HeadlessRequested()) return {};

  std::promise<std::optional<DisplayMode>> opened;
  auto desktop = opened.get_future();
  thread = new std::thread(Run, std::move(opened));
  desktop.wait();
  std::atexit(Stop);
  return desktop.get();
}

}  // namespace

std::optional<DisplayMode> Start() {
  static const std::optional<DisplayMode> desktop = StartThread();
  return desktop;
}

void Refresh() {
  const std::scoped_lock lock(running_mutex);
  if (running && !refresh_due.exchange(true)) Wake();
}

}  // namespace platform::host
