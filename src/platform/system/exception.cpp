#include "platform/exception.h"

#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>

#include <atomic>
#include <string_view>

#include "platform/memory.h"

// Only a build with a sanitizer has it. The filter takes the place of the sanitizer's own handler,
// whose trace has the names that ours lacks.
extern "C" [[gnu::weak]] void __sanitizer_print_stack_trace();

namespace {

struct Fault {
  int signal;
  DWORD code;
};

constexpr Fault kFaults[] = {{SIGSEGV, EXCEPTION_ACCESS_VIOLATION},
                             {SIGBUS, EXCEPTION_IN_PAGE_ERROR},
                             {SIGILL, EXCEPTION_ILLEGAL_INSTRUCTION},
                             {SIGFPE, EXCEPTION_INT_DIVIDE_BY_ZERO}};

std::atomic<LPTOP_LEVEL_EXCEPTION_FILTER> g_filter = nullptr;

// Room for the filter when the fault is that the installing thread has run out of stack.
alignas(16) char g_spare_stack[256 * 1024];

CONTEXT RegistersOf([[maybe_unused]] const mcontext_t& machine) {
#if defined(__x86_64__)
  return {uintptr_t(machine.gregs[REG_RIP]), uintptr_t(machine.gregs[REG_RBP])};
#elif defined(__aarch64__)
  return {machine.pc, machine.regs[29]};
#else
  return {};
#endif
}

void OnFault(int number, siginfo_t*, void* saved) {
  const CONTEXT context = RegistersOf(static_cast<ucontext_t*>(saved)->uc_mcontext);
  EXCEPTION_RECORD record = {0, context.instruction};
  for (const Fault& fault : kFaults) {
    if (fault.signal == number) record.ExceptionCode = fault.code;
    signal(fault.signal, SIG_DFL);
  }
  if (__sanitizer_print_stack_trace) __sanitizer_print_stack_trace();

  const EXCEPTION_POINTERS exception = {&record, &context};
  if (const auto filter = g_filter.load()) filter(&exception);
}

void ProvideSpareStack() {
  stack_t present;
  if (sigaltstack(nullptr, &present) == 0 && !(present.ss_flags & SS_DISABLE)) return;
  const stack_t spare = {.ss_sp = g_spare_stack, .ss_flags = 0, .ss_size = sizeof g_spare_stack};
  sigaltstack(&spare, nullptr);
}

}  // namespace

void SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
  g_filter = filter;
  ProvideSpareStack();
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  for (const Fault& fault : kFaults) sigaction(fault.signal, &action, nullptr);
}

std::optional<std::string> platform::ModuleNameAt(uintptr_t address) {
  const auto* const pointer = reinterpret_cast<const void*>(address);
  if (IsBadReadPtr(pointer, 1)) return std::nullopt;
  Dl_info module;
  if (!dladdr(pointer, &module) || !module.dli_fname) return "";
  const std::string_view path = module.dli_fname;
  return std::string(path.substr(path.rfind('/') + 1));
}
