// Virtual keys and their state. A letter's or digit's key is its capital's character code.
#pragma once

#include "platform/types.h"

enum VirtualKey : int {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_CLEAR = 0x0C,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL,
  VK_MENU,  // Alt
  VK_PAUSE,
  VK_CAPITAL,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR,
  VK_NEXT,
  VK_END,
  VK_HOME,
  VK_LEFT,
  VK_UP,
  VK_RIGHT,
  VK_DOWN,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT,
  VK_DELETE,
  VK_LWIN = 0x5B,
  VK_RWIN,
  VK_APPS,
  VK_NUMPAD0 = 0x60,
  VK_NUMPAD1,
  VK_NUMPAD2,
  VK_NUMPAD3,
  VK_NUMPAD4,
  VK_NUMPAD5,
  VK_NUMPAD6,
  VK_NUMPAD7,
  VK_NUMPAD8,
  VK_NUMPAD9,
  VK_MULTIPLY,
  VK_ADD,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL,
  VK_DIVIDE,
  VK_F1,
  VK_F2,
  VK_F3,
  VK_F4,
  VK_F5,
  VK_F6,
  VK_F7,
  VK_F8,
  VK_F9,
  VK_F10,
  VK_F11,
  VK_F12,
  VK_NUMLOCK = 0x90,
  VK_SCROLL,
};

// Negative while the key or mouse button is down; odd while a lock key is on.
int16_t GetKeyState(int virtual_key);

// Asked with 0, the type: always 4, the enhanced keyboard. With 1, the maker's subtype: always 0.
inline int GetKeyboardType(int question) { return question == 0 ? 4 : 0; }

// What is printed on the key of a key message's lparam, for keys that type a character and the
// three beside the space bar. Returns the length, which is 0 for any other.
int GetKeyNameTextA(LONG lparam, char* buffer, int size);

constexpr DWORD KEYEVENTF_EXTENDEDKEY = 1;
constexpr DWORD KEYEVENTF_KEYUP = 2;

// Presses or releases a key for this program alone: the player's own lock keys stay as they are.
void keybd_event(BYTE virtual_key, BYTE scan_code, DWORD flags, uintptr_t extra);
