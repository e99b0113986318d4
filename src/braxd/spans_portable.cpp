#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "braxd/span_parts.h"
#include "braxd/spans.h"

namespace braxd::portable {

#include "braxd/lanes.h"

inline bool Any(Ints mask) {
  int32_t any = 0;
  for (int lane = 0; lane < kLanes; ++lane) any |= mask[lane];
  return any;
}

inline bool All(Ints mask) {
  int32_t all = -1;
  for (int lane = 0; lane < kLanes; ++lane) all &= mask[lane];
  return all;
}

inline bool AnyBits(Words value, Words bits) {
  uint32_t any = 0;
  for (int lane = 0; lane < kLanes; ++lane) any |= value[lane] & bits[lane];
  return any;
}

inline Halves Weights(Words fractions) {
  const Words low = fractions & 0xFF;
  return Halves(low | low << 16) << 7;
}

inline Words Widen(Shorts value) { return __builtin_convertvector(value, Words); }
inline Shorts Narrow(Words value) { return __builtin_convertvector(value, Shorts); }

inline Halves MulHigh(Halves a, Halves b) {
  using Signed = int16_t __attribute__((vector_size(32)));
  using Products = int32_t __attribute__((vector_size(64)));
  const Products product =
      __builtin_convertvector(Signed(a), Products) * __builtin_convertvector(Signed(b), Products);
  return Halves(__builtin_convertvector(product >> 16, Signed));
}

inline Halves MulHighUnsigned(Halves a, Halves b) {
  using Products = uint32_t __attribute__((vector_size(64)));
  const Products product =
      __builtin_convertvector(a, Products) * __builtin_convertvector(b, Products);
  return __builtin_convertvector(product >> 16, Halves);
}

inline Pairs GatherPairs(const uint32_t* texels, Words index) {
  uint32_t left[kLanes], right[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) {
    left[lane] = texels[index[lane]];
    right[lane] = texels[index[lane] + 1];
  }
  return {Load<Words>(left), Load<Words>(right)};
}

inline Words GatherShortPairs(const uint16_t* texels, Words index) {
  Words gathered;
  for (int lane = 0; lane < kLanes; ++lane)
    gathered[lane] = texels[index[lane]] | uint32_t{texels[index[lane] + 1]} << 16;
  return gathered;
}

inline Words GatherShorts(const uint16_t* texels, Words index) {
  Words gathered;
  for (int lane = 0; lane < kLanes; ++lane) gathered[lane] = texels[index[lane]];
  return gathered;
}

#include "braxd/span_kernel.h"

BRAXD_SPAN_PART

}  // namespace braxd::portable
