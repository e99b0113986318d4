// The thread that keeps the joysticks' records current.
#pragma once

namespace input {

// It runs while the service is active. False when it could not be started.
bool StartJoystickPolling();

// Waits for it to end: clear the active flag first, and hold no lock.
void StopJoystickPolling();

}  // namespace input
