// Message boxes. Each is also printed to standard error; without a display it takes its default.
#pragma once

#include "platform/types.h"

constexpr UINT MB_OK = 0;
constexpr UINT MB_OKCANCEL = 1;
constexpr UINT MB_ABORTRETRYIGNORE = 2;
constexpr UINT MB_YESNO = 4;
constexpr UINT MB_RETRYCANCEL = 5;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_SETFOREGROUND = 0x10000;
constexpr UINT MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Blocks the calling thread, which may be any, and answers the button chosen.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT style);

namespace platform {

// For tests: the hook answers in place of the player, and nothing is printed. Null removes it.
using MessageBoxHook = int (*)(const char* text, const char* caption, UINT style);
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
