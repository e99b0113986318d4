// The library on a sound card of the test's own, which has hardware voices and whose cursor moves
// only when the test listens.
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <list>
#include <map>

#include "platform/direct_sound.h"
#include "sound/bank.h"
#include "sound/device/output.h"
#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "support/runtime.h"
#include "support/sound_files.h"

using namespace sound;
using testing::Each;
using testing::ElementsAre;

using Samples = std::vector<int>;

struct Card {
  struct Buffer;

  DirectSoundResult result = DS_OK;
  DWORD hardware_buffers = 0;
  bool refuses_hardware = false;
  bool refuses_locks = false;
  std::map<SoundProperty, float> properties = {{SoundProperty::kVoiceManagerMode, 1}};
  std::vector<Buffer*> buffers;  // oldest first
};
inline Card card;

struct Card::Buffer final : IDirectSoundBuffer, IDirectSound3DBuffer, IKsPropertySet {
  explicit Buffer(const DSBUFFERDESC& wanted) : wanted(wanted), bytes(wanted.size) {
    card.buffers.push_back(this);
  }
  ~Buffer() override { std::erase(card.buffers, this); }

  DWORD GetStatus() override { return status; }
  size_t GetCurrentPosition() override { return cursor; }
  std::span<BYTE> Lock(size_t position, size_t size) override {
    return std::span(bytes).subspan(position, card.refuses_locks ? 0 : size);
  }
  void Unlock(std::span<BYTE>) override {}
  bool Play(bool loop) override {
    looping = loop;
    status = DSBSTATUS_PLAYING;
    return true;
  }
  void Stop() override { status = 0; }
  void Restore() override { status = 0; }
  void SetVolume(int value) override { volume = value; }
  void SetFrequency(int value) override { frequency = value; }
  IDirectSound3DBuffer* Query3DBuffer() override { return this; }
  IKsPropertySet* QueryPropertySet() override { return this; }
  void SetPosition(float x, float y, float z) override { place = {x, y, z}; }
  bool QuerySupport(SoundProperty) override { return true; }
  float Get(SoundProperty property) override { return card.properties[property]; }
  void Set(SoundProperty property, float value) override { card.properties[property] = value; }

  DSBUFFERDESC wanted;
  Bytes bytes;
  DWORD status = 0;
  size_t cursor = 0;
  bool looping = false;
  int volume = 0;
  int frequency = 0;
  std::array<float, 3> place = {};
};

struct CardDevice final : IDirectSound {
  DirectSoundResult SetCooperativeLevel(HWND) override { return DS_OK; }
  DSCAPS GetCaps() override { return {0, card.hardware_buffers}; }
  std::unique_ptr<IDirectSoundBuffer> CreateSoundBuffer(const DSBUFFERDESC& wanted) override {
    const bool has_hardware = card.hardware_buffers && !card.refuses_hardware;
    if (wanted.flags & DSBCAPS_LOCHARDWARE && !has_hardware) return nullptr;
    return std::make_unique<Card::Buffer>(wanted);
  }
  std::unique_ptr<IDirectSoundBuffer> DuplicateSoundBuffer(IDirectSoundBuffer& buffer) override {
    return CreateSoundBuffer(static_cast<Card::Buffer&>(buffer).wanted);
  }
};

struct Heard {
  Samples left;
  Samples right;
};

inline Samples Part(const Samples& samples, int start, int count) {
  return {samples.begin() + start, samples.begin() + start + count};
}

inline Samples Slope(int count, int first, int step) {
  Samples samples;
  for (int i = 0; i < count; ++i) samples.push_back(first + i * step);
  return samples;
}

inline Samples Tone(int count, double period) {
  Samples samples;
  for (int i = 0; i < count; ++i)
    samples.push_back(std::lround(10000 * std::sin(2 * M_PI * i / period)));
  return samples;
}

class SoundTest : public RuntimeTest {
 protected:
  SoundTest() {
    card = {};
    g_library.probed = false;
    platform::SetSoundDriver([](std::unique_ptr<IDirectSound>* device) {
      *device = std::make_unique<CardDevice>();
      return card.result;
    });
    play.pan = 0;  // all of it on the left, at unit gain
  }

  ~SoundTest() override {
    SND_shutdown();
    platform::SetSoundDriver(nullptr);
  }

  // Starts the library with nothing mixed yet, and without its thread.
  void Start(void (*adjust)(SNDOPTIONS&) = nullptr) {
    SND_shutdown();
    SND_getoptions(&options);
    if (adjust) adjust(options);
    SND_setoptions(&options);
    card.refuses_locks = true;
    ASSERT_EQ(SND_init(arena.data(), arena.size()), 0);
    StopMixingThread();
    card.refuses_locks = false;
    SND_getoptions(&options);
  }

  int Add(const std::vector<TestRegion>& regions) {
    int bank;
    EXPECT_EQ(SNDbankadd(&bank, images.emplace_back(MakeBank(regions))), kBankAdded);
    return bank;
  }

  int Play(const std::vector<TestRegion>& regions) { return SNDBANK_play(Add(regions), 0, &play); }

  // A constant level, for ever.
  static TestRegion Hum(int level, Settings settings = {}) {
    settings.push_back({kTagLoopEnd, 1});
    return {Pcm({level, level}), settings};
  }

  static Heard Hear(int count) {
    std::vector<int16_t> left(count), right(count);
    const Lock lock;
    Mix(std::array<Destination, 2>{{{right.data(), 1}, {left.data(), 1}}}, count);
    return {{left.begin(), left.end()}, {right.begin(), right.end()}};
  }

  // What is left of a stopped sound.
  static void SkipFade() { Hear(32); }

  Bytes arena = Bytes(256000);
  std::list<Bytes> images;
  SNDOPTIONS options;
  SNDPLAYOPTS play;
};

class MixTest : public SoundTest {
 protected:
  void SetUp() override { Start(); }
};
