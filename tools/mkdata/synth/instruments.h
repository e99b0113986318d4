// The synthesiser. data/sound/instruments.txt describes its instruments and their settings.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "mkdata/source.h"
#include "mkdata/synth/signal.h"

namespace mkdata {

enum class Wave { kSine, kSaw, kSquare, kNoise };

// One oscillator with its filter and its envelope. Times are in seconds.
struct Layer {
  Wave wave = Wave::kSine;
  double level = 0;
  double start = 0;

  double hz = 0;
  double ratio = 1;
  double cents = 0;
  double bend = 0;
  double glide = 0.05;
  double vibrato = 0;

  double fm = 0;
  double fmratio = 1;
  double fmdecay = 1;

  double low = 0;
  double band = 0;
  double high = 0;
  double q = 0.7;
  double open = 0;
  double close = 0.1;

  double attack = 0.001;
  double decay = 1;
  double sustain = 0;
  double release = 0;
};

// A note's number from its name, such as "C4" (60), "F#2" or "Bb3".
int NoteNumber(const Row& row, const std::string& name);

inline constexpr int kMiddleC = 60;

class Instruments {
 public:
  Instruments();

  // The note held for so many samples, and its dying away. Fails `row` for an unknown instrument.
  const Signal& Play(const Row& row, const std::string& instrument, int note, int held);

 private:
  std::map<std::string, std::vector<Layer>> layers_;
  std::map<std::tuple<std::string, int, int>, Signal> played_;
};

}  // namespace mkdata
