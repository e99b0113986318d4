// From a voice's controls to what the mixer or the hardware is told.
#include <algorithm>
#include <cmath>

#include "sound/device/hardware.h"
#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "sound/voice/voice.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

constexpr int kOctaveCents = 1200;
constexpr int kHighestPitch = 0xFFFF;

// By the number of channels, in the order of their data.
constexpr SNDANGLES kChannelAngles = {
    {{0}, {0xE000, 0x2000}, {0xD555, 0x2AAA, 0x8000}, {0xE000, 0x2000, 0xA000, 0x6000}}};
constexpr std::array<uint16_t, 2> kStereoAngles = {0xC000, 0x4000};

// 256 times the factor for a 256th of an octave more than the index.
const auto kFineFactors = [] {
  std::array<uint16_t, 256> factors;
  for (int i = 0; i < 256; ++i) factors[i] = std::min(256 * std::exp2((i + 1) / 256.0), 511.0);
  return factors;
}();

int Level(int value) { return std::clamp(value, 0, kSoundFullVolume); }

uint16_t MonoAngle(int pan, const SNDPLAYOPTS& options) {
  return options.useDirection ? options.direction : (Level(pan) - kSoundCentre) * 256;
}

uint16_t ChannelAngle(int channel, int channels, uint16_t offset) {
  if (channels == 2 && g_library.options.speakers == 2) return kStereoAngles[channel];
  return kChannelAngles[channels - 1][channel] + offset;
}

}  // namespace

int PitchFactor(int cents) {
  const int octaves = std::clamp(cents / kOctaveCents, -16, 8);
  const int whole = octaves >= 0 ? kSoundUnity << octaves : kSoundUnity >> -octaves;
  const int fine = std::max(cents % kOctaveCents * 13981 >> 16, -255);
  const int factor =
      fine >= 0 ? whole * kFineFactors[fine] >> 8 : whole * kFineFactors[256 + fine] >> 9;
  return std::min(factor, kHighestPitch);
}

void VoiceControls::StartEnvelopePoint() {
  const int32_t ticks = BYTES_getle(&envelope_ahead[offsetof(EnvelopePoint, ticks)], 4);
  const int32_t level = BYTES_getle(&envelope_ahead[offsetof(EnvelopePoint, level)], 4);
  envelope_ahead = envelope_ahead.subspan(sizeof(EnvelopePoint));
  envelope_ticks = ticks > 0 ? ticks : INT32_MAX;
  envelope.step = ((Level(level) << 16) - envelope.level) / envelope_ticks;
}

int VoiceControls::FinalVolume() const {
  // An envelope's first slope runs a tick past its point, and so may leave the range.
  int result = Level(envelope.level >> 16) * Level(volume.level >> 16) * Level(velocity_volume) /
               (kSoundFullVolume * kSoundFullVolume);
  if (!volume_modulation.table.empty())
    result = Level(volume_modulation.value()) * result / kSoundFullVolume;
  return volume_curve.empty() ? result : Level(volume_curve[result]);
}

int VoiceControls::FinalPitch() const {
  const int wheel = bend_curve.empty() ? bend : static_cast<int8_t>(bend_curve[bend]);
  int cents = base_cents + (bend_range_cents * (wheel - kSoundCentre) >> 6);
  if (!pitch_modulation.table.empty())
    cents += pitch_depth_cents * (pitch_modulation.value() - kSoundCentre) >> 6;
  return std::min<int64_t>(int64_t{pitch_scale} * PitchFactor(cents) / kSoundUnity, kHighestPitch);
}

VoiceControls ControlsFor(const SNDPLAYOPTS& options) {
  return {.volume = {Level(options.volume) << 16},
          .bend = Level(options.bend),
          .pitch_scale = options.pitchScale,
          .request_send = options.reverbSend};
}

void ApplyPitch(const SNDVOICE& voice) {
  const int64_t scaled_rate = int64_t{voice.controls.FinalPitch()} * voice.rate;
  if (voice.on_hardware) return SetHardwareFrequency(voice.parent, scaled_rate / kSoundUnity);
  const uint32_t step = (scaled_rate << 16) / kSoundUnity / g_library.options.mixRate;
  for (const int channel : voice.channels()) SetStep(channel, step);
}

void ApplyVolume(const SNDVOICE& voice) {
  const VoiceControls& controls = voice.controls;
  const int volume = controls.FinalVolume();
  const int send = Level(controls.region_send) * Level(controls.request_send) *
                   g_library.reverb_level / (kSoundFullVolume * kSoundFullVolume);
  if (voice.on_hardware) return SetHardwareLevels(voice.parent, volume, send);
  for (const int channel : voice.channels())
    SetGains(channel, volume, Voices()[channel].angle, send);
}

bool StartInSoftware(SNDVOICE& voice, VoiceSetup setup, const SNDPLAYOPTS& options) {
  const int channels = voice.channel_count;
  if (std::count(&setup.sources[0], setup.sources.data() + channels, nullptr) > 0) return false;
  for (int channel = 0; channel < channels; ++channel) {
    const int index = voice.channel_voices[channel];
    Voices()[index].angle = channels == 1
                                ? MonoAngle(setup.pan, options)
                                : ChannelAngle(channel, channels, setup.angle_offsets[channel]);
    StartChain(index, std::move(setup.sources[channel]));
    SetLowPass(index, options.lowPassHz);
    SetHighPass(index, options.highPassHz);
  }
  voice.rate = setup.rate;
  ApplyPitch(voice);
  ApplyVolume(voice);
  return true;
}

bool StartOnHardware(SNDVOICE& voice, int slot, int rate, int pan, const SNDPLAYOPTS& options) {
  const int elevation = options.useDirection ? options.elevation : 0;
  if (!PrepareHardwareVoice(voice.parent, slot, MonoAngle(pan, options), elevation)) return false;
  voice.on_hardware = true;
  voice.rate = rate;
  ApplyPitch(voice);
  ApplyVolume(voice);
  voice.on_hardware = PlayHardwareVoice(voice.parent);
  return voice.on_hardware;
}

}  // namespace sound
