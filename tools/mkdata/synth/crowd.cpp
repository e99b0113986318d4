#include "mkdata/synth/crowd.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "mkdata/source.h"
#include "mkdata/synth/voice.h"

namespace mkdata {
namespace {

constexpr int kLastIndex = 255;
constexpr double kLongest = 12;  // seconds

// Men and women of the stands, as the synthesiser's variants have them.
constexpr const char* kVoices[] = {"en-us+m1", "en-us+m2", "en-us+m3", "en-us+m4",
                                   "en-us+m5", "en-us+m6", "en-us+m7", "en-us+f1",
                                   "en-us+f2", "en-us+f4", "en+m3",    "en+m5"};

// The same in every build.
class Chance {
 public:
  explicit Chance(int seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return state_ >> 8;
  }
  double Real(double lowest, double highest) {
    return lowest + (highest - lowest) * (Next() % 100000) / 100000.0;
  }
  template <typename List>
  const auto& Pick(const List& list) {
    return list[Next() % std::size(list)];
  }

 private:
  uint32_t state_;
};

enum class Kind { kMurmur, kShout, kChant };

// INDEX loop|once SECONDS PEOPLE murmur|shout|chant DB [every=SECONDS] | a line; another; ...
struct Line {
  int index;
  bool loops;
  double seconds;
  int people;
  Kind kind;
  double decibels;
  double every = 0;  // of a chant
  std::vector<std::string> sayings;
};

Line ReadLine(const Row& row) {
  row.ExpectSize(2);
  std::istringstream head(row[0]);
  std::vector<std::string> words;
  for (std::string word; head >> word;) words.push_back(word);
  if (words.size() < 6) row.Fail("INDEX loop|once SECONDS PEOPLE KIND DB | sayings");
  const Row fields{row.file, row.line, words};
  Line line = {fields.Int(0, 0, kLastIndex), words[1] == "loop", fields.Real(2),
               fields.Int(3, 1, 200)};
  if (words[1] != "loop" && words[1] != "once") row.Fail("loop or once");
  if (line.seconds <= 0 || line.seconds > kLongest) row.Fail("0 to 12 seconds");
  const std::string& kind = words[4];
  line.kind = kind == "murmur" ? Kind::kMurmur : kind == "shout" ? Kind::kShout : Kind::kChant;
  if (kind != "murmur" && kind != "shout" && kind != "chant") row.Fail("murmur, shout or chant");
  line.decibels = fields.Real(5);
  for (size_t i = 6; i < words.size(); ++i)
    if (words[i].starts_with("every=")) line.every = std::stod(words[i].substr(6));
  if (line.kind == Kind::kChant && line.every <= 0) row.Fail("a chant needs every=SECONDS");
  std::istringstream sayings(row[1]);
  for (std::string saying; std::getline(sayings, saying, ';');) {
    const size_t first = saying.find_first_not_of(' ');
    if (first != std::string::npos) line.sayings.push_back(saying.substr(first));
  }
  if (line.sayings.empty()) row.Fail("nothing to say");
  return line;
}

float Share(double hertz) { return 1 - std::exp(-2 * std::numbers::pi * hertz / kSampleRate); }

// Far voices lose their top, as they do across an arena.
void Distance(Signal& signal, double hertz) {
  float low = 0;
  for (float& sample : signal) sample = low += (sample - low) * Share(hertz);
}

// The roar under every crowd: a dull, slowly moving noise. It comes round to its start, as a loop
// must.
Signal Rumble(size_t length, Chance& chance, double decibels) {
  Signal rumble(2 * length);
  float low = 0, lower = 0, sway = 0;
  for (size_t i = 0; i < length; ++i) {
    const float noise = static_cast<float>(chance.Real(-1, 1));
    low += (noise - low) * Share(900);
    lower += (low - lower) * Share(350);
    if (i % 2205 == 0) sway = static_cast<float>(chance.Real(0.7, 1.0));
    rumble[i] = lower * sway;
  }
  RemoveRumble(rumble);
  for (size_t i = 0; i < length; ++i) {
    const float share = static_cast<float>(i) / length;
    rumble[i] = rumble[i] * share + rumble[i + length] * (1 - share);
  }
  rumble.resize(length);
  const float peak = Peak(rumble);
  if (peak > 0) Scale(rumble, Gain(decibels) / peak);
  return rumble;
}

// A crowd's clap on each beat of a chant.
Signal Clap(Chance& chance) {
  Signal clap(Samples(0.05));
  for (size_t i = 0; i < clap.size(); ++i)
    clap[i] = static_cast<float>(chance.Real(-1, 1) * std::exp(-double(i) / Samples(0.008)));
  return clap;
}

BankSample Play(const Line& line, const Row& row) {
  Chance chance(line.index);
  const bool loops = line.loops;
  Signal mix(Samples(line.seconds));
  for (int person = 0; person < line.people; ++person) {
    const Row settings{
        row.file,
        row.line,
        {"crowd", chance.Pick(kVoices), std::to_string(int(chance.Real(140, 210))),
         std::to_string(int(chance.Real(25, 75))), std::to_string(int(chance.Real(30, 90)))}};
    const Voice voice(settings);
    const std::string& saying = chance.Pick(line.sayings);
    const Delivery delivery = line.kind == Kind::kMurmur ? Delivery::kPlain : Delivery::kCall;
    Signal said = voice.Say(row, saying, delivery, person);
    Distance(said, chance.Real(1500, 5000));
    const float gain = Gain(chance.Real(-14, 0));
    if (line.kind == Kind::kChant) {
      // Everybody together, a little early or late, time after time.
      for (double beat = 0; beat + 0.1 < line.seconds; beat += line.every)
        MixInto(mix, said, Samples(beat + chance.Real(0, 0.06)), gain);
      continue;
    }
    // A loop has voices all along it; a shout starts together and lingers.
    const double start = loops ? chance.Real(0, line.seconds) : chance.Real(0, 0.25);
    if (!loops)
      said.resize(std::min(said.size(), mix.size() - std::min(mix.size(), size_t(Samples(start)))));
    MixInto(mix, said, Samples(start), gain);
  }
  if (line.kind == Kind::kChant) {
    const Signal clap = Clap(chance);
    for (double beat = 0; beat + 0.05 < line.seconds; beat += line.every / 2)
      for (int hands = 0; hands < 12; ++hands)
        MixInto(mix, clap, Samples(beat + chance.Real(0.3, 0.36)), Gain(chance.Real(-16, -8)));
  }
  RemoveRumble(mix);
  const float voices = Peak(mix);
  if (voices == 0) row.Fail("this crowd is silent");
  Scale(mix, 1 / voices);
  MixInto(mix, Rumble(mix.size(), chance, line.kind == Kind::kMurmur ? -8 : -14), 0, 1);

  // The hall: its echo is part of every sound in it. A loop's echo comes from its own end.
  const int copies = loops ? 3 : 1;
  Signal played;
  for (int copy = 0; copy < copies; ++copy) played.insert(played.end(), mix.begin(), mix.end());
  Stereo hall = {played, played};
  AddReverb(hall, played);
  const size_t from = loops ? mix.size() : 0;
  for (size_t i = 0; i < mix.size(); ++i) mix[i] = (hall[0][from + i] + hall[1][from + i]) / 2;
  if (!loops) FadeOut(mix, std::min(0.4, line.seconds / 3));
  Scale(mix, Gain(line.decibels) / Peak(mix));
  return {mix, loops, false};
}

}  // namespace

std::map<int, BankSample> PlayCrowd(const std::string& source) {
  std::map<int, BankSample> samples;
  for (const Row& row : ReadRows(source, Split::kBars)) {
    const Line line = ReadLine(row);
    if (!samples.emplace(line.index, Play(line, row)).second) row.Fail("this index is taken");
  }
  return samples;
}

}  // namespace mkdata
