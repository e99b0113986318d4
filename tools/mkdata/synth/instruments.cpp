#include "mkdata/synth/instruments.h"

#include <algorithm>
#include <numbers>
#include <random>

namespace mkdata {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kTimesToSilence = 7;  // time constants, to fall by 60 dB
constexpr int kControlSamples = 8;     // pitch and filter move in steps of this many

const std::map<std::string, Wave> kWaves = {
    {"sine", Wave::kSine}, {"saw", Wave::kSaw}, {"square", Wave::kSquare}, {"noise", Wave::kNoise}};

const std::map<std::string, double Layer::*> kSettings = {
    {"level", &Layer::level},     {"start", &Layer::start},     {"hz", &Layer::hz},
    {"ratio", &Layer::ratio},     {"cents", &Layer::cents},     {"bend", &Layer::bend},
    {"glide", &Layer::glide},     {"vibrato", &Layer::vibrato}, {"fm", &Layer::fm},
    {"fmratio", &Layer::fmratio}, {"fmdecay", &Layer::fmdecay}, {"low", &Layer::low},
    {"band", &Layer::band},       {"high", &Layer::high},       {"q", &Layer::q},
    {"open", &Layer::open},       {"close", &Layer::close},     {"attack", &Layer::attack},
    {"decay", &Layer::decay},     {"sustain", &Layer::sustain}, {"release", &Layer::release}};

Layer ReadLayer(const Row& row) {
  if (!kWaves.contains(row[1])) row.Fail("unknown wave " + row[1]);
  Layer layer = {.wave = kWaves.at(row[1])};
  for (size_t field = 2; field < row.size(); ++field) {
    const size_t equals = row[field].find('=');
    const auto setting = kSettings.find(row[field].substr(0, equals));
    if (setting == kSettings.end()) row.Fail("unknown setting " + row[field]);
    layer.*setting->second = Row{row.file, row.line, {row[field].substr(equals + 1)}}.Real(0);
  }
  if (std::min({layer.glide, layer.fmdecay, layer.close, layer.attack, layer.decay, layer.q}) <=
          0 ||
      std::min(layer.start, layer.release) < 0)
    row.Fail("times and q must be above 0");
  return layer;
}

// Rounds off a wave's jump at phase 0, whose overtones would fold back as false notes.
double Rounding(double phase, double step) {
  if (phase < step) return -(1 - phase / step) * (1 - phase / step);
  if (phase > 1 - step) return (1 - (1 - phase) / step) * (1 - (1 - phase) / step);
  return 0;
}

double Saw(double phase, double step) { return 2 * phase - 1 - Rounding(phase, step); }

class Oscillator {
 public:
  Oscillator(const Layer& layer, int note, unsigned seed)
      : layer_(layer),
        hertz_(layer.hz > 0 ? layer.hz : layer.ratio * 440 * std::exp2((note - 69) / 12.0)),
        noise_(seed) {}

  void MoveTo(double time) {
    constexpr double kVibratoHz = 5.4;
    constexpr double kVibratoOnset = 0.45;
    const double vibrato =
        std::sin(kTurn * kVibratoHz * time) * std::min(1.0, time / kVibratoOnset);
    const double semitones = layer_.bend * std::exp(-time / layer_.glide) +
                             (layer_.cents + layer_.vibrato * vibrato) / 100;
    step_ = hertz_ * std::exp2(semitones / 12) / kSampleRate;
    depth_ = layer_.fm * std::exp(-time / layer_.fmdecay);
  }

  double Next() {
    turns_ += step_;
    const double phase = turns_ - std::floor(turns_);
    switch (layer_.wave) {
      case Wave::kSaw: return Saw(phase, step_);
      case Wave::kSquare:
        return Saw(phase, step_) - Saw(phase < 0.5 ? phase + 0.5 : phase - 0.5, step_);
      case Wave::kNoise: return 2.0 * noise_() / noise_.max() - 1;
      case Wave::kSine: break;
    }
    return std::sin(kTurn * phase + depth_ * std::sin(kTurn * layer_.fmratio * turns_));
  }

