// The mixer pulls each voice through its chain (source, resampler, high-pass, low-pass), spreads
// it over the speakers and the reverb, and rounds the sums to 16 bits. Voices go by their index.
#pragma once

#include "sound/mixer/source.h"

namespace sound {

constexpr int kMostSpeakers = 4;

// By the library's options. False when memory is short.
bool OpenMixer();
void CloseMixer();

// Where a speaker's samples go.
struct Destination {
  int16_t* first;
  int stride;
};

// Makes the next `count` samples for each speaker, and runs the voice service when it falls due.
void Mix(std::span<const Destination> speakers, int count);

void StartChain(int voice, Owned<Source> source);
// Fades the voice out over the first samples of the next block, and frees its units.
void ReleaseChain(int voice);

// Levels are 0-127. A chain starts at its first gains, and ramps to later ones.
void SetGains(int voice, int volume, uint16_t angle, int reverb_send);
void SetStep(int voice, uint32_t step);
void SetLowPass(int voice, int hertz);
void SetHighPass(int voice, int hertz);

// False when the file is damaged or memory is short; the old reverb then stays.
bool SetReverb(int mode, std::span<const uint8_t> file);

}  // namespace sound
