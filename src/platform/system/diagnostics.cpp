// What the kernel tells a process about itself.

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/memory.h"
#include "platform/process.h"

namespace {

bool IsAccessible(const void* address, size_t size, bool for_write) {
  auto from = reinterpret_cast<uintptr_t>(address);
  const uintptr_t to = from + size;
  if (to < from) return false;

  std::ifstream regions("/proc/self/maps");  // in ascending order
  for (std::string line; from < to && std::getline(regions, line);) {
    uintptr_t begin, end;
    char read, write;
    if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %c%c", &begin, &end, &read, &write) !=
        4)
      break;
    if (end <= from) continue;
    if (begin > from || read != 'r' || (for_write && write != 'w')) break;
    from = end;
  }
  return from >= to;
}

bool IsTraced() {
  std::ifstream status("/proc/self/status");
  int tracer = 0;
  for (std::string line; std::getline(status, line);)
    std::sscanf(line.c_str(), "TracerPid: %d", &tracer);
  return tracer != 0;
}

}  // namespace

BOOL IsBadReadPtr(const void* address, size_t size) { return !IsAccessible(address, size, false); }
BOOL IsBadWritePtr(void* address, size_t size) { return !IsAccessible(address, size, true); }

void DebugBreak() {
  if (IsTraced()) std::raise(SIGTRAP);
}
