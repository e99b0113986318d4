#include "sound/device/hardware.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "sound/mixer/routines.h"
#include "sound/voice/voice.h"

namespace sound {
namespace {

constexpr DWORD kHardwareFlags = DSBCAPS_LOCHARDWARE | DSBCAPS_CTRL3D | DSBCAPS_GLOBALFOCUS;
constexpr int kVoiceManagerReports = 2;  // the mode in which it leaves the choice of voices to us
constexpr int kMostSamples = 255;
constexpr int kLongestSample = 1 << 24;

using Buffer = std::unique_ptr<IDirectSoundBuffer>;

struct HardwareSample {
  Buffer buffer;  // null in a free slot
  int bank = kNoBank;
  bool loops = false;
};

struct HardwareVoice {
  IDirectSoundBuffer* buffer = nullptr;  // the sample's own, or else the duplicate
  Buffer duplicate;
  bool loops = false;
};

struct Hardware {
  IDirectSound& device;
  Buffer listener;  // the device's properties are reached through any 3D buffer
  HardwareFeatures features;
  float old_manager_mode = 0;
  std::array<HardwareSample, kMostSamples> samples;
  std::array<HardwareVoice, kMostVoices> voices;
};
std::optional<Hardware> hardware;

int EnvironmentFor(int mode) {
  constexpr std::pair<int, int> kEnvironments[] = {
      {0, 1},   {1, 1},   {2, 1},   {3, 11},  {5, 4},   {10, 2},  {13, 19},
      {15, 15}, {17, 17}, {20, 16}, {23, 20}, {25, 12}, {27, 14}, {30, 0},
      {32, 5},  {33, 3},  {34, 18}, {35, 21}, {36, 8},  {37, 13}, {38, 6},
      {40, 7},  {50, 9},  {55, 10}, {60, 22}, {70, 24}, {73, 23}, {76, 25}};
  for (const auto& [listed, environment] : kEnvironments) {
    if (mode == listed) return environment;
  }
  return mode >= 100 && mode <= 120 ? 10 : 9;
}

int HundredthsOfDecibel(int volume) {
  constexpr int kQuietest[] = {-10000, -4200, -3700, -3300, -3000, -2800};
  if (volume < std::ssize(kQuietest)) return kQuietest[volume];
  return std::lround(2000 * std::log10(static_cast<double>(volume) / kSoundFullVolume));
}

// Of a 16-bit angle, in 1024 steps and to 16 bits.
float Sine(int angle) {
  const double sine = 65536 * std::sin((angle >> 6 & 1023) * std::numbers::pi / 512);
  return std::clamp(static_cast<int>(sine), -65535, 65535) / 65536.0f;
}

float Cosine(int angle) { return Sine(angle + 0x4000); }

bool Place(IDirectSoundBuffer& buffer, int angle, int elevation) {
  IDirectSound3DBuffer* const spatial = buffer.Query3DBuffer();
  if (!spatial) return false;
  spatial->SetPosition(Sine(angle) * Cosine(elevation), Sine(elevation),
                       Cosine(angle) * Cosine(elevation));
  return true;
}

bool HasReverb() { return hardware && hardware->features.reverb; }

void SetReverbMix(IDirectSoundBuffer& buffer, float mix) {
  IKsPropertySet* const properties = HasReverb() ? buffer.QueryPropertySet() : nullptr;
  if (properties) properties->Set(SoundProperty::kBufferReverbMix, mix);
}

// Empty when the sample cannot be decoded.
std::vector<float> Decode(Sample sample) {
  const int start = sample.loops() ? sample.loop_start : 0;
  if (sample.loops()) sample.length = std::exchange(sample.loop_end, -1) + 1;
  const Owned<Source> source = MakeSampleSource(sample);
  if (!source || sample.length > kLongestSample) return {};
  std::vector<float> samples(sample.length);
  source->Pull(samples);
  samples.erase(samples.begin(), samples.begin() + start);
  return samples;
}

}  // namespace

HardwareFeatures OpenHardware(IDirectSound& device, bool with_reverb) {
  hardware.emplace(device, device.CreateSoundBuffer({kHardwareFlags, 128, {1, 11025}}));
  HardwareFeatures& features = hardware->features;
  if (auto* const properties =
          hardware->listener ? hardware->listener->QueryPropertySet() : nullptr) {
    features.reverb = with_reverb && properties->QuerySupport(SoundProperty::kReverbAll);
    features.voice_manager = properties->QuerySupport(SoundProperty::kVoiceManagerMode);
    if (features.voice_manager) {
      hardware->old_manager_mode = properties->Get(SoundProperty::kVoiceManagerMode);
      properties->Set(SoundProperty::kVoiceManagerMode, kVoiceManagerReports);
    }
  }
  if (!features.reverb && !features.voice_manager) hardware->listener.reset();
  return features;
}

void CloseHardware() {
  if (hardware && hardware->features.voice_manager) {
    hardware->listener->QueryPropertySet()->Set(SoundProperty::kVoiceManagerMode,
                                                hardware->old_manager_mode);
  }
  hardware.reset();
}

void SetHardwareReverb(int mode, int decay, int damping) {
  if (!HasReverb()) return;
  IKsPropertySet& listener = *hardware->listener->QueryPropertySet();
  const bool on = mode != kReverbOff && mode != kReverbFromFile;
  listener.Set(SoundProperty::kReverbEnvironment, EnvironmentFor(mode));
  listener.Set(SoundProperty::kReverbVolume, on);
  if (on && decay != -1) listener.Set(SoundProperty::kReverbDecayTime, decay * 25.0 / (1 << 22));
  if (on && damping != -1) listener.Set(SoundProperty::kReverbDamping, 1.0 * damping / (1 << 24));
}

bool PlaceAsSpeaker(IDirectSoundBuffer& buffer, uint16_t angle) {
  SetReverbMix(buffer, 0);
  return Place(buffer, angle, 0);
}

int CreateHardwareSample(const Sample& sample, int rate, int bank) {
  if (!hardware) return 0;
  const auto slot = std::ranges::find(hardware->samples, kNoBank, &HardwareSample::bank);
  if (slot == hardware->samples.end()) return 0;
  const std::vector<float> samples = Decode(sample);
  if (samples.empty()) return 0;

  const size_t size = samples.size() * sizeof(int16_t);
  Buffer buffer = hardware->device.CreateSoundBuffer(
      {kHardwareFlags | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY, size, {1, rate}});
  const std::span<BYTE> region = buffer ? buffer->Lock(0, size) : std::span<BYTE>();
  if (region.empty()) return 0;
  ConvertToPcm(samples, reinterpret_cast<int16_t*>(region.data()), 1);
  buffer->Unlock(region);
  *slot = {std::move(buffer), bank, sample.loops()};
  return slot - hardware->samples.begin() + 1;
}

bool ReleaseHardwareSamples(int bank) {
  if (!hardware) return false;
  bool released = false;
  for (HardwareSample& sample : hardware->samples) {
    if (sample.bank != bank) continue;
    sample = {};
    released = true;
  }
  return released;
}

bool PrepareHardwareVoice(int voice, int slot, uint16_t angle, int elevation) {
  if (!hardware || slot < 1 || slot > kMostSamples) return false;
  const HardwareSample& sample = hardware->samples[slot - 1];
  if (!sample.buffer) return false;

  HardwareVoice prepared = {.buffer = sample.buffer.get(), .loops = sample.loops};
  if (std::ranges::count(hardware->voices, prepared.buffer, &HardwareVoice::buffer) > 0) {
    prepared.duplicate = hardware->device.DuplicateSoundBuffer(*sample.buffer);
    prepared.buffer = prepared.duplicate.get();
  }
  if (!prepared.buffer || !Place(*prepared.buffer, angle, elevation)) return false;
  hardware->voices[voice] = std::move(prepared);
  return true;
}

bool PlayHardwareVoice(int voice) {
  const HardwareVoice& prepared = hardware->voices[voice];
  prepared.buffer->SetCurrentPosition(0);
  if (prepared.buffer->Play(prepared.loops) && IsHardwareVoicePlaying(voice)) return true;
  StopHardwareVoice(voice);
  return false;
}

void SetHardwareFrequency(int voice, int hertz) {
  hardware->voices[voice].buffer->SetFrequency(hertz);
}

void SetHardwareLevels(int voice, int volume, int reverb_send) {
  IDirectSoundBuffer& buffer = *hardware->voices[voice].buffer;
  buffer.SetVolume(HundredthsOfDecibel(volume));
  SetReverbMix(buffer, static_cast<float>(reverb_send) / kSoundFullVolume);
}

bool IsHardwareVoicePlaying(int voice) {
  return hardware->voices[voice].buffer->GetStatus() & DSBSTATUS_PLAYING;
}

void StopHardwareVoice(int voice) {
  hardware->voices[voice].buffer->Stop();
  hardware->voices[voice] = {};
}

}  // namespace sound
