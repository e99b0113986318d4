#include "vaun/input/key_events.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "platform/keyboard.h"
#include "platform/window_messages.h"
#include "vaun/input/keyboard.h"
#include "vaun/input/scan_codes.h"

namespace {

constexpr int kScanCodeMask = 0x7F;

std::array<std::atomic<bool>, kScanCodeMask + 1> keys_down;
std::atomic<int> last_scan_code = 0;

struct RingEntry {
  bool extended;
  uint8_t scan_code;
  uint16_t code;
};

struct Ring {
  std::array<RingEntry, kKeyRingCapacity> entries;
  int size = kKeyRingCapacity;
  int oldest = 0;
  int count = 0;

  void DropOldest() {
    oldest = (oldest + 1) % size;
    --count;
  }
};

std::mutex ring_mutex;
Ring ring;

int ReadRing(bool take) {
  const std::scoped_lock lock(ring_mutex);
  while (ring.count > 0) {
    const RingEntry entry = ring.entries[ring.oldest];
    const int code = entry.code ? entry.code : KEY_translate(entry.scan_code);
    if (take || !code) ring.DropOldest();
    if (code) return code | entry.scan_code << 16;
  }
  return 0;
}

int ExtendedScanCode(WPARAM virtual_key) {
  struct KeypadKey {
    VirtualKey grey;
    VirtualKey digit;
    int scan_code;
  };
  constexpr KeypadKey kKeypad[] = {
      {VK_HOME, VK_NUMPAD7, 0x47},   {VK_UP, VK_NUMPAD8, 0x48},      {VK_PRIOR, VK_NUMPAD9, 0x49},
      {VK_LEFT, VK_NUMPAD4, 0x4B},   {VK_NUMPAD5, VK_NUMPAD5, 0x4C}, {VK_RIGHT, VK_NUMPAD6, 0x4D},
      {VK_END, VK_NUMPAD1, 0x4F},    {VK_DOWN, VK_NUMPAD2, 0x50},    {VK_NEXT, VK_NUMPAD3, 0x51},
      {VK_INSERT, VK_NUMPAD0, 0x52}, {VK_DELETE, VK_DELETE, 0x53}};
  constexpr int kCodeOfF11 = 0x87;

  const int key = LOWORD(virtual_key);
  if (key >= VK_F1 && key <= VK_F10) return kScanF1 + key - VK_F1;
  if (key == VK_F11 || key == VK_F12) return kCodeOfF11 + key - VK_F11;
  for (const KeypadKey& keypad : kKeypad)
    if (key == keypad.grey || key == keypad.digit) return keypad.scan_code;
  return 0;
}

}  // namespace

bool KEY_isdown(int scan_code) { return keys_down[scan_code & kScanCodeMask]; }

void KEY_setdown(int scan_code, bool down) {
  scan_code &= kScanCodeMask;
  keys_down[scan_code] = down;
  if (down)
    last_scan_code = scan_code;
  else if (scan_code == kScanLeftShift || scan_code == kScanRightShift)
    keys_down[kScanLeftShift] = keys_down[kScanRightShift] = false;
}

void KEY_releaseall() {
  for (std::atomic<bool>& key : keys_down) key = false;
}

int KEY_lastscancode() { return last_scan_code; }
void KEY_clearlastscancode() { last_scan_code = 0; }

int KEY_extendedcode(UINT message, WPARAM virtual_key) {
  return message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? ExtendedScanCode(virtual_key) << 8 : 0;
}

void KEYRING_put(int code, int scan_code, bool extended) {
  const std::scoped_lock lock(ring_mutex);
  if (ring.count == ring.size) ring.DropOldest();
  ring.entries[(ring.oldest + ring.count++) % ring.size] = {
      extended, static_cast<uint8_t>(scan_code), static_cast<uint16_t>(code)};
}

int KEYRING_get() { return ReadRing(true); }
int KEYRING_peek() { return ReadRing(false); }

void KEYRING_setsize(int size) {
  const std::scoped_lock lock(ring_mutex);
  ring = {.size = std::clamp(size, 1, kKeyRingCapacity)};
}

int KEYRING_size() {
  const std::scoped_lock lock(ring_mutex);
  return ring.size;
}
