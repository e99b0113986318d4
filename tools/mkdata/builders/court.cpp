// The match's sound banks: the court's effects with the crowd's loops, the crowd's shouts and
// voices, and the reverbs of the arena and the street.

#include "mkdata/formats/sound_files.h"
#include "mkdata/output.h"
#include "mkdata/source.h"
#include "mkdata/synth/crowd.h"
#include "mkdata/synth/effects.h"

namespace mkdata {
namespace {

using BankSamples = std::map<int, BankSample>;

BankSamples Join(BankSamples first, const BankSamples& second) {
  first.insert(second.begin(), second.end());
  return first;
}

// Those of the indexes given.
BankSamples Only(const BankSamples& samples, std::initializer_list<int> indexes) {
  BankSamples chosen;
  for (const int index : indexes) chosen.emplace(index, samples.at(index));
  return chosen;
}

// NAME DECAY, then STAGE MS FEEDBACK DAMPING for each unit, stage by stage.
Bytes ReverbFile(const Row& row) {
  if (row.size() < 2 || (row.size() - 2) % 4 != 0) row.Fail("NAME DECAY, then units of four");
  Bytes head = {0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(row.Int(1, 0, 255))};
  Bytes units;
  int last_stage = 0;
  for (size_t field = 2; field < row.size(); field += 4) {
    const int stage = row.Int(field, 0, 2);
    if (stage < last_stage) row.Fail("the stages come in order");
    last_stage = stage;
    ++head[4 + stage];
    const int milliseconds = row.Int(field + 1, 1, 2000);
    units.push_back(milliseconds >> 8);
    units.push_back(milliseconds & 0xFF);
    units.push_back(row.Int(field + 2, -127, 127));
    units.push_back(row.Int(field + 3, 0, 127));
  }
  Append(head, units);
  return head;
}

}  // namespace

void BuildCourtSounds() {
  const BankSamples effects = PlayEffects("sound/court.txt");
  const BankSamples arena = PlayCrowd("sound/crowd.txt");
  const BankSamples street = PlayCrowd("sound/crowd_street.txt");
  const auto loops = {31, 32, 33, 34, 35, 39};
  const Bytes arena_bank = BankFile(Join(effects, Only(arena, loops)));
  const Bytes street_bank = BankFile(Join(effects, Only(street, loops)));
  WriteData("sound", "ctfx10c.bnk", arena_bank);
  WriteData("sound", "threept2.bnk", arena_bank);
  WriteData("sound", "urbctpc.bnk", street_bank);
  WriteData("sound", "nurbctpc.bnk", street_bank);
  WriteData("sound", "crdev01.bnk", BankFile(Only(arena, {28, 29, 30})));
  for (const Row& row : ReadRows("sound/reverbs.txt"))
    WriteData("sound", row[0] + ".fx", ReverbFile(row));
}

void BuildCrowdVoices() {
  const Bytes voices = BankFile(PlayCrowd("sound/crowd_voices.txt"));
  for (const char* name : {"voxfx014.bnk", "urbfx01.bnk", "nurbfx01.bnk"})
    WriteData("sound", name, voices);
}

}  // namespace mkdata
