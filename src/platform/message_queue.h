// Messages, timers and hooks. Each thread that makes windows has a queue, and is served in this
// order: sent messages, posted ones as they came, input as it came, paint, timers.
#pragma once

#include "platform/types.h"
#include "platform/window_messages.h"

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Runs the window's procedure on the window's thread and returns its result. While the caller waits
// it serves what is sent to its own windows. 0 when the window or its thread is gone.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The same, without waiting for another thread.
BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Fails for a stale handle or a queue that already holds 10,000 messages.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Gives the calling thread WM_QUIT once its posted messages are done.
void PostQuitMessage(int exit_code);

// Serves what other threads have sent to the calling thread's windows, and returns: for a thread
// that waits on something that a sender may hold up.
namespace platform {
void ServeSentMessages();
}

// Sleeps until the calling thread has a message. FALSE for WM_QUIT.
BOOL GetMessageA(MSG* message);
// Posts the WM_CHAR of a key press that types a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);

// An id of 0xC000 or above, the same for the same name. Once "MSWHEEL_ROLLMSG" is registered, each
// turn of the wheel also posts that to the main window (wparam: distance; lparam: screen point).
UINT RegisterWindowMessageA(const char* name);

using TIMERPROC = void (*)(HWND window, UINT message, uintptr_t id, DWORD time);

// Starts or restarts a window's timer and returns its id, or 0. Periods that pass unserved make one
// WM_TIMER, which is dispatched to `procedure` when there is one.
uintptr_t SetTimer(HWND window, uintptr_t id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, uintptr_t id);

using HHOOK = struct HookHandle*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wparam, LPARAM lparam);

constexpr int WH_KEYBOARD = 2;    // a key message's parameters; non-zero swallows it
constexpr int WH_GETMESSAGE = 3;  // PM_REMOVE and MSG*, for all that GetMessageA returns
constexpr int WH_MOUSE = 7;       // message id and MOUSEHOOKSTRUCT*; non-zero swallows it
constexpr int HC_ACTION = 0;
constexpr WPARAM PM_REMOVE = 1;

struct MOUSEHOOKSTRUCT {
  POINT pt;  // on the screen
  HWND hwnd;
};

// Hooks one thread's queue, or with 0 every thread's. The newest hook runs first.
HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE module, DWORD thread_id);
BOOL UnhookWindowsHookEx(HHOOK hook);
// From inside a hook: runs the next older one.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
