// Copies and fills. The C library already picks the widest moves that the processor has.

#include <cstring>

#include "vaun/core/memory/memory.h"

void MEM_copy(void* destination, const void* source, ptrdiff_t length) {
  if (length > 0) std::memcpy(destination, source, length);
}

void MEM_move(void* destination, const void* source, ptrdiff_t length) {
  if (length > 0) std::memmove(destination, source, length);
}

void MEM_bcopy(const void* source, void* destination, ptrdiff_t length) {
  MEM_move(destination, source, length);
}

void* MEM_copyalignsrc(void* destination, const void* source, ptrdiff_t length) {
  MEM_move(destination, source, length);
  return static_cast<uint8_t*>(destination) + (length > 0 ? length : 0);
}

// Every piece starts with the pattern's low byte, the odd ones at either end too.
void MEM_set(void* destination, uint32_t pattern, ptrdiff_t length) {
  if (length <= 0) return;
  if (pattern == (pattern & 0xFF) * 0x01010101u) {
    std::memset(destination, pattern & 0xFF, length);
    return;
  }

  auto* at = static_cast<uint8_t*>(destination);
  const uint8_t* end = at + length;
  const auto put = [&](int width) {
    std::memcpy(at, &pattern, width);
    at += width;
  };
  for (int width : {1, 2}) {
    if (reinterpret_cast<uintptr_t>(at) & width && end - at >= width) put(width);
  }
  const uint32_t block[4] = {pattern, pattern, pattern, pattern};
  for (; end - at >= ptrdiff_t{sizeof block}; at += sizeof block)
    std::memcpy(at, block, sizeof block);
  while (end - at >= 4) put(4);
  if (end - at >= 2) put(2);
  if (end - at >= 1) put(1);
}

void MEM_fill8(void* destination, ptrdiff_t length, uint8_t value) {
  MEM_set(destination, value * 0x01010101u, length);
}

void MEM_fill16(void* destination, ptrdiff_t length, uint16_t value) {
  MEM_set(destination, value * 0x00010001u, length);
}

void MEM_fill32(void* destination, ptrdiff_t length, uint32_t value) {
  MEM_set(destination, value, length);
}

void MEM_clear(void* destination, ptrdiff_t length) { MEM_set(destination, 0, length); }
