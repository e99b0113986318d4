#include "platform/desktop/state.h"

namespace platform::desktop {
namespace {

// Never destroyed: the window thread may outlive main().
Desktop& TheDesktop() {
  static Desktop& desktop = *new Desktop;
  return desktop;
}

}  // namespace

Locked::Locked() : desktop_(TheDesktop()), lock_(desktop_.mutex) {}

POINT Window::origin() const {
  const POINT base = parent ? parent->origin() : POINT{};
  return {base.x + place.left, base.y + place.top};
}

Window* Desktop::find(HWND handle) {
  const auto found = windows.find(handle);
  return found == windows.end() ? nullptr : &found->second;
}

}  // namespace platform::desktop
