// The threads that the program starts.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct CRITSECT;

enum ThreadPriority {
  kPriorityIdle = -3,
  kPriorityLowest = -2,
  kPriorityBelowNormal = -1,
  kPriorityNormal = 0,
  kPriorityAboveNormal = 1,
  kPriorityHighest = 2,
  kPriorityTimeCritical = 3,
};

// The caller's record of a thread, complete before the thread's function starts. It may be copied,
// and is harmless once stale.
struct THREADREC {
  HANDLE handle;  // valid until the thread is done
  int stack_size;
  int priority;
  int reserved;
  DWORD id;
  uint32_t serial;
  int index;
};

struct ThreadEntry {
  uint32_t serial;  // 0 in a free entry
  HANDLE handle;
  DWORD id;
};

// Stands for the calling thread where a comment allows it; null stands for the main thread there.
inline THREADREC* const kCallingThread = reinterpret_cast<THREADREC*>(-1);

// Makes room for `count` threads (0 means 100) and takes the caller as the main thread. Only the
// first call acts, and creating a lock or a thread makes it. Returns SYSLOCK.
CRITSECT* THREAD_init(int count);

// Start a thread and return its handle, or null. A stack size of 0 is the default.
HANDLE THREAD_create(void (*function)(), int stack_size, int priority, THREADREC* record);
HANDLE THREAD_createwithdata(void (*function)(void*), void* data, int stack_size, int priority,
                             THREADREC* record);

// Ends the calling thread.
[[noreturn]] void THREAD_exit();

// Ends a thread, or kCallingThread. Another thread counts as done at once and ends in its next
// wait.
void THREAD_kill(const THREADREC* record);

// Lets a thread run on unrecorded: it counts as done.
void THREAD_forget(const THREADREC* record);

HANDLE THREAD_handle(const THREADREC* record);
DWORD THREAD_id(const THREADREC* record);
bool THREAD_isdone(const THREADREC* record);
const ThreadEntry* THREAD_entry(const THREADREC* record);  // null once it is done

// Waits up to `ticks`, or with 0 for good, and says whether the thread is done. False for a record
// that never had a thread.
bool THREAD_wait(const THREADREC* record, int ticks);

// These take null and kCallingThread too.
bool THREAD_iscurrent(const THREADREC* record);
int THREAD_getpriority(const THREADREC* record);
bool THREAD_setpriority(const THREADREC* record, int priority);

void THREAD_sleep(int milliseconds);
void THREAD_sleepticks(int ticks);

// The length of `ticks`, taking 100 to the second while the timer is stopped.
DWORD THREAD_tickstomilliseconds(int ticks);
