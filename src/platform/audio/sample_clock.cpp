#include "platform/audio/sample_clock.h"

#include <SDL.h>

#include <algorithm>

#include "platform/process.h"

namespace platform {
namespace {

// The mixer stays only 20 ms ahead of the cursor, so the cursor must move in smaller steps.
constexpr int kTransferFrames = 128;

}  // namespace

SampleClock::SampleClock(Direction direction, const WAVEFORMATEX& format, Transfer transfer,
                         void* user)
    : format_(format) {
  if (HeadlessRequested()) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  const SDL_AudioSpec wanted = {
      .freq = format.rate,
      .format = static_cast<SDL_AudioFormat>(format.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS),
      .channels = static_cast<Uint8>(format.channels),
      .samples = kTransferFrames,
      .callback = transfer,
      .userdata = user,
  };
  device_ = SDL_OpenAudioDevice(nullptr, direction == kInput, &wanted, nullptr, 0);
  if (device_) {
    SDL_PauseAudioDevice(device_, 0);
  } else {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

SampleClock::~SampleClock() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SampleClock::TakeDue(size_t limit) {
  if (device_) return 0;
  // Frames fall due on the clock's whole milliseconds, counted from its zero rather than from the
  // ring's start, so that a clock that a test steps on that grid hears the same frames in each
  // step.
  const auto due_by = [&](Nanoseconds time) { return time / kMillisecond * format_.rate / 1000; };
  const int64_t elapsed = due_by(Now()) - due_by(start_);
  frames_taken_ = std::max(frames_taken_, elapsed - format_.rate);
  const int64_t frames = std::min<int64_t>(elapsed - frames_taken_, limit / format_.frame_size());
  frames_taken_ += frames;
  return frames * format_.frame_size();
}

}  // namespace platform
