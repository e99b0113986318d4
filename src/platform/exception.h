// Faults that nothing handles: a bad address, an illegal instruction, a division by zero.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;

struct EXCEPTION_RECORD {
  DWORD ExceptionCode;
  uintptr_t ExceptionAddress;  // of the instruction
};

// The registers that a walk of the stack starts from.
struct CONTEXT {
  uintptr_t instruction;
  uintptr_t frame;
};

struct EXCEPTION_POINTERS {
  const EXCEPTION_RECORD* ExceptionRecord;
  const CONTEXT* ContextRecord;
};

// The filter runs on the faulting thread and must end the process. It runs once: a second fault is
// the host's to deal with.
using LPTOP_LEVEL_EXCEPTION_FILTER = void (*)(const EXCEPTION_POINTERS* exception);
void SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

namespace platform {

// The file name of the module whose image holds the address: empty for other memory, and nothing
// where there is no memory.
std::optional<std::string> ModuleNameAt(uintptr_t address);

}  // namespace platform
