// Events that threads wait on. They start unsignalled.
#pragma once

#include "platform/types.h"

HANDLE EVENT_create();        // releases one waiter and resets itself
HANDLE EVENT_createmanual();  // stays set until EVENT_reset
void EVENT_destroy(HANDLE event);

void EVENT_set(HANDLE event);
void EVENT_setmanual(HANDLE event);
void EVENT_reset(HANDLE event);
void EVENT_pulse(HANDLE event);  // releases only those who wait at this moment
void EVENT_setandclose(HANDLE event);

// Each returns the event that was signalled, or null on a time-out or failure.
HANDLE EVENT_waitmany(int count, const HANDLE* events, DWORD milliseconds);
HANDLE EVENT_waitany(int count, const HANDLE* events);
HANDLE EVENT_wait(HANDLE event);
HANDLE EVENT_waitmanual(HANDLE event);

// Whether the event is signalled now, or within `ticks`. Both count as waits.
bool EVENT_test(HANDLE event);
bool EVENT_waitticks(HANDLE event, int ticks);
