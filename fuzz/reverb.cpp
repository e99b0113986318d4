// Reverb files, loaded at the mixing rate and run over a block of noise.

#include "sound/mixer/reverb.h"
#include "fuzz/fuzz.h"
#include "fuzz/sound_start.h"

void FUZZ_Input(FuzzBytes input) {
  FUZZ_StartSound();
  const sound::Lock lock;
  for (const int rate : {22050, 44100}) {
    sound::Owned<sound::Reverb> reverb = sound::Reverb::Load(input, rate);
    if (!reverb) continue;
    for (int block = 0; block < 4; ++block) {
      float* samples = reverb->Input();
      for (int i = 0; i < sound::kBlockSamples; ++i) samples[i] = (i * 7919 % 200 - 100) / 100.0f;
      reverb->Run(sound::kBlockSamples);
    }
  }
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  const std::span<const uint8_t> built_in = sound::BuiltInReverb();
  return {{built_in.begin(), built_in.end()}};
}
