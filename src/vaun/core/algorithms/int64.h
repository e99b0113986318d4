// 64-bit intermediates for 32-bit and 16.16 arithmetic. Everything wraps, and a division by zero
// gives 0. Shift counts run from 0 to 63.
#pragma once

#include <cstdint>

constexpr uint64_t INT64_umul(uint32_t a, uint32_t b) { return uint64_t{a} * b; }
constexpr int64_t INT64_smul(int32_t a, int32_t b) { return int64_t{a} * b; }
constexpr uint64_t INT64_add(uint64_t a, uint64_t b) { return a + b; }
constexpr int64_t INT64_neg(int64_t a) { return 0 - static_cast<uint64_t>(a); }
constexpr uint64_t INT64_shl(uint64_t a, int count) { return a << count; }
constexpr uint64_t INT64_shru(uint64_t a, int count) { return a >> count; }
constexpr int64_t INT64_sar(int64_t a, int count) { return a >> count; }
constexpr int64_t INT64_fromint(int32_t a, int count) { return int64_t{a} << count; }

// The quotient must fit 32 bits.
constexpr uint32_t INT64_udiv(uint64_t value, uint32_t divisor) {
  return divisor ? value / divisor : 0;
}

// Truncates toward zero.
constexpr int32_t INT64_sdiv(int64_t value, int32_t divisor) {
  if (divisor == -1) return INT64_neg(value);  // the one division that could trap
  return divisor ? value / divisor : 0;
}

constexpr uint64_t INT64_umod(uint64_t value, uint32_t divisor) {
  return value - INT64_umul(INT64_udiv(value, divisor), divisor);
}

// Takes the sign of `value`.
constexpr int64_t INT64_smod(int64_t value, int32_t divisor) {
  return static_cast<uint64_t>(value) - INT64_smul(INT64_sdiv(value, divisor), divisor);
}

// a / b in 16.16. `remainder` may be null.
constexpr int32_t FIX_div16(int32_t a, int32_t b, int32_t* remainder) {
  const int64_t scaled = INT64_fromint(a, 16);
  if (remainder) *remainder = INT64_smod(scaled, b);
  return INT64_sdiv(scaled, b);
}

// a * b / c.
constexpr int32_t FIX_muldiv(int32_t a, int32_t b, int32_t c) {
  return INT64_sdiv(INT64_smul(a, b), c);
}
