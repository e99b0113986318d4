#include "mkdata/synth/score.h"

#include <algorithm>
#include <map>
#include <numbers>
#include <sstream>

#include "mkdata/synth/instruments.h"

namespace mkdata {
namespace {

constexpr int kStepsPerBeat = 4;
constexpr int kStepsPerBar = 16;
constexpr int kEchoSteps = 3;
constexpr double kTailSeconds = 5;  // in which all has died away

// A drum's strokes, and how hard each is.
const std::map<char, double> kStrokes = {{'X', 0}, {'x', -5}, {'o', -12}};

struct Track {
  std::string instrument;
  double gain;
  double pan;
  double reverb;
  double echo;
};

struct Note {
  int step;
  int steps;
  int number;
  double gain;
};

struct Pattern {
  Row source;
  Track track;
  std::vector<Note> notes = {};
  int steps = 0;
};

struct Entrance {
  const Pattern* pattern;
  int step;
};

std::vector<std::string> Pieces(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
  return pieces;
}

void AddStrokes(Pattern& pattern, const Row& row, const std::string& strokes) {
  for (const char stroke : strokes) {
    if (kStrokes.contains(stroke))
      pattern.notes.push_back({pattern.steps, 1, kMiddleC, Gain(kStrokes.at(stroke))});
    else if (stroke != '.')
      row.Fail("\"" + strokes + "\" is neither strokes nor notes");
    ++pattern.steps;
  }
}

// "F3+Ab3+C4:6", or "-:2" for a rest.
void AddChord(Pattern& pattern, const Row& row, const std::string& word) {
  const Row parts = {row.file, row.line, Pieces(word, ':')};
  const int steps = parts.Int(1, 1, 4 * kStepsPerBar);
  if (parts[0] != "-") {
    for (const std::string& name : Pieces(parts[0], '+'))
      pattern.notes.push_back({pattern.steps, steps, NoteNumber(row, name), 1});
  }
  pattern.steps += steps;
}

class Score {
 public:
  explicit Score(const std::string& source) {
    for (const Row& row : ReadRows(source)) Read(row);
    if (steps_ == 0) throw Error(source + ": nothing is played");
  }

  Stereo Play() const {
    const int length = Samples(steps_ * step_seconds_);
    const Signal silence(length + Samples(kTailSeconds));
    Desk desk = {{silence, silence}, silence, silence};
    Instruments instruments;
    for (const Entrance& entrance : entrances_) PlayPattern(desk, instruments, entrance);
    AddEcho(desk.mix, desk.echo, Samples(kEchoSteps * step_seconds_));
    AddReverb(desk.mix, desk.reverb);
    for (Signal& side : desk.mix) End(side, length);
    Master(desk.mix, loudness_);
    return desk.mix;
  }

 private:
  struct Desk {
    Stereo mix;
    Signal reverb;
    Signal echo;
  };

  void Read(const Row& row) {
    if (row[0] == "tempo")
      step_seconds_ = 60.0 / (row.Int(1, 40, 240) * kStepsPerBeat);
    else if (row[0] == "swing")
      swing_ = row.Int(1, 0, 50) / 100.0;
    else if (row[0] == "loudness")
      loudness_ = row.Int(1, -40, -6);
    else if (row[0] == "loop")
      loops_ = true;
    else if (row[0] == "track")
      ReadTrack(row);
    else if (row[0] == "play")
      ReadSection(row);
    else
      ReadBars(row);
  }

  void ReadTrack(const Row& row) {
    row.ExpectSize(6);
    tracks_[row[1]] = {row[1], Gain(row.Real(2)), row.Int(3, -100, 100) / 100.0,
                       row.Int(4, 0, 100) / 100.0, row.Int(5, 0, 100) / 100.0};
  }

  void ReadBars(const Row& row) {
    const auto track = tracks_.find(row[0].substr(0, row[0].find('.')));
    if (track == tracks_.end()) row.Fail(row[0] + " belongs to no track");
    Pattern& pattern = patterns_.try_emplace(row[0], Pattern{row, track->second}).first->second;
    for (size_t field = 1; field <= row.size(); ++field) {
      if (field == row.size() || row[field] == "|") {
        if (pattern.steps == 0 || pattern.steps % kStepsPerBar != 0)
          row.Fail("a bar must have 16 steps");
      } else if (row[field].find(':') == std::string::npos) {
        AddStrokes(pattern, row, row[field]);
      } else {
        AddChord(pattern, row, row[field]);
      }
    }
  }

  void ReadSection(const Row& row) {
    const int steps = row.Int(1, 1, 64) * kStepsPerBar;
    for (size_t field = 2; field < row.size(); ++field) {
      if (!patterns_.contains(row[field])) row.Fail("unknown pattern " + row[field]);
      const Pattern& pattern = patterns_.at(row[field]);
      if (steps % pattern.steps != 0) row.Fail(row[field] + " does not fit these bars");
      for (int step = 0; step < steps; step += pattern.steps)
        entrances_.push_back({&pattern, steps_ + step});
    }
    steps_ += steps;
  }

  void PlayPattern(Desk& desk, Instruments& instruments, const Entrance& entrance) const {
    constexpr double kHeldShare = 0.9;
    const auto& [source, track, notes, steps] = *entrance.pattern;
    const double angle = (track.pan + 1) * std::numbers::pi / 4;
    for (const Note& note : notes) {
      const int step = entrance.step + note.step;
      const int start = Samples((step + step % 2 * swing_) * step_seconds_);
      const int held = Samples(kHeldShare * note.steps * step_seconds_);
      const Signal& sound = instruments.Play(source, track.instrument, note.number, held);
      const double gain = track.gain * note.gain;
      MixInto(desk.mix[0], sound, start, gain * std::cos(angle));
      MixInto(desk.mix[1], sound, start, gain * std::sin(angle));
      MixInto(desk.reverb, sound, start, gain * track.reverb);
      MixInto(desk.echo, sound, start, gain * track.echo);
    }
  }

  void End(Signal& side, int length) const {
    RemoveRumble(side);
    const Signal tail(side.begin() + length, side.end());
    side.resize(length);
    loops_ ? MixInto(side, tail, 0, 1) : FadeOut(side, kStepsPerBeat * step_seconds_);
  }

  double step_seconds_ = 0.125;
  double swing_ = 0;
  double loudness_ = -18;
  bool loops_ = false;
  std::map<std::string, Track> tracks_;
  std::map<std::string, Pattern> patterns_;
  std::vector<Entrance> entrances_;
  int steps_ = 0;
};

}  // namespace

Stereo PlayScore(const std::string& source) { return Score(source).Play(); }

}  // namespace mkdata
