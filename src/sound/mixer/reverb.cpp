#include "sound/mixer/reverb.h"

#include <algorithm>
#include <cstring>

#include "sound/format.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

constexpr int kTailBlocks = 1999;

// clang-format off
constexpr uint8_t kBuiltIn[] = {
    0, 0, 0, 0, 4, 0, 0, 250,
    0, 100, 64, 0,
    0, 70, 64, 95,
    0, 49, 76, 0,
    0, 34, 76, 95};
// clang-format on

// Lengths without a common factor keep the echoes from piling up.
int PrimeFrom(int number) {
  number = std::max(number, 2);
  for (int divisor = 2; divisor * divisor <= number; ++divisor) {
    if (number % divisor == 0) return PrimeFrom(number + 1);
  }
  return number;
}

template <typename Record>
bool Take(std::span<const uint8_t>& file, Record& record) {
  if (file.size() < sizeof record) return false;
  std::memcpy(&record, file.data(), sizeof record);
  file = file.subspan(sizeof record);
  return true;
}

}  // namespace

std::span<const uint8_t> BuiltInReverb() { return kBuiltIn; }

Owned<Reverb> Reverb::Load(std::span<const uint8_t> file, int mix_rate) {
  ReverbHeader header;
  Owned<Reverb> reverb = Make<Reverb>();
  if (!reverb || !Take(file, header)) return nullptr;
  const float decay = (header.decay + 100) / 350.0f;

  for (int stage = 0; OwnedArray<Delay> & delays : reverb->stages_) {
    const size_t count = header.units[stage++];
    delays = OwnedArray<Delay>(count);
    if (delays.size() != count) return nullptr;
    for (Delay& delay : delays) {
      ReverbUnit unit;
      if (!Take(file, unit)) return nullptr;
      const int16_t milliseconds = BYTES_getbe(unit.delay_ms, 2);
      if (milliseconds < 0) return nullptr;
      delay.line = OwnedArray<float>(PrimeFrom(mix_rate * milliseconds / 1000));
      if (delay.line.empty()) return nullptr;
      const float damping = unit.damping / 127.0f;
      delay.feedback = unit.feedback / 127.0f;
      delay.kept = decay * damping;
      delay.added = decay * (1 - damping);
    }
  }
  return reverb;
}

float* Reverb::Input() {
  blocks_awake_ = kTailBlocks + 1;
  return input_.data();
}

void Reverb::Delay::Run(std::span<float> samples) {
  float* const cells = line.data();
  float value = damped;
  for (float& sample : samples) {
    const float output = cells[position] - feedback * sample;
    value = value * kept + Tame(sample + feedback * output) * added;
    cells[position] = value = Tame(value);
    if (++position == line.size()) position = 0;
    sample = output;
  }
  damped = value;
}

void Reverb::RunStage(int stage, std::span<float> samples) {
  for (Delay& delay : stages_[stage]) delay.Run(samples);
}

bool Reverb::Run(int count) {
  if (blocks_awake_ == 0) return false;
  --blocks_awake_;

  auto& [even, odd] = branches_;
  RunStage(0, std::span(input_).first(count));
  even = input_;
  RunStage(1, std::span(even).first(count));
  odd = stages_[2].empty() ? even : input_;
  RunStage(2, std::span(odd).first(count));
  input_.fill(0);
  return true;
}

}  // namespace sound
