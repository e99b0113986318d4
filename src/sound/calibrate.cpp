#include <algorithm>

#include "platform/clock.h"
#include "sound/codec/decoders.h"
#include "sound/mixer/filters.h"
#include "sound/mixer/routines.h"
#include "sound/sound.h"

using namespace sound;

namespace {

constexpr int kCallSamples = 224;
constexpr int kTrials = 5;
constexpr platform::Nanoseconds kTrialTime = 10 * platform::kMillisecond;
constexpr int kMostCalls = 200'000;  // ends a trial even when the clock stands still

struct Workload {
  std::array<uint8_t, 2 * kCallSamples> bytes = {};
  std::array<float, kCallSamples + 4> input = {};
  std::array<float, kCallSamples> output = {};
};

template <typename Decoder>
void Decode(Workload& work) {
  Decoder(work.bytes).Read(work.output);
}

struct Routine {
  float weight;
  void (*call)(Workload& work);
};

constexpr Routine kRoutines[] = {
    {0.1f, Decode<Pcm8Decoder>},
    {0.1f, Decode<Pcm16Decoder>},
    {0.1f, Decode<DeltaDecoder>},
    {0.25f,
     [](Workload& work) { InterpolateLinear(work.input.data(), 0, kUnityStep, work.output); }},
    {0.05f, [](Workload& work) { LowPass().Filter(work.output); }},
    {0.4f, [](Workload& work) { AddScaled(work.output, 0.8f, work.input.data()); }},
};

int MostCallsInATrial(const Routine& routine) {
  Workload work;
  int most = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const platform::Nanoseconds end = platform::Now() + kTrialTime;
    int calls = 0;
    for (; calls < kMostCalls && platform::Now() < end; ++calls) routine.call(work);
    most = std::max(most, calls);
  }
  return most;
}

}  // namespace

int SND_calibrate() {
  timeBeginPeriod(1);
  float score = 0;
  for (const Routine& routine : kRoutines) score += MostCallsInATrial(routine) * routine.weight;
  timeEndPeriod(1);
  return static_cast<int>(static_cast<int>(score) * 2240.0 * 0.00001 + 0.5);
}
