// Sound output and capture: rings of samples with a moving cursor. The platform's own device plays
// looping 16-bit rings and has no hardware voices or reverb. Users of an object take turns.
#pragma once

#include <memory>
#include <span>

#include "platform/types.h"

enum DirectSoundResult { DS_OK, DSERR_ALLOCATED, DSERR_NODRIVER, DSERR_GENERIC };

struct WAVEFORMATEX {
  int channels = 1;
  int rate = 0;
  int bits = 16;

  int frame_size() const { return channels * bits / 8; }
};

constexpr DWORD DSCAPS_EMULDRIVER = 0x20;

struct DSCAPS {
  DWORD flags = 0;
  DWORD hardware_3d_buffers = 0;
};

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00001;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00004;
constexpr DWORD DSBCAPS_CTRL3D = 0x00010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00020;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00080;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x08000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

struct DSBUFFERDESC {
  DWORD flags = 0;
  size_t size = 0;
  WAVEFORMATEX format;
};

constexpr DWORD DSBSTATUS_PLAYING = 1;
constexpr DWORD DSBSTATUS_BUFFERLOST = 2;

enum class SoundProperty {
  kVoiceManagerMode,
  kReverbAll,  // only to be asked for
  kReverbEnvironment,
  kReverbVolume,
  kReverbDecayTime,
  kReverbDamping,
  kBufferReverbMix,
};

class IKsPropertySet {
 public:
  // Whether the property can be both read and set.
  virtual bool QuerySupport(SoundProperty property) = 0;
  virtual float Get(SoundProperty property) = 0;
  virtual void Set(SoundProperty property, float value) = 0;

 protected:
  ~IKsPropertySet() = default;
};

class IDirectSound3DBuffer {
 public:
  // x is to the right, y up and z ahead.
  virtual void SetPosition(float x, float y, float z) = 0;

 protected:
  ~IDirectSound3DBuffer() = default;
};

// Positions and sizes are in bytes. The controls that a buffer lacks do nothing.
class IDirectSoundBuffer {
 public:
  virtual ~IDirectSoundBuffer() = default;

  virtual DWORD GetStatus() = 0;
  virtual size_t GetCurrentPosition() = 0;
  // Empty on failure. The region does not wrap.
  virtual std::span<BYTE> Lock(size_t position, size_t size) = 0;
  virtual void Unlock(std::span<BYTE> region) = 0;
  virtual bool Play(bool looping) = 0;
  virtual void Stop() = 0;

  virtual void Restore() {}
  virtual void SetFormat(const WAVEFORMATEX&) {}
  virtual void SetVolume(int /*hundredths_of_decibel*/) {}
  virtual void SetFrequency(int /*hertz*/) {}
  virtual void SetCurrentPosition(size_t) {}

  // Null when the buffer has none; they live as long as the buffer.
  virtual IDirectSound3DBuffer* Query3DBuffer() { return nullptr; }
  virtual IKsPropertySet* QueryPropertySet() { return nullptr; }
};

class IDirectSound {
 public:
  virtual ~IDirectSound() = default;

  // Asks for the priority level.
  virtual DirectSoundResult SetCooperativeLevel(HWND window) = 0;
  virtual DSCAPS GetCaps() = 0;
  // Both answer null on failure. A new buffer is silent.
  virtual std::unique_ptr<IDirectSoundBuffer> CreateSoundBuffer(const DSBUFFERDESC& wanted) = 0;
  virtual std::unique_ptr<IDirectSoundBuffer> DuplicateSoundBuffer(IDirectSoundBuffer& buffer) = 0;
};

// Succeeds also where the host has no sound: the cursor then moves by the platform clock.
DirectSoundResult DirectSoundCreate(std::unique_ptr<IDirectSound>* device);

class IDirectSoundCaptureBuffer {
 public:
  virtual ~IDirectSoundCaptureBuffer() = default;

  // Records round and round.
  virtual void Start() = 0;
  virtual size_t GetCurrentPosition() = 0;
  // Copies a region that does not wrap.
  virtual void Read(size_t position, std::span<BYTE> destination) = 0;
};

// Null for a format other than mono of 8 (unsigned) or 16 bits.
std::unique_ptr<IDirectSoundCaptureBuffer> DirectSoundCaptureCreate(const DSBUFFERDESC& wanted);

namespace platform {

// For tests: has DirectSoundCreate call `create`; null brings the platform's own device back.
using SoundDriver = DirectSoundResult (*)(std::unique_ptr<IDirectSound>* device);
void SetSoundDriver(SoundDriver create);

}  // namespace platform
