// The main window's message handlers. Any thread may change the table; handlers run on the window
// thread.
#pragma once

#include "platform/types.h"

struct DISPLAY;

// Returns true when it handled the message: `result`, 0 at first, is then the window's answer.
// Otherwise the message goes on to DefWindowProcA.
using WINMSGHANDLER = bool (*)(DISPLAY* display, HWND window, UINT message, WPARAM wparam,
                               LPARAM lparam, LRESULT* result);

WINMSGHANDLER WINMSG_gethandler(UINT message);

// Sets or replaces a handler, or with null removes it. False when there is none to remove, or the
// table already holds 128.
bool WINMSG_sethandler(UINT message, WINMSGHANDLER handler);

// A recursive lock that the window thread holds around each queued message: changes made under it
// reach those messages all at once. Never take it while holding a lock that a handler takes.
void WINMSG_lock();
void WINMSG_unlock();

// Posts to the main window, or with `notify` sends without waiting. Mind the order: lparam first.
bool WINMSG_post(UINT message, LPARAM lparam, WPARAM wparam, bool notify);
