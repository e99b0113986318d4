#include "sound/mixer/routines.h"

#include <algorithm>

namespace sound {

void AddScaled(std::span<const float> in, float gain, float* __restrict sum) {
  for (const float sample : in) *sum++ += gain * sample;
}

void AddRamped(std::span<const float> in, float from, float to, float* __restrict sum) {
  const float step = (to - from) / in.size();
  for (int left = in.size(); const float sample : in) *sum++ += (to - step * --left) * sample;
}

void InterpolateLinear(const float* __restrict in, uint32_t position, uint32_t step,
                       std::span<float> out) {
  for (float& sample : out) {
    const float* const s = in + (position >> 16);
    const float t = static_cast<int>(position & 0xFFFF) * (1.0f / kUnityStep);
    sample = s[0] + (s[1] - s[0]) * t;
    position += step;
  }
}

// Catmull-Rom.
void InterpolateCubic(const float* __restrict in, uint32_t position, uint32_t step,
                      std::span<float> out) {
  for (float& sample : out) {
    const float* const s = in + (position >> 16);
    const float t = static_cast<int>(position & 0xFFFF) * 0.000015258f;
    const float first = 0.5f * (s[1] - s[-1]);
    const float second = s[-1] + 2 * s[1] - 0.5f * (s[2] + 5 * s[0]);
    const float third = 0.5f * (3 * (s[0] - s[1]) - s[-1] + s[2]);
    sample = s[0] + t * (first + t * (second + t * third));
    position += step;
  }
}

void ConvertToPcm(std::span<const float> in, int16_t* out, int stride) {
  // A float of this size has no bits for a fraction, so adding it rounds.
  constexpr float kRounder = 12582912;
  for (size_t i = 0; i < in.size(); ++i) {
    const float clipped = std::max(-32768.0f, std::min(32767.0f, in[i]));
    out[i * stride] = static_cast<int16_t>(clipped + kRounder - kRounder);
  }
}

}  // namespace sound
