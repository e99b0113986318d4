// Sample banks: added as the game adds them, each entry played, and the voices mixed.

#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/sound_start.h"
#include "sound/bank.h"

namespace {

constexpr int kEntriesPlayed = 16;
constexpr int kSamplesMixed = 4096;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_StartSound();
  // The bank rearranges its image in place, and keeps it until it is removed.
  std::vector<uint8_t> image(input.begin(), input.end());
  int bank = 0;
  const int added = SNDbankadd(&bank, image);
  if (added != kBankAdded && added != kBankAddedEmpty) return;
  for (int entry = 0; entry < kEntriesPlayed; ++entry) {
    SNDPLAYOPTS options;
    SND_initplayopts(&options);
    SNDBANK_play(bank, entry, &options);
  }
  FUZZ_Mix(kSamplesMixed);
  SNDBANK_remove(bank);
  FUZZ_Mix(256);
}
