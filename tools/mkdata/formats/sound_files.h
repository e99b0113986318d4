// The sound library's files: sample banks and streams.
#pragma once

#include <map>

#include "mkdata/bytes.h"
#include "mkdata/synth/signal.h"

namespace mkdata {

struct BankSample {
  Signal signal;
  bool loops = false;
  bool delta = false;  // coded in four bits a sample, as speech is
};

// A .bnk of 16-bit samples, by their indexes.
Bytes BankFile(const std::map<int, BankSample>& samples);

// Each data chunk of a stream but the last has this many samples, about a fifth of a second.
inline constexpr int kChunkSamples = 4480;

// The chunks of a stream in the adaptive-delta codec: a header, a count, the data and an end.
std::vector<Bytes> StreamChunks(const Stereo& sound);

// The same as an .asf.
Bytes StreamFile(const Stereo& sound);

}  // namespace mkdata
