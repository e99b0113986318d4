// What the files of the main window share among themselves.
#pragma once

#include <atomic>

#include "platform/window_messages.h"

namespace window_layer {

// Asks the window thread to destroy its window and end.
constexpr UINT kDestroyMessage = WM_USER + 102;

inline std::atomic<bool> active = false;
inline std::atomic<bool> destroy_requested = false;

void InstallDefaultHandlers();

// Stores the client area's place on the screen in the display record.
void RecordOrigin();

// Switches the screen saver and power-off off, remembering them for ResumeScreenSaver.
void SuspendScreenSaver();
void ResumeScreenSaver();

}  // namespace window_layer
