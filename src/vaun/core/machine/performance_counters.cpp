#include "vaun/core/machine/performance_counters.h"

#include <iterator>
#include <utility>

#include "platform/file.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/cpu.h"

namespace {

constexpr DWORD kWriteRegister = 0x9C406400;
constexpr DWORD kReadRegister = 0x9C406404;

constexpr uint32_t kFirstEventCode = 10;
constexpr uint32_t kUnhaltedClocks = 0x60790300;

// For family 5 and family 6.
constexpr uint32_t kEventCodes[][2] = {
    {0, 0}, {0x50030300, 0x60480300}, {0x50350100, 0x60C50300}, {0x50220300, 0x60C10100}};

// Registers come in pairs, for counter 0 and counter 1; family 5 has one control for both.
namespace family5 {
constexpr uint32_t kControlRegister = 0x11;
constexpr uint32_t kCountRegister = 0x12;
constexpr uint32_t kClockEvent = 63;
constexpr uint32_t kSystemMode = 0x40;
constexpr uint32_t kUserMode = 0x80;
constexpr uint32_t kCountClocks = 0x100;
}  // namespace family5

namespace family6 {
constexpr uint32_t kCountRegister = 0xC1;
constexpr uint32_t kSelectRegister = 0x186;
constexpr uint32_t kUserMode = 0x10000;
constexpr uint32_t kSystemMode = 0x20000;
constexpr uint32_t kEnabledOnEdges = 0x440000;
}  // namespace family6

// Which of its two names the driver has depends on the system.
HANDLE OpenDriver() {
  for (const char* name : {"\\\\.\\ZEVAVO", "\\\\.\\ZEVAVO.VXD"}) {
    const HANDLE device =
        CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device != INVALID_HANDLE_VALUE) return device;
  }
  return INVALID_HANDLE_VALUE;
}

int ProcessorFamily() {
  if (!CPU_hascpuid()) return 0;
  CpuidRegisters registers;
  CPU_cpuid(&registers, 1);
  return registers.eax >> 8 & 0xF;
}

constexpr CounterHost kMachine = {OpenDriver, DeviceIoControl, CloseHandle, ProcessorFamily};

const CounterHost* g_host = &kMachine;
HANDLE g_device;  // null while the counters are closed
bool g_started;
int g_family;

bool WriteRegister(uint32_t number, uint32_t value) {
  const uint32_t request[] = {number, value, 0};
  DWORD returned;
  return g_host->control(g_device, kWriteRegister, request, sizeof request, nullptr, 0, &returned,
                         nullptr);
}

uint64_t ReadRegister(uint32_t number) {
  uint32_t halves[2] = {};
  DWORD returned;
  g_host->control(g_device, kReadRegister, &number, sizeof number, halves, sizeof halves, &returned,
                  nullptr);
  return uint64_t{halves[1]} << 32 | halves[0];
}

void SelectOnFamily5(uint32_t code, int counter, bool user_mode, bool system_mode) {
  using namespace family5;
  const int shift = 16 * counter;
  const uint32_t other_half = ReadRegister(kControlRegister) & ~(0xFFFFu << shift);
  WriteRegister(kControlRegister, other_half);
  WriteRegister(kCountRegister + counter, 0);
  const uint32_t event = code >> 16 & 0x3F;
  const uint32_t control = (event == kClockEvent ? kCountClocks : event) |
                           (user_mode ? kUserMode : 0) | (system_mode ? kSystemMode : 0);
  WriteRegister(kControlRegister, other_half | control << shift);
}

bool SelectOnFamily6(uint32_t code, int counter, bool user_mode, bool system_mode) {
  using namespace family6;
  const uint32_t event = code >> 16 & 0xFF;
  const uint32_t unit_mask = code & 0xFF;
  return WriteRegister(kSelectRegister + counter, event | unit_mask << 8 | kEnabledOnEdges |
                                                      (user_mode ? kUserMode : 0) |
                                                      (system_mode ? kSystemMode : 0));
}

void CPUPERF_open() {
  const int family = g_host->family();
  if (family != 5 && family != 6) return;
  const HANDLE device = g_host->open();
  if (device == INVALID_HANDLE_VALUE) return;
  g_device = device;
  g_family = family;
  if (family == 6)
    for (int counter : {0, 1}) CPUPERF_selectevent(kUnhaltedClocks, counter, true, true);
}

void CPUPERF_start() {
  if (std::exchange(g_started, true)) return;
  SYS_atexit(CPU_performancerestore);
  CPUPERF_open();
}

uint32_t CodeOf(uint32_t event) {
  if (event >= kFirstEventCode) return event;
  return event < std::size(kEventCodes) ? kEventCodes[event][g_family == 6] : 0;
}

bool IsOpenCounter(int counter) { return g_device && (counter == 0 || counter == 1); }

}  // namespace

int CPU_performanceevent(int counter, uint32_t event) {
  CPUPERF_start();
  if (!g_device) return 0;
  if (const uint32_t code = CodeOf(event)) CPUPERF_selectevent(code, counter, true, false);
  return 1;
}

void CPU_performancerestore() {
  g_started = false;
  g_family = 0;
  const HANDLE device = std::exchange(g_device, nullptr);
  if (device && !g_host->close(device))
    ERROR_report("CPU_performancerestore - FAILED TO SHUTDOWN.\n");
}

int CPUPERF_selectevent(uint32_t code, int counter, bool user_mode, bool system_mode) {
  if (!IsOpenCounter(counter) || static_cast<int>(code >> 28) != g_family) return 0;
  if (!(code >> (8 + counter) & 1)) return 0;
  if (g_family == 6) return SelectOnFamily6(code, counter, user_mode, system_mode);
  SelectOnFamily5(code, counter, user_mode, system_mode);
  return 0;
}

// Through the driver, since a program of today may not read the counters itself.
uint64_t CPUPERF_read(int counter) {
  if (!IsOpenCounter(counter)) return 0;
  return ReadRegister((g_family == 6 ? family6::kCountRegister : family5::kCountRegister) +
                      counter);
}

int CPUPERF_family() { return g_family; }

void CPUPERF_sethost(const CounterHost* host) { g_host = host ? host : &kMachine; }
