#include "sound/mixer/mixer.h"

#include <algorithm>

#include "sound/library.h"
#include "sound/mixer/filters.h"
#include "sound/mixer/resampler.h"
#include "sound/mixer/reverb.h"
#include "sound/voice/voice.h"

namespace sound {
namespace {

constexpr int kRampSamples = 32;
constexpr float kQuietestGain = 0.005f;
constexpr int kCubicQuality = 50;
constexpr int kTicksBeforeRestart = 30000;

using Block = std::array<float, kBlockSamples>;
using PanTable = std::array<std::array<uint8_t, kMostSpeakers>, 256>;

struct Gains {
  std::array<float, kMostSpeakers> speakers = {};
  float reverb = 0;

  bool operator==(const Gains&) const = default;
};

struct Chain {
  Owned<Source> source;  // null while the voice is not mixed
  Resampler resampler;
  Owned<HighPass> high_pass;
  Owned<LowPass> low_pass;
  bool has_gains = false;
  Gains gains;
  Gains target;
};

struct Mixer {
  int rate = g_library.options.mixRate;
  int speakers = g_library.options.speakers;
  OwnedArray<Chain> chains{g_library.options.voices};
  Owned<Reverb> reverb;
  PanTable pan = {};
  int ticks = 0;
  int samples = 0;  // since `ticks` was 0
  alignas(16) std::array<Block, kMostSpeakers> sums = {};
  alignas(16) Block pulled = {};
  alignas(16) Resampler::Scratch scratch = {};
};

// A plain pointer, since the arena may be gone by the time that statics are destroyed.
Mixer* mixer = nullptr;

// Each angle is shared between the speakers on either side of it, at nearly constant power.
PanTable MakePanTable(std::span<const uint16_t> speakers) {
  const auto law = [](int share) { return 2 * share - share * share / kSoundFullVolume; };
  PanTable table = {};
  for (int angle = 0; auto& gains : table) {
    if (speakers.size() == 1) gains.fill(kSoundFullVolume);
    for (size_t before = 0; before < speakers.size(); ++before) {
      const size_t after = (before + 1) % speakers.size();
      const uint16_t gap = speakers[after] - speakers[before];
      const uint16_t past = angle - speakers[before];
      if (past >= gap) continue;
      gains[before] = law(kSoundFullVolume * (gap - past) / gap);
      gains[after] = law(kSoundFullVolume * past / gap);
    }
    angle += 256;
  }
  return table;
}

Pulled Pull(Chain& chain, std::span<float> out) {
  const Pulled pulled = chain.resampler.Pull(*chain.source, out, mixer->scratch);
  if (pulled != Pulled::kFilled) return pulled;
  if (chain.high_pass) chain.high_pass->Filter(out);
  if (chain.low_pass) chain.low_pass->Filter(out);
  return pulled;
}

void Add(std::span<const float> samples, float from, float to, float* sum) {
  const size_t ramp = from == to ? 0 : std::min<size_t>(samples.size(), kRampSamples);
  if (ramp > 0) AddRamped(samples.first(ramp), from, to, sum);
  if (to != 0) AddScaled(samples.subspan(ramp), to, sum + ramp);
}

Pulled MixChain(Chain& chain, int count) {
  const std::span<float> samples = std::span(mixer->pulled).first(count);
  const Pulled pulled = Pull(chain, samples);
  const Gains from = std::exchange(chain.gains, chain.target);
  const Gains& to = chain.target;
  if (pulled != Pulled::kFilled) return pulled;

  for (int i = 0; i < mixer->speakers; ++i)
    Add(samples, from.speakers[i], to.speakers[i], mixer->sums[i].data());
  if (mixer->reverb && (from.reverb != 0 || to.reverb != 0))
    Add(samples, from.reverb, to.reverb, mixer->reverb->Input());
  return pulled;
}

void MixBlock(std::span<const Destination> speakers, int start, int count) {
  for (int voice = 0; Chain & chain : mixer->chains) {
    if (chain.source && MixChain(chain, count) == Pulled::kEnded) EndVoice(voice);
    ++voice;
  }

  const bool reverberates = mixer->reverb && mixer->reverb->Run(count);
  for (int i = 0; i < mixer->speakers; ++i) {
    Block& sum = mixer->sums[i];
    const size_t size = count;
    if (reverberates) AddScaled({mixer->reverb->Output(i), size}, 1, sum.data());
    ConvertToPcm({sum.data(), size}, speakers[i].first + start * speakers[i].stride,
                 speakers[i].stride);
    // The fade of a released voice may reach past a short block.
    std::fill(std::shift_left(sum.begin(), sum.end(), count), sum.end(), 0);
  }
}

int SamplesToNextTick() {
  return ((mixer->ticks + 1) * mixer->rate / kSoundTickRate & ~15) - mixer->samples;
}

void Tick() {
  if (++mixer->ticks == kTicksBeforeRestart) mixer->ticks = mixer->samples = 0;
  ServiceVoices();
}

// A filter exists only while it has something to do. Without memory the voice goes unfiltered.
template <typename Filter>
void SetFilter(Owned<Filter>& filter, bool wanted, float cut_off) {
  if (!wanted) return filter.reset();
  if (!filter) filter = Make<Filter>();
  if (filter) filter->SetCutOff(cut_off);
}

}  // namespace

bool OpenMixer() {
  mixer = Make<Mixer>().release();
  if (!mixer || mixer->chains.empty()) return false;
  const auto& angles = g_library.options.speakerAngles[mixer->speakers - 1];
  mixer->pan = MakePanTable(std::span(angles).first(mixer->speakers));
  return true;
}

void CloseMixer() { Owned<Mixer>(std::exchange(mixer, nullptr)).reset(); }

void Mix(std::span<const Destination> speakers, int count) {
  for (int done = 0; done < count;) {
    if (SamplesToNextTick() == 0) Tick();
    const int block = std::min({count - done, SamplesToNextTick(), kBlockSamples});
    MixBlock(speakers, done, block);
    mixer->samples += block;
    done += block;
  }
}

void StartChain(int voice, Owned<Source> source) {
  mixer->chains[voice] = {std::move(source), Resampler(g_library.options.quality >= kCubicQuality)};
}

void ReleaseChain(int voice) {
  Chain& chain = mixer->chains[voice];
  if (!chain.source) return;
  chain.target = {};
  chain.gains.reverb = 0;
  MixChain(chain, kRampSamples);
  chain = Chain();
}

void SetGains(int voice, int volume, uint16_t angle, int reverb_send) {
  constexpr float kFull = kSoundFullVolume;
  Chain& chain = mixer->chains[voice];
  for (int i = 0; i < mixer->speakers; ++i) {
    const float gain = volume / kFull * (mixer->pan[angle >> 8][i] / kFull);
    chain.target.speakers[i] = gain < kQuietestGain ? 0 : gain;
  }
  chain.target.reverb = reverb_send / kFull * (volume / kFull);
  if (!std::exchange(chain.has_gains, true)) chain.gains = chain.target;
}

void SetStep(int voice, uint32_t step) { mixer->chains[voice].resampler.SetStep(step); }

void SetLowPass(int voice, int hertz) {
  const float share = std::max(hertz, 0) / (mixer->rate / 2.0f);
  SetFilter(mixer->chains[voice].low_pass, share < 1, share);
}

void SetHighPass(int voice, int hertz) {
  SetFilter(mixer->chains[voice].high_pass, hertz > 0, static_cast<float>(hertz) / mixer->rate);
}

bool SetReverb(int mode, std::span<const uint8_t> file) {
  Owned<Reverb> reverb;
  if (mode != kReverbOff) {
    reverb = Reverb::Load(mode == kReverbFromFile ? file : BuiltInReverb(), mixer->rate);
    if (!reverb) return false;
  }
  mixer->reverb = std::move(reverb);
  return true;
}

}  // namespace sound
