#include "vaun/core/algorithms/crc.h"

#include <array>

namespace {

constexpr uint16_t kPolynomial = 0xA001;
constexpr uint16_t kInitialValue = 0xFBEA;

constexpr std::array<uint16_t, 256> kTable = [] {
  std::array<uint16_t, 256> table;
  for (int byte = 0; byte < 256; ++byte) {
    uint16_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? kPolynomial : 0);
    table[byte] = crc;
  }
  return table;
}();

}  // namespace

uint16_t CRC_calc16(const void* data, ptrdiff_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint16_t crc = kInitialValue;
  for (ptrdiff_t i = 0; i < length; ++i) crc = crc >> 8 ^ kTable[(crc ^ bytes[i]) & 0xFF];
  return crc;
}
