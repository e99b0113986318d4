// The window messages, and how their two parameters are packed.
#pragma once

#include "platform/rect.h"
#include "platform/types.h"

constexpr UINT WM_NULL = 0;
constexpr UINT WM_CREATE = 1;  // lparam: CREATESTRUCTA*; answering -1 refuses the window
constexpr UINT WM_DESTROY = 2;
constexpr UINT WM_MOVE = 3;
constexpr UINT WM_SIZE = 5;
constexpr UINT WM_ACTIVATE = 6;  // wparam: WA_*, with "minimised" in the high word
constexpr UINT WM_SETFOCUS = 7;
constexpr UINT WM_KILLFOCUS = 8;
constexpr UINT WM_ENABLE = 10;
constexpr UINT WM_SETTEXT = 12;
constexpr UINT WM_GETTEXT = 13;
constexpr UINT WM_PAINT = 15;
constexpr UINT WM_CLOSE = 16;
constexpr UINT WM_QUIT = 18;
constexpr UINT WM_ERASEBKGND = 20;
constexpr UINT WM_SHOWWINDOW = 24;
constexpr UINT WM_SETTINGCHANGE = 26;
constexpr UINT WM_ACTIVATEAPP = 28;
constexpr UINT WM_SETCURSOR = 32;
constexpr UINT WM_WINDOWPOSCHANGED = 71;  // lparam: WINDOWPOS*
constexpr UINT WM_COPYDATA = 74;          // wparam: the sender; lparam: COPYDATASTRUCT*
constexpr UINT WM_NCHITTEST = 132;        // lparam: screen point; answers HT*
constexpr UINT WM_NCPAINT = 133;
constexpr UINT BM_GETSTATE = 242;
constexpr UINT BM_SETSTATE = 243;
constexpr UINT BM_CLICK = 245;

// wparam: virtual key, or Windows-1252 character; lparam: see KeyScanCode and its kin.
constexpr UINT WM_KEYDOWN = 256;
constexpr UINT WM_KEYUP = 257;
constexpr UINT WM_CHAR = 258;
constexpr UINT WM_SYSKEYDOWN = 260;
constexpr UINT WM_SYSKEYUP = 261;
constexpr UINT WM_SYSCHAR = 262;

constexpr UINT WM_SYSCOMMAND = 274;  // wparam: SC_*
constexpr UINT WM_TIMER = 275;       // wparam: timer id
constexpr UINT WM_HSCROLL = 276;
constexpr UINT WM_VSCROLL = 277;

// wparam: MK_* bits; lparam: client point.
constexpr UINT WM_MOUSEMOVE = 512;
constexpr UINT WM_LBUTTONDOWN = 513;
constexpr UINT WM_LBUTTONUP = 514;
constexpr UINT WM_LBUTTONDBLCLK = 515;
constexpr UINT WM_RBUTTONDOWN = 516;
constexpr UINT WM_RBUTTONUP = 517;
constexpr UINT WM_RBUTTONDBLCLK = 518;
constexpr UINT WM_MBUTTONDOWN = 519;
constexpr UINT WM_MBUTTONUP = 520;
constexpr UINT WM_MBUTTONDBLCLK = 521;

// Goes to the focus window. wparam: distance in the high word; lparam: screen point.
constexpr UINT WM_MOUSEWHEEL = 522;

constexpr UINT WM_POWERBROADCAST = 536;
constexpr UINT WM_CLEAR = 771;
constexpr UINT WM_USER = 1024;

struct COPYDATASTRUCT {
  uintptr_t dwData;
  DWORD cbData;
  void* lpData;
};

constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;

constexpr WPARAM MK_LBUTTON = 0x01;
constexpr WPARAM MK_RBUTTON = 0x02;
constexpr WPARAM MK_SHIFT = 0x04;
constexpr WPARAM MK_CONTROL = 0x08;
constexpr WPARAM MK_MBUTTON = 0x10;
constexpr int WHEEL_DELTA = 120;

constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;

// With any answer but HTCLIENT, the window beneath gets the pointer.
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;

constexpr LRESULT BROADCAST_QUERY_DENY = 0x424D5144;

constexpr WORD LOWORD(uintptr_t value) { return static_cast<WORD>(value); }
constexpr WORD HIWORD(uintptr_t value) { return static_cast<WORD>(value >> 16); }

constexpr WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WORD>(low) | WPARAM{static_cast<WORD>(high)} << 16;
}
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(MAKEWPARAM(low, high));
}

// A point travels as two signed words, x in the low one.
constexpr LPARAM PackPoint(POINT point) { return MAKELPARAM(point.x, point.y); }
constexpr POINT UnpackPoint(LPARAM lparam) {
  return {static_cast<int16_t>(lparam), static_cast<int16_t>(lparam >> 16)};
}

// The lparam of a key message.
constexpr LPARAM kKeyExtended = LPARAM{1} << 24;
constexpr LPARAM kKeyAltHeld = LPARAM{1} << 29;
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;
constexpr LPARAM kKeyReleased = LPARAM{1} << 31;
constexpr int KeyRepeatCount(LPARAM lparam) { return static_cast<WORD>(lparam); }
constexpr int KeyScanCode(LPARAM lparam) { return static_cast<BYTE>(lparam >> 16); }
