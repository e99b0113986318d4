// What comes out of the speakers and goes into the microphone, for tests. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct SoundFrame {
  int16_t left;
  int16_t right;

  bool operator==(const SoundFrame&) const = default;
};

// Keeps everything that is played from now on, and forgets what was before.
void ListenToSound();
// What was played since the last call, at the output's own rate. Without a device nothing is lost
// or repeated, however late the mixer runs: the play cursor waits for it.
std::vector<SoundFrame> TakeHeardSound();

// Whether DirectSoundCreate was ever called, and whether a buffer is playing now.
bool SoundDeviceWasOpened();
bool SoundIsPlaying();

// Without a device, capture records these bytes and then silence.
void SpeakIntoMicrophone(std::span<const uint8_t> bytes);

}  // namespace platform
