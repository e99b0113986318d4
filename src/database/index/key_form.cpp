#include "database/index/key_form.h"

#include <bit>

namespace cdx {
namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;
constexpr double kMillisecondsPerDay = 86'400'000;

template <typename Bits>
int KeyOfBits(Bits bits, char* key) {
  WriteBigEndian(bits, key, sizeof bits);
  return sizeof bits;
}

}  // namespace

void WriteBigEndian(uint64_t value, char* bytes, int length) {
  for (int i = length - 1; i >= 0; --i, value >>= 8) bytes[i] = static_cast<char>(value);
}

// The sum wraps for negative zero, which so sorts first. Stored files have it that way.
int DoubleKey(double value, char* key) {
  const auto bits = std::bit_cast<uint64_t>(value);
  return KeyOfBits(value >= 0.0 ? bits + kSignBit : ~bits, key);
}

int DateTimeKey(DATETIME4 value, char* key) {
  return DoubleKey(value.julian + value.milliseconds / kMillisecondsPerDay, key);
}

int IntegerKey(int32_t value, char* key) {
  return KeyOfBits(static_cast<uint32_t>(value) ^ static_cast<uint32_t>(kSignBit >> 32), key);
}

int CurrencyKey(int64_t value, char* key) {
  return KeyOfBits(static_cast<uint64_t>(value) ^ kSignBit, key);
}

}  // namespace cdx
