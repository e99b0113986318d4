#include "vaun/input/key_hook.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/main_window.h"
#include "vaun/input/scan_codes.h"

namespace {

std::atomic<bool> watch_alt_keys = false;
std::atomic<KEYHOOKCALLBACK> hook_callback = nullptr;

std::mutex hook_mutex;
HHOOK hook = nullptr;
bool wanted = false;

struct DesktopKey {
  int modifier;
  int key;
};

std::optional<DesktopKey> Recognise(int virtual_key, LPARAM details) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (watch_alt_keys && (details & kKeyAltHeld)) {
    if (virtual_key == VK_TAB) return DesktopKey{kScanAlt, kScanTab};
    if (virtual_key == VK_ESCAPE) return DesktopKey{kScanAlt, kScanEscape};
    if (virtual_key == VK_SPACE && control) return DesktopKey{kScanAlt, kScanSpace};
  } else if (control) {
    if (virtual_key == VK_ESCAPE) return DesktopKey{kScanControl, kScanEscape};
  } else if (virtual_key == VK_SNAPSHOT || (virtual_key >= VK_LWIN && virtual_key <= VK_APPS)) {
    return DesktopKey{0, virtual_key};
  }
  return {};
}

LRESULT HookProcedure(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && GRAPH_isactive()) {
    const std::optional<DesktopKey> key = Recognise(LOWORD(wparam), lparam);
    const KEYHOOKCALLBACK callback = hook_callback;
    if (key && (!callback || callback(key->modifier, key->key))) return 1;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void SetInstalled(bool installed) {
  if (installed && !hook) hook = SetWindowsHookExA(WH_KEYBOARD, HookProcedure, nullptr, 0);
  if (!installed && hook) UnhookWindowsHookEx(std::exchange(hook, nullptr));
}

}  // namespace

void KEY_sethook(bool alt_keys, KEYHOOKCALLBACK callback) {
  watch_alt_keys = alt_keys;
  hook_callback = callback;
  const std::scoped_lock lock(hook_mutex);
  wanted = true;
  SetInstalled(true);
}

void KEY_unhook() {
  if (!DDRAW_display()->full_screen) return;
  const std::scoped_lock lock(hook_mutex);
  wanted = false;
  SetInstalled(false);
}

void KEY_suspendhook(bool suspended) {
  const std::scoped_lock lock(hook_mutex);
  if (wanted) SetInstalled(!suspended);
}
