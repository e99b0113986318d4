// The mixer's inner loops. Samples are floats at 16-bit scale.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

namespace sound {

// The most samples that are mixed at a time.
constexpr int kBlockSamples = 256;

// Resampling steps and positions are 16.16.
constexpr uint32_t kUnityStep = 0x10000;

// Keeps a value that is fed back out of the denormals, which are slow, and short of infinity.
template <typename Real>
Real Tame(Real value) {
  constexpr Real kLeast = 1e-15f, kMost = 1e12f;
  const Real size = std::abs(value);
  return size < kLeast ? 0 : size < kMost ? value : std::copysign(kMost, value);
}

void AddScaled(std::span<const float> in, float gain, float* sum);
// The gain reaches `to` at the last sample.
void AddRamped(std::span<const float> in, float from, float to, float* sum);

// Both read from `position` on. The first looks one sample ahead; the second one back, two ahead.
void InterpolateLinear(const float* in, uint32_t position, uint32_t step, std::span<float> out);
void InterpolateCubic(const float* in, uint32_t position, uint32_t step, std::span<float> out);

// Clips, rounds to nearest even, and stores every `stride` samples.
void ConvertToPcm(std::span<const float> in, int16_t* out, int stride);

}  // namespace sound