 private:
  const Layer& layer_;
  const double hertz_;
  std::mt19937 noise_;
  double turns_ = 0;
  double step_ = 0;
  double depth_ = 0;
};

// A state-variable filter, which stays stable while its cut-off sweeps.
class Filter {
 public:
  explicit Filter(const Layer& layer) : layer_(layer) {}

  void MoveTo(double time) {
    constexpr double kHighest = 0.47 * kSampleRate;
    const double hertz = std::max({layer_.low, layer_.band, layer_.high}) *
                         std::exp2(layer_.open * std::exp(-time / layer_.close));
    rate_ = std::tan(std::numbers::pi * std::min(hertz, kHighest) / kSampleRate);
  }

  double Pass(double sample) {
    if (rate_ == 0) return sample;
    const double loss = 1 / layer_.q + rate_;
    const double high = (sample - loss * band_ - low_) / (1 + rate_ * loss);
    const double band = band_ + rate_ * high;
    const double low = low_ + rate_ * band;
    band_ = band + rate_ * high;
    low_ = low + rate_ * band;
    return layer_.low > 0 ? low : layer_.band > 0 ? band / layer_.q : high;
  }

 private:
  const Layer& layer_;
  double rate_ = 0;
  double band_ = 0;
  double low_ = 0;
};

double Fall(double time_constant) { return std::exp(-1 / (time_constant * kSampleRate)); }

Signal PlayLayer(const Layer& layer, int note, int held, unsigned seed) {
  const bool struck = layer.release == 0;
  const int attack = std::max(1, Samples(layer.attack));
  Signal out(struck ? attack + Samples(kTimesToSilence * layer.decay)
                    : held + Samples(kTimesToSilence * layer.release));
  Oscillator oscillator(layer, note, seed);
  Filter filter(layer);
  const double decay = Fall(layer.decay);
  const double release = struck ? 1 : Fall(layer.release);
  double envelope = 0;
  for (int at = 0; float& sample : out) {
    if (at % kControlSamples == 0) {
      oscillator.MoveTo(static_cast<double>(at) / kSampleRate);
      filter.MoveTo(static_cast<double>(at) / kSampleRate);
    }
    if (!struck && at >= held)
      envelope *= release;
    else if (at < attack)
      envelope += 1.0 / attack;
    else
      envelope = layer.sustain + (envelope - layer.sustain) * decay;
    sample = filter.Pass(oscillator.Next()) * envelope;
    ++at;
  }
  return out;
}

}  // namespace

int NoteNumber(const Row& row, const std::string& name) {
  const size_t step = name.empty() ? name.npos : std::string_view("C D EF G A B").find(name[0]);
  const bool altered = name.size() == 3 && (name[1] == '#' || name[1] == 'b');
  if (step == name.npos || name.size() != 2u + altered || name.back() < '0' || name.back() > '8')
    row.Fail("\"" + name + "\" is no note");
  return 12 * (name.back() - '0' + 1) + step + (!altered ? 0 : name[1] == '#' ? 1 : -1);
}

Instruments::Instruments() {
  for (const Row& row : ReadRows("sound/instruments.txt"))
    layers_[row[0]].push_back(ReadLayer(row));
}

const Signal& Instruments::Play(const Row& row, const std::string& instrument, int note, int held) {
  if (!layers_.contains(instrument)) row.Fail("unknown instrument " + instrument);
  Signal& sound = played_[{instrument, note, held}];
  if (!sound.empty()) return sound;
  for (unsigned seed = 0; const Layer& layer : layers_.at(instrument)) {
    const Signal part = PlayLayer(layer, note, held, ++seed);
    const size_t start = Samples(layer.start);
    sound.resize(std::max(sound.size(), start + part.size()));
    MixInto(sound, part, start, Gain(layer.level));
  }
  return sound;
}

}  // namespace mkdata
