// Passes on what the real keyboard and joysticks do. Host thread only.
#pragma once

#include <SDL.h>

namespace platform::host {

// Each ignores events that are not its own.
void HandleKeyboardEvent(const SDL_Event& event);
void HandleJoystickEvent(const SDL_Event& event);

// Joysticks cannot wake the thread. It must call SDL_JoystickUpdate within this many milliseconds.
int JoystickPollInterval();

}  // namespace platform::host
