// The real window and the real devices. They belong to a thread of their own, which never waits for
// any thread of the game. Without a display these calls do nothing.
#pragma once

#include <optional>

#include "platform/display.h"

namespace platform::host {

// Starts the thread on first use, and returns the desktop that it found.
std::optional<DisplayMode> Start();

// Has the thread look again at the main window and the frame. Never waits.
void Refresh();

}  // namespace platform::host
