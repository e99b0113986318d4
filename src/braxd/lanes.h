// Vectors with one lane for each of eight pixels, in the compiler's portable notation. Like
// span_kernel.h, this is included once for each instruction set, inside that set's namespace.
#pragma once

using Floats = float __attribute__((vector_size(32)));
using Ints = int32_t __attribute__((vector_size(32)));  // also masks: a comparison gives 0 or -1
using Words = uint32_t __attribute__((vector_size(32)));
using Halves = uint16_t __attribute__((vector_size(32)));  // two to a lane
using Shorts = uint16_t __attribute__((vector_size(16)));  // one to a lane

constexpr Ints kLaneNumbers = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr Floats kLaneOffsets = {0, 1, 2, 3, 4, 5, 6, 7};

// For each lane, a texel and its right-hand neighbour.
struct Pairs {
  Words left, right;
};

template <typename Vector>
inline Vector Load(const void* from) {
  Vector vector;
  std::memcpy(&vector, from, sizeof vector);
  return vector;
}

template <typename Vector>
inline void Store(void* to, Vector vector) {
  std::memcpy(to, &vector, sizeof vector);
}

inline Ints Truncate(Floats value) { return __builtin_convertvector(value, Ints); }

inline Words Select(Ints mask, Words yes, Words no) { return no ^ ((yes ^ no) & Words(mask)); }
