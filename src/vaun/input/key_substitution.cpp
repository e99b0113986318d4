#include <algorithm>
#include <array>

#include "vaun/core/diagnostics/error.h"
#include "vaun/input/keyboard.h"

namespace {

std::array<void (*)(), 64> functions;

// A function's place plus 1, or 0: first by character, then by the high byte of an extended code.
std::array<uint8_t, 512> slots;

uint8_t* SlotOf(int key) {
  if (key < 0 || key > 0xFFFF) return nullptr;
  return &slots[key < 0x100 ? key : 0x100 + (key >> 8)];
}

}  // namespace

void interpretsub(int key, void (*function)()) {
  auto place = std::ranges::find(functions, function);
  if (place == functions.end()) place = std::ranges::find(functions, nullptr);
  if (place == functions.end()) {
    ERROR_report("interpretsub -- MAXIMUM 64 KEYSUBS");
    return;
  }
  *place = function;
  if (uint8_t* slot = SlotOf(key)) *slot = static_cast<uint8_t>(place - functions.begin() + 1);
}

void interpretunsub(int key) {
  if (uint8_t* slot = SlotOf(key)) *slot = 0;
}

int KEY_interpret(int key) {
  const uint8_t* slot = SlotOf(key);
  if (!slot || *slot == 0) return key;
  if (const auto function = functions[*slot - 1]) function();
  return 0;
}

int KEY_getinterpreted() { return KEY_interpret(KEY_get()); }
