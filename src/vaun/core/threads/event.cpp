#include "vaun/core/threads/event.h"

#include "platform/sync.h"
#include "vaun/core/threads/thread.h"

HANDLE EVENT_create() { return CreateEventA(nullptr, FALSE, FALSE, nullptr); }
HANDLE EVENT_createmanual() { return CreateEventA(nullptr, TRUE, FALSE, nullptr); }
void EVENT_destroy(HANDLE event) { CloseHandle(event); }

void EVENT_set(HANDLE event) { SetEvent(event); }
void EVENT_setmanual(HANDLE event) { SetEvent(event); }
void EVENT_reset(HANDLE event) { ResetEvent(event); }
void EVENT_pulse(HANDLE event) { PulseEvent(event); }

void EVENT_setandclose(HANDLE event) {
  SetEvent(event);
  CloseHandle(event);
}

HANDLE EVENT_waitmany(int count, const HANDLE* events, DWORD milliseconds) {
  if (count < 1) return nullptr;
  const DWORD index =
      WaitForMultipleObjectsEx(count, events, FALSE, milliseconds, FALSE) - WAIT_OBJECT_0;
  return index < static_cast<DWORD>(count) ? events[index] : nullptr;
}

HANDLE EVENT_waitany(int count, const HANDLE* events) {
  return EVENT_waitmany(count, events, INFINITE);
}
HANDLE EVENT_wait(HANDLE event) { return EVENT_waitany(1, &event); }
HANDLE EVENT_waitmanual(HANDLE event) { return EVENT_wait(event); }
bool EVENT_test(HANDLE event) { return EVENT_waitmany(1, &event, 0); }

bool EVENT_waitticks(HANDLE event, int ticks) {
  return EVENT_waitmany(1, &event, THREAD_tickstomilliseconds(ticks));
}
