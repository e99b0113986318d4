#include "vaun/core/machine/system.h"

#include <atomic>
#include <cstdio>

#include "platform/error.h"
#include "platform/process.h"
#include "vaun/core/diagnostics/error.h"

namespace {

constexpr int kLibraryError = 0;  // no call of the library leaves a code

std::atomic<uint32_t> event_count;

}  // namespace

void ENV_set(const char* name, const char* value) { SetEnvironmentVariableA(name, value); }

int SYS_lasterror(std::span<char> buffer) {
  std::snprintf(buffer.data(), buffer.size(), "[%5d] sorry, not implemented",
                kLibraryError & 0xFFFF);
  return kLibraryError;
}

void SYS_setlasterror(uint32_t code) { SetLastError(code); }

void SYS_countevent() { ++event_count; }
uint32_t SYS_eventcount() { return event_count; }

void movevideowindow() { ERROR_report("movevideowindow - STUBBED.  REQUIRES LIBRARY WORK.\n"); }
