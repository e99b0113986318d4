#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/audio/sample_clock.h"
#include "platform/direct_sound.h"
#include "platform/kernel/object.h"
#include "platform/process.h"
#include "platform/speakers.h"

namespace platform {
namespace {

// The host gives the mixer no priority, and may take several transfers in one gulp. So the cursor
// is reported this far ahead of what the host has taken: a writer that is late by less still learns
// of it, and lengthens its lead, but nobody hears a gap.
constexpr size_t kCushionMs = 40;

std::atomic<SoundDriver> test_driver = nullptr;
std::atomic<bool> device_was_opened = false;
std::atomic<int> rings_playing = 0;

struct Listener {
  std::mutex mutex;
  bool listening = false;
  std::vector<SoundFrame> heard;
};

void Overhear(std::span<const BYTE> bytes, const WAVEFORMATEX& format) {
  auto& listener = Immortal<Listener>();
  const std::scoped_lock lock(listener.mutex);
  if (!listener.listening) return;
  for (size_t at = 0; at < bytes.size(); at += format.frame_size()) {
    int16_t samples[2];
    std::memcpy(samples, &bytes[at], format.frame_size());
    listener.heard.push_back({samples[0], samples[format.channels - 1]});
  }
}

// The primary buffer is one without samples.
class Ring final : public IDirectSoundBuffer {
 public:
  explicit Ring(const DSBUFFERDESC& wanted)
      : format_(wanted.format), staging_(wanted.size), samples_(wanted.size) {}
  ~Ring() override { Stop(); }

  DWORD GetStatus() override { return clock_ ? DSBSTATUS_PLAYING : 0; }

  size_t GetCurrentPosition() override {
    const std::scoped_lock lock(mutex_);
    if (!clock_) return cursor_;
    if (clock_->has_device()) return (cursor_ + Cushion()) % samples_.size();
    // With nobody to hear a gap, the cursor can wait for a late writer.
    Advance(nullptr, clock_->TakeDue(Unplayed()));
    return cursor_;
  }

  // The writer gets a copy, so that the host's audio thread never waits for the mixing.
  std::span<BYTE> Lock(size_t position, size_t size) override {
    if (position > staging_.size() || size > staging_.size() - position) return {};
    return std::span(staging_).subspan(position, size);
  }

  void Unlock(std::span<BYTE> region) override {
    if (region.empty()) return;
    const std::scoped_lock lock(mutex_);
    const size_t position = region.data() - staging_.data();
    std::ranges::copy(region, samples_.begin() + position);
    written_to_ = (position + region.size()) % samples_.size();
  }

  bool Play(bool looping) override {
    if (!looping || samples_.empty()) return false;
    if (clock_) return true;
    clock_.emplace(SampleClock::kOutput, format_, FeedHost, this);
    ++rings_playing;
    return true;
  }

  void Stop() override {
    if (clock_) --rings_playing;
    clock_.reset();
  }

 private:
  static void FeedHost(void* user, BYTE* bytes, int size) {
    Ring& ring = *static_cast<Ring*>(user);
    const std::scoped_lock lock(ring.mutex_);
    ring.Advance(bytes, size);
  }

  size_t Cushion() const { return format_.rate * kCushionMs / 1000 * format_.frame_size(); }
  size_t Unplayed() const { return (written_to_ + samples_.size() - cursor_) % samples_.size(); }

  // What was played is wiped, so that an underrun is a gap and not a stutter.
  void Advance(BYTE* host, size_t size) {
    while (size > 0) {
      const auto run =
          std::span(samples_).subspan(cursor_, std::min(size, samples_.size() - cursor_));
      if (host) host = std::ranges::copy(run, host).out;
      Overhear(run, format_);
      std::ranges::fill(run, 0);
      cursor_ = (cursor_ + run.size()) % samples_.size();
      size -= run.size();
    }
  }

  const WAVEFORMATEX format_;
  std::vector<BYTE> staging_;
  std::optional<SampleClock> clock_;

  std::mutex mutex_;  // of the rest
  std::vector<BYTE> samples_;
  size_t cursor_ = 0;
  size_t written_to_ = 0;
};

class Device final : public IDirectSound {
 public:
  DirectSoundResult SetCooperativeLevel(HWND) override { return DS_OK; }

  DSCAPS GetCaps() override { return {.flags = HeadlessRequested() ? DSCAPS_EMULDRIVER : 0}; }

  std::unique_ptr<IDirectSoundBuffer> CreateSoundBuffer(const DSBUFFERDESC& wanted) override {
    const WAVEFORMATEX& format = wanted.format;
    const bool playable = format.bits == 16 && format.rate > 0 && format.channels >= 1 &&
                          format.channels <= 2 && wanted.size % format.frame_size() == 0;
    if (wanted.flags & (DSBCAPS_LOCHARDWARE | DSBCAPS_CTRL3D)) return nullptr;
    if (!playable && !(wanted.flags & DSBCAPS_PRIMARYBUFFER)) return nullptr;
    return std::make_unique<Ring>(wanted);
  }

  std::unique_ptr<IDirectSoundBuffer> DuplicateSoundBuffer(IDirectSoundBuffer&) override {
    return nullptr;
  }
};

}  // namespace

void SetSoundDriver(SoundDriver create) { test_driver = create; }

void ListenToSound() {
  auto& listener = Immortal<Listener>();
  const std::scoped_lock lock(listener.mutex);
  listener.listening = true;
  listener.heard.clear();
}

std::vector<SoundFrame> TakeHeardSound() {
  auto& listener = Immortal<Listener>();
  const std::scoped_lock lock(listener.mutex);
  return std::exchange(listener.heard, {});
}

bool SoundDeviceWasOpened() { return device_was_opened; }

bool SoundIsPlaying() { return rings_playing > 0; }

}  // namespace platform

DirectSoundResult DirectSoundCreate(std::unique_ptr<IDirectSound>* device) {
  platform::device_was_opened = true;
  if (const platform::SoundDriver create = platform::test_driver) return create(device);
  *device = std::make_unique<platform::Device>();
  return DS_OK;
}
