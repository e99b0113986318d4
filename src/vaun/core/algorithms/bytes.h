// Unsigned numbers of one to four bytes, at any address, in either byte order. A count above four
// means four.
#pragma once

#include <cstdint>

inline uint32_t BYTES_getbe(const void* address, int count) {
  const auto* bytes = static_cast<const uint8_t*>(address);
  uint32_t value = 0;
  for (int i = 0; i < count && i < 4; ++i) value = value << 8 | bytes[i];
  return value;
}

inline uint32_t BYTES_getle(const void* address, int count) {
  const auto* bytes = static_cast<const uint8_t*>(address);
  uint32_t value = 0;
  for (int i = 0; i < count && i < 4; ++i) value |= uint32_t{bytes[i]} << 8 * i;
  return value;
}

// The writers store the low bytes of `value` and return the address behind them.
inline uint8_t* BYTES_putbe(void* address, uint32_t value, int count) {
  auto* bytes = static_cast<uint8_t*>(address);
  for (int left = count < 4 ? count : 4; left > 0; --left) *bytes++ = value >> 8 * (left - 1);
  return bytes;
}

inline uint8_t* BYTES_putle(void* address, uint32_t value, int count) {
  auto* bytes = static_cast<uint8_t*>(address);
  for (int i = 0; i < count && i < 4; ++i) *bytes++ = value >> 8 * i;
  return bytes;
}
