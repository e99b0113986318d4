#include "vaun/core/machine/cpu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <thread>

#ifdef __x86_64__
#include <cpuid.h>
#endif

#include "platform/clock.h"
#include "platform/process.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr uint32_t kTscBit = 1u << 4;
constexpr uint32_t kMmxBit = 1u << 23;
constexpr uint32_t kSimdBit = 1u << 25;
constexpr uint32_t k3dNowBit = 1u << 31;
constexpr uint32_t kExtendedLeaves = 0x80000000;

constexpr int kMega = 1'000'000;
constexpr std::chrono::milliseconds kTscTrial{2};
constexpr int kLoopTrialsPerSecond = 4;
constexpr int kMostIdleReads = 10'000;

int32_t Saturate(double hz) {
  return std::lrint(std::clamp<double>(hz, 0, std::numeric_limits<int32_t>::max()));
}

CpuidRegisters Cpuid(uint32_t leaf) {
  CpuidRegisters registers;
  CPU_cpuid(&registers, leaf);
  return registers;
}

void Override(int& flag, const char* variable) {
  if (const char* value = platform::EnvironmentValue(variable)) flag = std::atoi(value);
}

ProcessorInfo Describe() {
  if (!CPU_hascpuid()) return {.cyrix = CPU_iscyrix()};
  ProcessorInfo info{};
  const CpuidRegisters basics = Cpuid(0);
  const uint32_t vendor_words[] = {basics.ebx, basics.edx, basics.ecx};
  std::memcpy(info.vendor, vendor_words, sizeof vendor_words);
  if (basics.eax == 0) return info;

  const std::string_view vendor = info.vendor;
  info.intel = vendor == "GenuineIntel";
  info.amd = vendor == "AuthenticAMD";
  info.cyrix = vendor == "CyrixInstead";
  info.centaur = vendor == "CentaurHauls";

  const CpuidRegisters features = Cpuid(1);
  info.family = features.eax >> 8 & 0xF;
  info.pentium_class = info.family >= 5;
  info.p6_class = info.family >= 6;
  info.mmx = (features.edx & kMmxBit) != 0;
  info.simd = (features.edx & kSimdBit) != 0;
  info.time_stamp_counter = (features.edx & kTscBit) != 0;
  info.amd_3dnow =
      Cpuid(kExtendedLeaves).eax > kExtendedLeaves && Cpuid(kExtendedLeaves + 1).edx & k3dNowBit;

  Override(info.mmx, "ISMMX");
  Override(info.amd_3dnow, "ISK3D");
  Override(info.simd, "ISKNI");
  return info;
}

// The first trial warms up; of the other four, the second smallest is the least disturbed.
double SettledResult(double (*trial)()) {
  trial();
  std::array results = {trial(), trial(), trial(), trial()};
  std::ranges::sort(results);
  return results[1];
}

// A sleep on a clock that stands still would never end.
bool ClockRuns() {
  const platform::Nanoseconds start = platform::Now();
  for (int reads = 0; reads < kMostIdleReads; ++reads) {
    if (platform::Now() != start) return true;
  }
  return false;
}

// The machine is timed by the host's counter, not by the game's clock, which tests speed up and
// stop. Dividing by the time that really passed lets a short sleep do.
double TscTrial() {
  int64_t frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const uint64_t start_cycles = CPU_readtsc();
  std::this_thread::sleep_for(kTscTrial);
  QueryPerformanceCounter(&end);
  const double cycles = CPU_readtsc() - start_cycles;
  return end > start ? cycles * frequency / (end - start) : 0;
}

double LoopTrial() {
  const uint32_t length = DISPLAYINFO.timer_rate / kLoopTrialsPerSecond;
  if (length == 0 || !ClockRuns()) return 0;
  TIMER_wait(1);
  volatile int divisor = 33;  // so that the division is really done
  [[maybe_unused]] volatile int quotient;
  double passes = 0;
  for (const uint32_t start = TIMER_ticks(); TIMER_ticks() - start < length; ++passes) {
    quotient = 0x5555AAAA / divisor;
  }
  return passes * kLoopTrialsPerSecond;
}

double CyclesPerPass(const ProcessorInfo& processor) {
  if (processor.amd) return 46.134934;
  if (processor.p6_class) return 41.342031;
  if (processor.pentium_class) return 57.443423;
  return processor.cyrix ? 57.298996 : 58.400052;
}

// A speed that a family of processors is sold at, and how badly it fits the measurement.
struct Candidate {
  int megahertz;
  float error;
};

Candidate NearestMultiple(int measured, float steps, float step, float weight) {
  const int megahertz = std::lrint(std::rint(steps + 0.25f) * step);
  const float error = (megahertz - measured) * weight;
  return {megahertz, error < 0 ? -2 * error : error};  // measurements tend to come out low
}

}  // namespace

int32_t CPU_identify() {
  ProcessorInfo& processor = DISPLAYINFO.processor;
  processor = Describe();
  processor.clock =
      CPU_nominalclock(processor.time_stamp_counter ? CPU_measuretsc() : CPU_measureloop());
  return processor.clock;
}

#ifdef __x86_64__

bool CPU_hascpuid() { return __get_cpuid_max(0, nullptr) != 0; }

void CPU_cpuid(CpuidRegisters* registers, uint32_t leaf) {
  __cpuid_count(leaf, 0, registers->eax, registers->ebx, registers->ecx, registers->edx);
}

uint64_t CPU_readtsc() { return __builtin_ia32_rdtsc(); }

bool CPU_iscyrix() {
  constexpr int kFlagsAllClear = 0x02;
  uint16_t ax = 0;
  asm("sahf; movw $5, %%ax; divb %1; lahf" : "+a"(ax) : "c"(uint8_t{2}) : "cc");
  return ax >> 8 == kFlagsAllClear;
}

#else

bool CPU_hascpuid() { return false; }
void CPU_cpuid(CpuidRegisters* registers, uint32_t) { *registers = {}; }
uint64_t CPU_readtsc() { return 0; }
bool CPU_iscyrix() { return false; }

#endif

int32_t CPU_measuretsc() { return Saturate(SettledResult(TscTrial)); }

int32_t CPU_measureloop() {
  return Saturate(SettledResult(LoopTrial) * CyclesPerPass(DISPLAYINFO.processor));
}

int32_t CPU_nominalclock(int32_t hz) {
  const int measured = (int64_t{hz} + kMega / 2) / kMega;
  const bool fast = measured > 392;
  const float coarse_step = measured > 292 ? 50 : 75;
  const Candidate thirties = NearestMultiple(measured, measured / 30.0f, 30, 1.1f);
  const Candidate thirds = NearestMultiple(measured, measured * 0.03f, 33.333332f, fast ? 1.1f : 1);
  const Candidate coarse =
      NearestMultiple(measured, measured / coarse_step, coarse_step, fast ? 1 : 1.1f);

  Candidate choice = thirds;
  if (thirties.error < choice.error && measured > 52 && measured < 188) choice = thirties;
  if (coarse.error < choice.error) choice = coarse;
  return Saturate(double{kMega} * choice.megahertz);
}
