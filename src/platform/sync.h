// Locks, events, semaphores and mutexes, and waiting for them. Time-outs run on the platform clock.
#pragma once

#include "platform/handle.h"

// A recursive lock that serves its waiters in order of arrival, so a thread that takes it again
// at once cannot starve another. All zeros is a free lock. The fields are the platform's.
struct CRITICAL_SECTION {
  uint32_t next_ticket;
  uint32_t now_serving;
  DWORD owner;
  uint32_t depth;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section);
// Does nothing on a thread that does not hold the lock.
void LeaveCriticalSection(CRITICAL_SECTION* section);

// These answer null on failure. Creating a name that exists opens that object and sets
// ERROR_ALREADY_EXISTS. The names of semaphores and mutexes reach every process of the user on
// the machine (see platform/test_names.h), those of events only the process. Such an object goes
// with the last handle of its maker's process, and one that a process left when it ended is
// made afresh; a process that ends holding a mutex leaves it free. Only its maker is given a mutex
// created owned.
HANDLE CreateEventA(void* security, BOOL manual_reset, BOOL signalled, const char* name);
HANDLE CreateSemaphoreA(void* security, LONG count, LONG maximum, const char* name);
HANDLE CreateMutexA(void* security, BOOL owned, const char* name);
HANDLE OpenSemaphoreA(DWORD access, BOOL inherit, const char* name);
HANDLE OpenMutexA(DWORD access, BOOL inherit, const char* name);

BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Releases those who wait now (one of them for an automatic event) and leaves the event reset.
BOOL PulseEvent(HANDLE event);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG count, LONG* previous);
BOOL ReleaseMutex(HANDLE mutex);

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// A thread's handle is signalled once the thread has ended.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
// Waits for any one (`all` is FALSE) and answers WAIT_OBJECT_0 + its index. A named semaphore or
// mutex is waited for alone.
DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* objects, BOOL all, DWORD milliseconds,
                               BOOL alertable);
