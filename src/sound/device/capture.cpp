#include "sound/capture.h"

#include <algorithm>

#include "platform/direct_sound.h"
#include "sound/sound.h"

namespace {

constexpr int kHeldMilliseconds = 300;
constexpr int kFewestBlocks = 3;

struct Capture {
  std::unique_ptr<IDirectSoundCaptureBuffer> buffer;
  size_t block_size = 0;
  size_t size = 0;
  uint64_t captured = 0;
  uint64_t read = 0;
} capture;

}  // namespace

int SNDCAPTURE_open(int block_samples, int bits, int rate) {
  if (capture.buffer) return kSoundDeviceBusy;
  if (block_samples <= 0) return kSoundFailed;
  const WAVEFORMATEX format = {1, rate, bits};
  const int blocks = std::max(rate * kHeldMilliseconds / 1000 / block_samples + 1, kFewestBlocks);
  const size_t block_size = block_samples * format.frame_size();
  const size_t size = blocks * block_size;
  capture = {DirectSoundCaptureCreate({0, size, format}), block_size, size};
  if (!capture.buffer) return kSoundFailed;
  capture.buffer->Start();
  return 0;
}

int SNDCAPTURE_read(std::span<uint8_t> block) {
  if (!capture.buffer || block.size() < capture.block_size) return kSoundFailed;
  const size_t last_position = capture.captured % capture.size;
  capture.captured +=
      (capture.buffer->GetCurrentPosition() + capture.size - last_position) % capture.size;
  if (capture.captured - capture.read < capture.block_size) return kSoundFailed;
  capture.buffer->Read(capture.read % capture.size, block.first(capture.block_size));
  capture.read += capture.block_size;
  return 0;
}

void SNDCAPTURE_close() { capture = {}; }
