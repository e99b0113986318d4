// The build of a routine for the processor that runs it: the same function compiled again with
// AVX2, where the compiler makes such builds and the processor has it, else the routine itself.
// Each operation of the AVX2 build is the baseline's, one for one, as products and sums are never
// fused, so both give the same bits. Any thread.
#pragma once

namespace render_build {

#if defined(__x86_64__) && !defined(__clang__)
template <auto kRoutine, typename = decltype(kRoutine)>
struct Avx2;

// The routine and all it calls, inlined into one body compiled for AVX2.
template <auto kRoutine, typename Result, typename... Arguments>
struct Avx2<kRoutine, Result (*)(Arguments...)> {
  [[gnu::target("avx2"), gnu::flatten]] static Result Run(Arguments... arguments) {
    return kRoutine(arguments...);
  }
};
#endif

// The processor is asked once.
template <auto kRoutine>
decltype(kRoutine) OfProcessor() {
#if defined(__x86_64__) && !defined(__clang__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return Avx2<kRoutine>::Run;
#endif
  return kRoutine;
}

}  // namespace render_build
