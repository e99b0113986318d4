#include <benchmark/benchmark.h>

#include <cstdlib>

#include "sound/bank.h"
#include "sound/device/output.h"
#include "sound/mixer/mixer.h"
#include "support/sound_files.h"

namespace {

using namespace sound;

constexpr int kVoices = 32;
constexpr int kLoopSamples = 28000;

// One second of 32 looping voices, each at a pitch and pan of its own, with the built-in reverb.
void MixVoices(benchmark::State& state, Compression compression, int quality) {
  setenv("KOV_HEADLESS", "1", true);
  SNDOPTIONS options;
  SND_getoptions(&options);
  options.voices = kVoices;
  options.quality = quality;
  SND_setoptions(&options);
  Bytes arena(256000);
  if (SND_init(arena.data(), arena.size()) < 0) return state.SkipWithError("no sound");
  StopMixingThread();
  SND_setreverb(0, kSoundFullVolume, 2);

  Bytes data(2 * kLoopSamples);
  for (size_t i = 0; i < data.size(); ++i) data[i] = i % kDeltaBlockSize ? i * 37 : 0x26;
  Bytes image = MakeBank({{data,
                           {{kTagCompression, compression},
                            {kTagReverbSend, 64},
                            {kTagFineTune, 30},
                            {kTagLoopEnd, kLoopSamples - 1}}}});
  int bank;
  SNDbankadd(&bank, image);
  for (uint8_t i = 0; i < kVoices; ++i) {
    SNDPLAYOPTS play = {.key = uint8_t(54 + i % 12), .pan = uint8_t(2 + 4 * i), .volume = 8};
    if (SNDBANK_play(bank, 0, &play) < 0) state.SkipWithError("no voice");
  }

  std::vector<int16_t> frames(2 * options.mixRate);
  const Destination speakers[] = {{&frames[1], 2}, {&frames[0], 2}};
  for (auto _ : state) Mix(speakers, options.mixRate);
  state.counters["times_real_time"] = {1, benchmark::Counter::kIsIterationInvariantRate};
  state.counters["arena_percent"] = SND_shutdown();
}
BENCHMARK_CAPTURE(MixVoices, pcm_linear, kUncompressed, 0);
BENCHMARK_CAPTURE(MixVoices, pcm_cubic, kUncompressed, 100);
BENCHMARK_CAPTURE(MixVoices, delta_cubic, kDeltaCompression, 100);

}  // namespace
