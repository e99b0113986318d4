// Identifies the processor and measures its clock. Every rate stops at the most that 32 bits hold.
#pragma once

#include <cstdint>

struct CpuidRegisters {
  uint32_t eax, ebx, edx, ecx;
};

// Fills DISPLAYINFO.processor and returns the nominal clock in Hz. The environment variables ISMMX,
// ISK3D and ISKNI override the instruction-set flags.
int32_t CPU_identify();

bool CPU_hascpuid();
void CPU_cpuid(CpuidRegisters* registers, uint32_t leaf);

// Whether a division leaves the flags alone. Among processors without CPUID, only a Cyrix does.
bool CPU_iscyrix();

// The time-stamp counter, 0 on a processor without one.
uint64_t CPU_readtsc();

// The clock in Hz, by the time-stamp counter or by a counting loop. The loop needs the timer.
int32_t CPU_measuretsc();
int32_t CPU_measureloop();

// The speed that a processor measured at `hz` is sold as.
int32_t CPU_nominalclock(int32_t hz);
