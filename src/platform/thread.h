// Threads. Wait for one with WaitForSingleObject.
#pragma once

#include "platform/handle.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* argument);

constexpr DWORD CREATE_SUSPENDED = 4;

// Every thread gets the host's stack size, whatever it asks for. Answers null on failure.
HANDLE CreateThread(void* security, size_t stack_size, LPTHREAD_START_ROUTINE routine,
                    void* argument, DWORD flags, DWORD* id);
// Lets a thread that was created suspended start.
DWORD ResumeThread(HANDLE thread);
// Unwinds the stack of the calling thread, which CreateThread made, and ends it.
[[noreturn]] void ExitThread(DWORD code);
// Has a thread that CreateThread made end as by ExitThread, in its present or next wait or sleep.
BOOL TerminateThread(HANDLE thread, DWORD code);

// Never 0, never reused.
DWORD GetCurrentThreadId();
// Stands for whichever thread passes it to the two priority calls. Not to be closed.
HANDLE GetCurrentThread();

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// Priorities are remembered and have no effect.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);

namespace platform {

// A handle of the calling thread that other threads can use too. It is to be closed.
HANDLE OpenCurrentThread();

}  // namespace platform
