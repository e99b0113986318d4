// A voice is one channel of a playing sound. The first channel's voice carries the handle and the
// controls for all of them; the regions that one request starts are a group behind one handle.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "sound/format.h"
#include "sound/mixer/source.h"
#include "sound/sound.h"

namespace sound {

constexpr int kMostVoices = 64;
constexpr int kNoBank = 255;
constexpr int kMostStealablePriority = 100;

// Moves a 16.16 level a step each tick.
struct Ramp {
  int level = kSoundFullVolume << 16;
  int step = 0;
};

// Runs through a table of signed bytes, one each tick.
struct Modulation {
  std::span<const uint8_t> table;  // empty for none
  size_t phase = 0;

  int value() const { return static_cast<int8_t>(table[phase]); }
};

// What decides a voice's pitch and volume. The tables lie in the bank, and may be empty.
struct VoiceControls {
  Ramp volume;
  int volume_target = 0;
  int velocity_volume = kSoundFullVolume;
  Ramp envelope;
  int envelope_ticks = INT32_MAX;           // left of this point
  std::span<const uint8_t> envelope_ahead;  // the EnvelopePoints after it
  Modulation volume_modulation;
  std::span<const uint8_t> volume_curve;

  int base_cents = 0;
  int bend = kSoundCentre;
  int bend_range_cents = 0;
  std::span<const uint8_t> bend_curve;
  Modulation pitch_modulation;
  int pitch_depth_cents = 0;
  int pitch_scale = kSoundUnity;

  int region_send = 0;
  int request_send = 0;

  // Takes the next point off `envelope_ahead`.
  void StartEnvelopePoint();
  int FinalVolume() const;
  int FinalPitch() const;
};

// 4096 for no change.
int PitchFactor(int cents);

enum class VoiceState : uint8_t {
  kFree,
  kPlaying,
  kHeld,  // ended, but its handle stands for a group that plays on
};

struct SNDVOICE {
  int handle = -1;  // only on a first channel
  VoiceState state = VoiceState::kFree;
  uint8_t priority = 0;
  uint8_t bank = kNoBank;
  uint8_t group = 0;
  bool leader = false;
  bool on_hardware = false;
  uint8_t parent = 0;  // the first channel's voice
  uint8_t channel_count = 0;
  std::array<uint8_t, kMostChannels> channel_voices = {};
  uint32_t stamp = 0;  // the tick at which it was last taken or freed
  int rate = 0;
  uint16_t angle = 0;
  VoiceControls controls;

  std::span<const uint8_t> channels() const { return {channel_voices.data(), channel_count}; }
  bool plays_own_sound() const { return state == VoiceState::kPlaying && handle >= 0; }
};

bool OpenVoices();
// Stops them all.
void CloseVoices();
std::span<SNDVOICE> Voices();

// Takes free voices, or else steals those of the lowest priority, however low `priority` is.
// Answers the first, or null.
SNDVOICE* AllocateVoices(int channels, int priority);

// Null for a stale handle.
SNDVOICE* FindVoice(int handle);

// Makes one sound of several, and answers its handle. Stale handles are passed over.
int GroupSounds(std::span<const int> handles);

// Calls `visit` with each first-channel voice of the sound that still plays.
template <typename Visit>
void ForEachInGroup(SNDVOICE& voice, Visit visit) {
  const int group = voice.group;
  if (group == 0) return void(visit(voice));
  for (SNDVOICE& member : Voices()) {
    if (member.plays_own_sound() && member.group == group) visit(member);
  }
}

// Ends the voice with all its channels, or with its whole group.
void EndVoice(int index);
void StopSound(SNDVOICE& voice);

// One tick of the callbacks, envelopes, fades and modulations.
void ServiceVoices();

// From about -spread to spread.
int RandomSpread(int spread);
uint32_t RandomNumber();

// --- Between a voice and the mixer or the hardware ---

// What the sound's channels play and where.
struct VoiceSetup {
  int rate;
  int pan;
  std::array<uint16_t, kMostChannels> angle_offsets;
  std::array<Owned<Source>, kMostChannels> sources;
};

// Takes the request's volume, bend, pitch scale and reverb send.
VoiceControls ControlsFor(const SNDPLAYOPTS& options);

// Both need the voice's controls set. They answer false, and start nothing, when a source is
// missing or the device refuses.
bool StartInSoftware(SNDVOICE& voice, VoiceSetup setup, const SNDPLAYOPTS& options);
bool StartOnHardware(SNDVOICE& voice, int slot, int rate, int pan, const SNDPLAYOPTS& options);

void ApplyPitch(const SNDVOICE& voice);
// With the reverb send.
void ApplyVolume(const SNDVOICE& voice);

// `set` is SetLowPass or SetHighPass. Answers as SND_setlowpass does.
int SetSoundFilter(int sound, void (*set)(int voice, int hertz), int hertz);

}  // namespace sound
