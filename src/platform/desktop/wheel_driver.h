// The game learns about the mouse wheel by asking its driver's hidden window. This stands in for
// it.
#pragma once

#include "platform/message_queue.h"

namespace platform::desktop {

constexpr char kWheelDriverClass[] = "MouseZ";
constexpr char kWheelMessageName[] = "MSWHEEL_ROLLMSG";
inline const HWND kWheelDriver = reinterpret_cast<HWND>(0x100);

inline LRESULT AskWheelDriver(UINT message) {
  constexpr int kLinesPerNotch = 3;
  if (message == RegisterWindowMessageA("MSH_SCROLL_LINES_MSG")) return kLinesPerNotch;
  return message == RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
}

}  // namespace platform::desktop
