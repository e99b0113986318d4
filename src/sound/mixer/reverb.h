// The software reverb: up to three series of all-pass delays, damped in their feedback.
#pragma once

#include <array>

#include "sound/arena.h"
#include "sound/mixer/routines.h"

namespace sound {

// As a .fx file.
std::span<const uint8_t> BuiltInReverb();

class Reverb {
 public:
  // Null for a damaged file, or when memory is short.
  static Owned<Reverb> Load(std::span<const uint8_t> file, int mix_rate);

  // A block for the voices to add to. Asking for it wakes the reverb.
  float* Input();

  // Turns the input into the outputs and clears it. False while the reverb sleeps.
  bool Run(int count);
  const float* Output(int speaker) const { return branches_[speaker % 2].data(); }

 private:
  using Block = std::array<float, kBlockSamples>;

  struct Delay {
    OwnedArray<float> line;
    size_t position;
    float feedback;
    float kept;   // of the damped value,
    float added;  // and of the new one
    float damped;

    void Run(std::span<float> samples);
  };

  void RunStage(int stage, std::span<float> samples);

  std::array<OwnedArray<Delay>, 3> stages_;
  Block input_ = {};
  std::array<Block, 2> branches_ = {};
  int blocks_awake_ = 0;
};

}  // namespace sound
