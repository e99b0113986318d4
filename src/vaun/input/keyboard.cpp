#include "vaun/input/keyboard.h"

#include <atomic>

#include "platform/keyboard.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"
#include "vaun/input/device.h"
#include "vaun/input/key_events.h"
#include "vaun/input/scan_codes.h"

namespace {

constexpr int kKeyCodeMask = 0xFFFF;

std::unique_ptr<DirectInputDevice> keyboard;
std::atomic<int (*)()> poll_callback = nullptr;

void ShutDown() {
  if (keyboard) keyboard->Unacquire();
  keyboard.reset();
}

template <typename Condition>
int PollUntil(Condition time_is_up) {
  for (;;) {
    if (const int answer = KEY_callpoll()) return answer;
    if (time_is_up()) return 0;
    SYNCTASK_poll(0);
    THREAD_sleep(1);
  }
}

}  // namespace

bool KEY_init() {
  keyboard = DirectInputCreateDevice(DIDEVTYPE_KEYBOARD);
  if (!keyboard || keyboard->SetCooperativeLevel(GRAPH_gethwnd(),
                                                 DISCL_NONEXCLUSIVE | DISCL_FOREGROUND) != DI_OK) {
    keyboard.reset();
    return false;
  }
  KEYRING_setsize(kKeyRingCapacity);
  SYS_atexit(ShutDown);
  return true;
}

bool KEY_setstate(int code, intptr_t value) {
  switch (code) {
    case KEY_RINGSIZE: KEYRING_setsize(static_cast<int>(value)); return true;
    case KEY_POLLCALLBACK: poll_callback = reinterpret_cast<int (*)()>(value); return true;
    default: ERROR_report("[KEY] - Invalid setstate\n"); return false;
  }
}

const void* KEY_getstate(int code) {
  thread_local DIDEVINFO info;
  thread_local KEYSTATE state;
  switch (code) {
    case KEY_DEVICEINFO: return DIDEV_getinfo(keyboard.get(), &info) == DI_OK ? &info : nullptr;
    case KEY_STATE: DIDEV_getstate(keyboard.get(), state.keys, sizeof state.keys); return &state;
    default: ERROR_report("[KEY] - Invalid getstate (%d)\n", code); return nullptr;
  }
}

int KEY_callpoll() {
  const auto callback = poll_callback.load();
  return callback ? callback() : 0;
}

int KEY_waitpoll(int ticks) {
  const uint32_t start = TIMER_ticks();
  return PollUntil([=] { return ticks != 0 && static_cast<int>(TIMER_ticks() - start) >= ticks; });
}

int KEY_polltimeout() { return PollUntil(TIMER_timedout); }

int KEY_get() { return KEYRING_get() & kKeyCodeMask; }
int KEY_peek() { return KEYRING_peek() & kKeyCodeMask; }

void KEY_flush() {
  while (KEYRING_get()) continue;
}

int LOCKKEY_set(int lock, bool on) {
  struct LockKey {
    BYTE virtual_key;
    BYTE scan_code;
    DWORD flags;
  };
  constexpr LockKey kLockKeys[] = {{VK_CAPITAL, kScanCapsLock, 0},
                                   {VK_NUMLOCK, kScanNumLock, KEYEVENTF_EXTENDEDKEY},
                                   {VK_SCROLL, kScanScrollLock, 0}};
  if (lock < LOCKKEY_CAPS || lock > LOCKKEY_SCROLL) return lock - LOCKKEY_SCROLL;

  const LockKey& key = kLockKeys[lock];
  if ((GetKeyState(key.virtual_key) & 1) == on) return on;
  keybd_event(key.virtual_key, key.scan_code, key.flags, 0);
  keybd_event(key.virtual_key, key.scan_code, key.flags | KEYEVENTF_KEYUP, 0);
  return 0;
}

int LOCKKEY_numlockon() { return LOCKKEY_set(LOCKKEY_NUM, true); }
int LOCKKEY_numlockoff() { return LOCKKEY_set(LOCKKEY_NUM, false); }
