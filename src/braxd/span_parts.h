// The span fillers of each instruction set are built in parts, which build side by side: one for
// each way of sampling and of combining, with depth or without, on pages of 555 or 565 pixels. A
// part is its instruction set's file built with BRAXD_SAMPLING, BRAXD_COMBINING, BRAXD_DEPTH and
// BRAXD_IS555 naming them, and spans.cpp chooses among the parts' runs for each shading.
#pragma once

#include <span>

#include "braxd/spans.h"

namespace braxd {
namespace portable {

template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kPacked>
void FillRuns(const Surface& target, const Shading& shared, std::span<const Span> spans);

}  // namespace portable

// Built for AVX2, as the file that defines them builds all of its own code: a function takes the
// instructions of its first declaration, and without them here could inline none of its callees.
namespace avx2 {

template <Sampling kSampling, Combining kCombining, bool kDepth, bool kGouraud, bool kIs555,
          bool kStored, bool kCommon, bool kPacked>
[[gnu::target("avx2")]] void FillRuns(const Surface& target, const Shading& shared,
                                      std::span<const Span> spans);

}  // namespace avx2
}  // namespace braxd

// What a part builds, inside its instruction set's namespace after the body of the fillers: the
// runs of its kind of shading, Gouraud shaded and flat, along rows and packed.
#define BRAXD_SPAN_RUNS(gouraud, packed)                                                    \
  template void FillRuns<Sampling::BRAXD_SAMPLING, Combining::BRAXD_COMBINING, BRAXD_DEPTH, \
                         gouraud, BRAXD_IS555, false, false, packed>(                       \
      const Surface&, const Shading&, std::span<const Span>);
#define BRAXD_SPAN_PART         \
  BRAXD_SPAN_RUNS(false, false) \
  BRAXD_SPAN_RUNS(false, true)  \
  BRAXD_SPAN_RUNS(true, false)  \
  BRAXD_SPAN_RUNS(true, true)
