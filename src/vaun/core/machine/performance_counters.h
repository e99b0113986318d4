// The two event counters of processors of family 5 and 6, reached through a driver. Without that
// driver they stay closed, and every call here answers 0. For one thread.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Events that both families can count. From 10 up, a value is an event code: the family in bits
// 28-31, the event's number in 16-23, the counters that may count it in 8-9, a unit mask in 0-7.
enum : uint32_t { kEventNone, kEventDataCacheMisses, kEventMispredictions, kEventFloatOperations };

// Opens the counters on first use, and has one count an event in user mode. Answers whether they
// are open.
int CPU_performanceevent(int counter, uint32_t event);

// Closes them. It runs at exit.
void CPU_performancerestore();

// 0 for an event that the processor or this counter does not have. Family 5 always answers 0.
int CPUPERF_selectevent(uint32_t code, int counter, bool user_mode, bool system_mode);
uint64_t CPUPERF_read(int counter);
int CPUPERF_family();

// What the counters need of the machine.
struct CounterHost {
  using Control = BOOL(HANDLE device, DWORD code, const void* input, DWORD input_size, void* output,
                       DWORD output_size, DWORD* returned, void* overlapped);

  HANDLE (*open)();  // INVALID_HANDLE_VALUE when there is no driver
  Control* control;
  BOOL (*close)(HANDLE device);
  int (*family)();
};

// For tests, while the counters are closed; null is the real machine.
void CPUPERF_sethost(const CounterHost* host);
