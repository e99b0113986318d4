#include "mkdata/synth/voice.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkdata {
namespace {

constexpr float kFullScale = 32768;
constexpr double kSilence = 0.012;      // of full scale: below it, the start and end are cut
constexpr double kKeptSilence = 0.025;  // seconds left before and after the words
constexpr double kLoudness = -27;       // dB RMS of a line, with room for the crowd beneath it

Signal g_heard;

int Collect(short* samples, int count, espeak_EVENT*) {
  for (int i = 0; samples && i < count; ++i) g_heard.push_back(samples[i] / kFullScale);
  return 0;
}

// Once for the process: the package's synthesiser keeps its state in globals.
void Start() {
  static const bool started = [] {
    if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) !=
        kSampleRate)
      throw Error("the speech synthesiser does not start at 22050 Hz");
    espeak_SetSynthCallback(Collect);
    return true;
  }();
  (void)started;
}

// A one-pole filter's share for a corner frequency.
float Share(double hertz) { return 1 - std::exp(-2 * std::numbers::pi * hertz / kSampleRate); }

// The booth's microphone: no rumble, a little more presence, no sharp sibilants.
void Colour(Signal& signal) {
  float low = 0, presence = 0, top = 0;
  for (float& sample : signal) {
    low += (sample - low) * Share(140);
    const float body = sample - low;
    presence += (body - presence) * Share(2500);
    top += (body - top) * Share(6500);
    sample = body + 0.35f * (presence - top);
  }
}

// Evens out the syllables, as a broadcast compressor does.
void Compress(Signal& signal) {
  constexpr float kThreshold = 0.25f;
  constexpr float kRatio = 3;
  float envelope = 0;
  for (float& sample : signal) {
    const float level = std::abs(sample);
    envelope += (level - envelope) * (level > envelope ? Share(400) : Share(12));
    if (envelope > kThreshold) sample *= std::pow(envelope / kThreshold, 1 / kRatio - 1);
  }
}

void Trim(Signal& signal) {
  const auto loud = [](float sample) { return std::abs(sample) > kSilence; };
  const auto first = std::ranges::find_if(signal, loud);
  const auto last = std::ranges::find_if(signal.rbegin(), signal.rend(), loud).base();
  if (first >= last) return signal.clear();
  const size_t kept = Samples(kKeptSilence);
  const size_t begin = std::max<size_t>(first - signal.begin(), kept) - kept;
  const size_t end = std::min(signal.size(), static_cast<size_t>(last - signal.begin()) + kept);
  signal = Signal(signal.begin() + begin, signal.begin() + end);
}

void Level(Signal& signal) {
  double energy = 0;
  for (const float sample : signal) energy += sample * sample;
  Scale(signal, Gain(kLoudness) / std::sqrt(energy / signal.size()));
  const float peak = Peak(signal);
  if (peak > 0.95f) Scale(signal, 0.95f / peak);
  constexpr double kEdge = 0.006;
  const int edge = std::min<int>(Samples(kEdge), signal.size() / 2);
  for (int i = 0; i < edge; ++i) {
    signal[i] *= static_cast<float>(i) / edge;
    signal[signal.size() - 1 - i] *= static_cast<float>(i) / edge;
  }
}

}  // namespace

Voice::Voice(const Row& settings)
    : name_(settings[1]),
      rate_(settings.Int(2, espeakRATE_MINIMUM, espeakRATE_MAXIMUM)),
      pitch_(settings.Int(3, 0, 100)),
      range_(settings.Int(4, 0, 100)) {
  Start();
  if (espeak_SetVoiceByName(name_.c_str()) != EE_OK) settings.Fail("no voice " + name_);
}

Signal Voice::Say(const Row& row, const std::string& words, Delivery delivery, int take) const {
  const bool call = delivery == Delivery::kCall;
  // Takes of one line differ a little, as a man never says a thing twice alike.
  const int lift = take % 3 * 3 - 3;
  espeak_SetVoiceByName(name_.c_str());
  espeak_SetParameter(espeakRATE, rate_ + (call ? 22 : 0) + lift * 2, 0);
  espeak_SetParameter(espeakPITCH, std::clamp(pitch_ + (call ? 14 : 0) + lift, 0, 100), 0);
  espeak_SetParameter(espeakRANGE, std::clamp(range_ + (call ? 25 : 0), 0, 100), 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  espeak_SetParameter(espeakWORDGAP, 0, 0);

  g_heard.clear();
  if (espeak_Synth(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                   nullptr) != EE_OK ||
      espeak_Synchronize() != EE_OK)
    row.Fail("the synthesiser refuses \"" + words + "\"");
  Signal signal = std::move(g_heard);
  Colour(signal);
  Compress(signal);
  Trim(signal);
  if (signal.empty()) row.Fail("\"" + words + "\" makes no sound");
  Level(signal);
  return signal;
}

Delivery DeliveryOf(const std::string& words) {
  const size_t end = words.find_last_not_of(" ");
  return end != std::string::npos && words[end] == '!' ? Delivery::kCall : Delivery::kPlain;
}

}  // namespace mkdata
