// All that the player does to the program enters here, from the real window or from a test. The
// calls queue their messages and return at once; any thread may make them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A key is its set-1 scan code, plus this for the grey twins of other keys (arrows, right Control).
constexpr int kExtendedKey = 0x80;

// The key that has a virtual key code on a US keyboard, or 0.
int KeyOf(int virtual_key);

// Pressing a key that is down repeats it. It types what a US keyboard would.
void PressKey(int key);
void ReleaseKey(int key);
void TapKey(int key);
// Presses and releases keys, with Shift where needed, so that the Windows-1252 text is typed.
void TypeText(std::string_view text);

enum class MouseButton { kLeft, kRight, kMiddle };

// In the main window's client coordinates.
void MoveMouse(int x, int y);
void PressMouseButton(MouseButton button = MouseButton::kLeft);
void ReleaseMouseButton(MouseButton button = MouseButton::kLeft);
void ClickMouse(int x, int y, MouseButton button = MouseButton::kLeft);
// Positive is away from the player.
void TurnMouseWheel(int notches);

// The close box, the minimise box, and a switch to or from another program.
void CloseMainWindow();
void MinimiseMainWindow(bool minimised);
void FocusMainWindow(bool focused);
// The player has started the game again: its window is restored and comes before all others.
void RaiseMainWindow();

// Waits until the main window's thread has dealt with all its messages, and with the timers that
// are due by now. False when that takes more than a minute of real time, or there is no window.
bool WaitUntilMessagesHandled();

struct Joystick {
  static constexpr uint16_t kCentre = 0x7FFF;

  std::string name = "Game pad";
  int axis_count = 2;
  int button_count = 10;
  bool has_hat = false;
  std::array<uint16_t, 6> axes = {kCentre, kCentre, kCentre, kCentre, kCentre, kCentre};
  uint32_t buttons = 0;
  uint16_t hat = 0xFFFF;  // hundredths of a degree, or this when centred
};

// Plugs a joystick into the lowest free id and returns that, or -1 when all are taken.
int PlugJoystick(const Joystick& joystick = {});
void UpdateJoystick(int id, const Joystick& joystick);
void UnplugJoystick(int id);

}  // namespace platform
