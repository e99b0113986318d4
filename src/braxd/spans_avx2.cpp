#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "braxd/span_parts.h"
#include "braxd/spans.h"

// Clang, which builds only the fuzz targets, takes the portable spans.
#if defined(__x86_64__) && !defined(__clang__)

#include <immintrin.h>

// Only what is defined from here to the pop uses AVX2. The inline functions of the headers above,
// which the linker shares with other files, do not; those below, in their own namespace, the
// linker shares among the AVX2 parts alone.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace braxd::avx2 {

#include "braxd/lanes.h"

inline bool Any(Ints mask) { return _mm256_movemask_ps(__m256(mask)); }
inline bool All(Ints mask) { return _mm256_movemask_ps(__m256(mask)) == 0xFF; }

inline Words Widen(Shorts value) { return Words(_mm256_cvtepu16_epi32(__m128i(value))); }

inline Shorts Narrow(Words value) {
  return Shorts(_mm_packus_epi32(_mm256_castsi256_si128(__m256i(value)),
                                 _mm256_extracti128_si256(__m256i(value), 1)));
}

// The high half of each signed 16-bit product.
inline Halves MulHigh(Halves a, Halves b) {
  return Halves(_mm256_mulhi_epi16(__m256i(a), __m256i(b)));
}

inline Halves MulHighUnsigned(Halves a, Halves b) {
  return Halves(_mm256_mulhi_epu16(__m256i(a), __m256i(b)));
}

// Whether any lane of `value` has any of `bits`.
inline bool AnyBits(Words value, Words bits) {
  return !_mm256_testz_si256(__m256i(value), __m256i(bits));
}

// Each lane's low byte times 128, in both halves of the lane: the weight of a filtered sample's
// fraction of a texel.
inline Halves Weights(Words fractions) {
  const __m256i high_bytes =
      _mm256_setr_epi8(-1, 0, -1, 0, -1, 4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12, -1, 0, -1, 0, -1,
                       4, -1, 4, -1, 8, -1, 8, -1, 12, -1, 12);
  return Halves(_mm256_srli_epi16(_mm256_shuffle_epi8(__m256i(fractions), high_bytes), 1));
}

// Eight plain loads of two texels each beat the gather instruction on most processors.
inline Pairs GatherPairs(const uint32_t* texels, Words index) {
  const auto pair = [&](int lane) { return Load<int64_t>(texels + index[lane]); };
  const auto a = __m256(_mm256_setr_epi64x(pair(0), pair(1), pair(4), pair(5)));
  const auto b = __m256(_mm256_setr_epi64x(pair(2), pair(3), pair(6), pair(7)));
  return {Words(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
          Words(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)))};
}

// Each lane's texel in its low half and the next in its high half; the last texel of a row has its
// copy of the first beside it.
inline Words GatherShortPairs(const uint16_t* texels, Words index) {
  const auto at = [&](int lane) { return Load<int32_t>(texels + index[lane]); };
  const __m128i low = _mm_setr_epi32(at(0), at(1), at(2), at(3));
  const __m128i high = _mm_setr_epi32(at(4), at(5), at(6), at(7));
  return Words(_mm256_set_m128i(high, low));
}

inline Words GatherShorts(const uint16_t* texels, Words index) {
  return GatherShortPairs(texels, index) & 0xFFFF;
}

#include "braxd/span_kernel.h"

BRAXD_SPAN_PART

}  // namespace braxd::avx2

#pragma GCC pop_options

#endif
