#include <map>
#include <utility>

#include "platform/desktop/state.h"
#include "platform/thread.h"

using namespace platform::desktop;

namespace {

struct Hook {
  int kind;
  HOOKPROC procedure;
  DWORD thread_id;
};

// By serial number, which is also the handle, newest first. Under the desktop's lock.
auto& hooks = *new std::map<uintptr_t, Hook, std::greater<>>;
uintptr_t last_serial = 0;

// The hook that this thread is in.
struct Position {
  int kind;
  uintptr_t serial;
};
thread_local Position running = {};

LRESULT RunHookOlderThan(Position position, int code, WPARAM wparam, LPARAM lparam) {
  HOOKPROC procedure = nullptr;
  {
    Locked desktop;
    for (auto next = hooks.upper_bound(position.serial); next != hooks.end() && !procedure;
         ++next) {
      const Hook& hook = next->second;
      if (hook.kind == position.kind &&
          (!hook.thread_id || hook.thread_id == GetCurrentThreadId())) {
        procedure = hook.procedure;
        position.serial = next->first;
      }
    }
  }
  if (!procedure) return 0;
  const Position outer = std::exchange(running, position);
  const LRESULT result = procedure(code, wparam, lparam);
  running = outer;
  return result;
}

}  // namespace

LRESULT platform::desktop::RunHooks(int kind, WPARAM wparam, LPARAM lparam) {
  return RunHookOlderThan({kind, UINTPTR_MAX}, HC_ACTION, wparam, lparam);
}

HHOOK SetWindowsHookExA(int kind, HOOKPROC procedure, HINSTANCE, DWORD thread_id) {
  if (!procedure) return nullptr;
  Locked desktop;
  hooks[++last_serial] = {kind, procedure, thread_id};
  return reinterpret_cast<HHOOK>(last_serial);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  Locked desktop;
  return hooks.erase(reinterpret_cast<uintptr_t>(hook)) != 0;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wparam, LPARAM lparam) {
  return RunHookOlderThan(running, code, wparam, lparam);
}
