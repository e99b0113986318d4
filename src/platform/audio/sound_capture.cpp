#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/sample_clock.h"
#include "platform/direct_sound.h"
#include "platform/kernel/object.h"
#include "platform/speakers.h"

namespace platform {
namespace {

struct Microphone {
  std::mutex mutex;
  std::deque<BYTE> spoken;
};

std::vector<BYTE> TakeSpoken(size_t size, BYTE silence) {
  auto& microphone = Immortal<Microphone>();
  const std::scoped_lock lock(microphone.mutex);
  const auto end = microphone.spoken.begin() + std::min(size, microphone.spoken.size());
  std::vector<BYTE> bytes(microphone.spoken.begin(), end);
  microphone.spoken.erase(microphone.spoken.begin(), end);
  bytes.resize(size, silence);
  return bytes;
}

class CaptureRing final : public IDirectSoundCaptureBuffer {
 public:
  explicit CaptureRing(const DSBUFFERDESC& wanted)
      : format_(wanted.format), samples_(wanted.size) {}

  void Start() override { clock_.emplace(SampleClock::kInput, format_, ReceiveFromHost, this); }

  size_t GetCurrentPosition() override {
    const std::scoped_lock lock(mutex_);
    // Half a lap at a time, or the reader could not tell how far the cursor has come.
    const size_t due = clock_ ? clock_->TakeDue(samples_.size() / 2) : 0;
    Record(TakeSpoken(due, format_.bits == 8 ? 0x80 : 0));
    return cursor_;
  }

  void Read(size_t position, std::span<BYTE> destination) override {
    const std::scoped_lock lock(mutex_);
    std::ranges::copy(std::span(samples_).subspan(position, destination.size()),
                      destination.begin());
  }

 private:
  static void ReceiveFromHost(void* user, BYTE* bytes, int size) {
    CaptureRing& ring = *static_cast<CaptureRing*>(user);
    const std::scoped_lock lock(ring.mutex_);
    ring.Record({bytes, bytes + size});
  }

  void Record(std::span<const BYTE> bytes) {
    for (const BYTE byte : bytes) {
      samples_[cursor_] = byte;
      cursor_ = (cursor_ + 1) % samples_.size();
    }
  }

  const WAVEFORMATEX format_;
  std::mutex mutex_;  // of the samples and the cursor
  std::vector<BYTE> samples_;
  size_t cursor_ = 0;
  std::optional<SampleClock> clock_;  // last, so that it stops first
};

}  // namespace

void SpeakIntoMicrophone(std::span<const uint8_t> bytes) {
  auto& microphone = Immortal<Microphone>();
  const std::scoped_lock lock(microphone.mutex);
  microphone.spoken.insert(microphone.spoken.end(), bytes.begin(), bytes.end());
}

}  // namespace platform

std::unique_ptr<IDirectSoundCaptureBuffer> DirectSoundCaptureCreate(const DSBUFFERDESC& wanted) {
  const WAVEFORMATEX& format = wanted.format;
  if (format.channels != 1 || (format.bits != 8 && format.bits != 16)) return nullptr;
  if (format.rate <= 0 || wanted.size == 0) return nullptr;
  return std::make_unique<platform::CaptureRing>(wanted);
}
