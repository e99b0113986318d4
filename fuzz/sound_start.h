// The sound library on the headless device, as the sound targets share it: started once, with the
// mixing thread stopped so that each input is mixed on the fuzzer's own thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/device/output.h"
#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "sound/sound.h"

inline void FUZZ_StartSound() {
  static const bool started = [] {
    static std::vector<uint8_t> arena(1 << 20);
    const bool ok = SND_init(arena.data(), arena.size()) == 0;
    sound::StopMixingThread();
    return ok;
  }();
  if (!started) __builtin_trap();
}

// Mixes so many samples of every voice to two speakers.
inline void FUZZ_Mix(int count) {
  static std::vector<int16_t> left, right;
  left.assign(count, 0);
  right.assign(count, 0);
  const sound::Lock lock;
  sound::Mix(std::array<sound::Destination, 2>{{{left.data(), 1}, {right.data(), 1}}}, count);
}
