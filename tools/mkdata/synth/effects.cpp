#include "mkdata/synth/effects.h"

#include "mkdata/source.h"
#include "mkdata/synth/instruments.h"

namespace mkdata {
namespace {

constexpr int kLastIndex = 255;
constexpr int kLongestMs = 5000;

// INDEX PEAK LENGTH once|loop, then INSTRUMENT NOTE START for each note; NOTE:MS holds it.
BankSample Effect(Instruments& instruments, const Row& row) {
  if (row[3] != "once" && row[3] != "loop") row.Fail("expected once or loop, not " + row[3]);
  const int milliseconds = row.Int(2, 1, kLongestMs);
  BankSample effect = {Signal(Samples(milliseconds / 1000.0)), row[3] == "loop"};

  Signal notes(effect.signal.size());
  for (size_t field = 4; field < row.size(); field += 3) {
    // NOTE, or NOTE:MS for a note that is held.
    const std::string& name = row[field + 1];
    const size_t colon = name.find(':');
    const int held =
        colon == std::string::npos
            ? 0
            : Samples(Row{row.file, row.line, {name.substr(colon + 1)}}.Int(0, 1, kLongestMs) /
                      1000.0);
    const Signal& note =
        instruments.Play(row, row[field], NoteNumber(row, name.substr(0, colon)), held);
    const size_t start = Samples(row.Int(field + 2, 0, milliseconds) / 1000.0);
    notes.resize(std::max(notes.size(), start + note.size()));
    MixInto(notes, note, start, 1);
  }
  RemoveRumble(notes);
  if (!effect.loops) {
    notes.resize(effect.signal.size());
    FadeOut(notes, milliseconds / 4000.0);
  }
  MixInto(effect.signal, notes, 0, 1);

  const float peak = Peak(effect.signal);
  if (peak == 0) row.Fail("this effect is silent");
  Scale(effect.signal, Gain(row.Int(1, -60, 0)) / peak);
  return effect;
}

}  // namespace

std::map<int, BankSample> PlayEffects(const std::string& source) {
  Instruments instruments;
  std::map<int, BankSample> effects;
  for (const Row& row : ReadRows(source)) {
    if (!effects.emplace(row.Int(0, 0, kLastIndex), Effect(instruments, row)).second)
      row.Fail("this index is taken");
  }
  return effects;
}

}  // namespace mkdata
