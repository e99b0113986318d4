#include "braxd/spans.h"

#include "braxd/span_parts.h"

// Clang, which builds only the fuzz targets, takes the portable spans.
#if defined(__x86_64__) && !defined(__clang__)
#define BRAXD_AVX2 1
#endif

namespace braxd {
namespace {

// The runs of one instruction set, as its parts build them.
struct Portable {
  template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
            bool kPacked>
  static constexpr SpanFiller kRuns =
      portable::FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, false, false, kPacked>;
};

#ifdef BRAXD_AVX2
struct Avx2 {
  template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
            bool kPacked>
  static constexpr SpanFiller kRuns =
      avx2::FillRuns<kSampling, kCombining, kDepth, kGouraud, kIs555, false, false, kPacked>;
};
#endif

// Most primitives neither test nor write depth, and most are shaded flat: each kind has a loop of
// its own, for each kind of page, which does no more than it needs.
template <typename Set, Sampling kSampling, Combining kCombining, bool kPacked, bool... kKnown>
void FillKnown(const Surface& target, const Shading& shading, std::span<const Span> spans) {
  if constexpr (sizeof...(kKnown) == 3) {
    Set::template kRuns<kSampling, kCombining, kKnown..., kPacked>(target, shading, spans);
  } else {
    const bool next = sizeof...(kKnown) == 0   ? shading.test_depth || shading.write_depth
                      : sizeof...(kKnown) == 1 ? shading.gouraud
                                               : target.is555;
    next ? FillKnown<Set, kSampling, kCombining, kPacked, kKnown..., true>(target, shading, spans)
         : FillKnown<Set, kSampling, kCombining, kPacked, kKnown..., false>(target, shading, spans);
  }
}

template <typename Set, Sampling kSampling, Combining kCombining, bool kPacked>
void FillSpans(const Surface& target, const Shading& shading, std::span<const Span> spans) {
  // Blending a texel of full alpha by opaque vertices' colours gives the colour itself, and a
  // picture whose every texel has full alpha has none to leave out.
  if constexpr (kSampling != Sampling::kNone && kCombining == Combining::kAlpha) {
    if (shading.opaque && shading.levels.front().opaque) {
      Shading replacing = shading;
      replacing.least_alpha = 0;
      return FillKnown<Set, kSampling, Combining::kReplace, kPacked>(target, replacing, spans);
    }
  }
  FillKnown<Set, kSampling, kCombining, kPacked>(target, shading, spans);
}

template <typename Set, Sampling kSampling, bool kPacked>
constexpr SpanFiller kByCombining[] = {FillSpans<Set, kSampling, Combining::kReplace, kPacked>,
                                       FillSpans<Set, kSampling, Combining::kAlpha, kPacked>,
                                       FillSpans<Set, kSampling, Combining::kAdd, kPacked>};

template <typename Set, bool kPacked>
constexpr const SpanFiller* kFillers[] = {kByCombining<Set, Sampling::kNone, kPacked>,
                                          kByCombining<Set, Sampling::kPoint, kPacked>,
                                          kByCombining<Set, Sampling::kBilinear, kPacked>};

template <typename Set, bool kPacked>
SpanFiller FillerOf(Sampling sampling, Combining combining) {
  return kFillers<Set, kPacked>[static_cast<int>(sampling)][static_cast<int>(combining)];
}

}  // namespace

SpanFiller PortableSpanFiller(Sampling sampling, Combining combining) {
  return FillerOf<Portable, false>(sampling, combining);
}

SpanFiller PortablePackedFiller(Sampling sampling, Combining combining) {
  return FillerOf<Portable, true>(sampling, combining);
}

#ifdef BRAXD_AVX2

SpanFiller Avx2SpanFiller(Sampling sampling, Combining combining) {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return FillerOf<Avx2, false>(sampling, combining);
}

SpanFiller Avx2PackedFiller(Sampling sampling, Combining combining) {
  if (!__builtin_cpu_supports("avx2")) return nullptr;
  return FillerOf<Avx2, true>(sampling, combining);
}

#else

SpanFiller Avx2SpanFiller(Sampling, Combining) { return nullptr; }
SpanFiller Avx2PackedFiller(Sampling, Combining) { return nullptr; }

#endif

}  // namespace braxd
