// Sample banks: .bnk files that the caller has loaded whole, played in place.
#pragma once

#include "sound/sound.h"

// What SNDbankadd answers on success.
constexpr int kBankAddedEmpty = 7;
constexpr int kBankAdded = 8;

constexpr int kAllBanks = -1;

// `bank` receives the handle, or the error. The image is rearranged, and must stay until the bank
// is removed; a damaged one gets kSoundFailed and is left as it was.
int SNDbankadd(int* bank, std::span<uint8_t> image);

// Starts every region of the entry that the options' key and velocity select, notes `bank` and
// `sample` in the options, and answers one sound handle for all of them.
int SNDBANK_play(int bank, int sample, SNDPLAYOPTS* options);

// Stops the bank's sounds. The image is then the caller's again.
int SNDBANK_remove(int bank);
