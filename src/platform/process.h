// The process: its environment, its end, and the guard against a second copy.
#pragma once

#include "platform/types.h"

// Answers the length written, the room needed when the buffer is too small, or 0 when unset.
// Changes are private to the game. The host's TEMP and TMP name no game path and read as unset.
DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(const char* name, const char* value);

// Both end the process at once, without exit handlers. The second shows its text and exits with 1.
[[noreturn]] void ExitProcess(UINT code);
[[noreturn]] void FatalAppExitA(UINT action, const char* text);

// The system's number of this process, which no other running process has.
DWORD GetCurrentProcessId();

// Goes to standard error.
void OutputDebugStringA(const char* text);

// Stops in the debugger; does nothing without one.
void DebugBreak();

namespace platform {

// The value of a variable as GetEnvironmentVariableA sees it, or null. It stays valid for good.
const char* EnvironmentValue(const char* name);

// False when another process runs from the mounted folder. The claim ends with the process.
bool ClaimInstallFolder();

// Asks the process that has claimed the mounted folder to bring its window forward. Never waits.
void RaiseRunningCopy();

// True when KOV_HEADLESS is set: no window, message box or sound device is opened.
bool HeadlessRequested();

}  // namespace platform
