#include "sound/voice/voice.h"

#include <algorithm>
#include <bitset>
#include <tuple>

#include "sound/device/hardware.h"
#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "vaun/core/algorithms/random_sequence.h"

namespace sound {
namespace {

OwnedArray<SNDVOICE>& voices = *new OwnedArray<SNDVOICE>;  // never destroyed: the arena goes first
uint32_t tick = 0;
uint32_t serial = 0;
uint8_t last_group = 0;
RandomSequence random;

bool InUse(const SNDVOICE& voice) { return voice.state != VoiceState::kFree; }

void FreeVoice(SNDVOICE& voice) { voice = {.stamp = tick}; }

// Free voices come first, and among equals the one that has been as it is for longest.
int CheapestVoice(const std::bitset<kMostVoices>& taken) {
  const auto cost = [](const SNDVOICE& voice) {
    return std::tuple(InUse(voice), voice.priority, voice.stamp);
  };
  int best = -1;
  for (size_t i = 0; i < voices.size(); ++i) {
    if (taken[i] || voices[i].priority > kMostStealablePriority) continue;
    if (best < 0 || cost(voices[i]) < cost(voices[best])) best = i;
  }
  return best;
}

// A group's handle is its leader's, so the leader is held until the last member has ended.
void Release(SNDVOICE& voice) {
  const int group = voice.group;
  if (group == 0) return FreeVoice(voice);
  if (voice.leader) {
    voice.state = VoiceState::kHeld;
  } else {
    FreeVoice(voice);
  }
  const auto plays_on = [=](const SNDVOICE& member) {
    return member.group == group && member.plays_own_sound();
  };
  if (std::ranges::any_of(Voices(), plays_on)) return;
  for (SNDVOICE& member : voices) {
    if (member.group == group) FreeVoice(member);
  }
}

uint8_t UnusedGroup() {
  do {
    last_group = last_group % 255 + 1;
  } while (std::ranges::count(Voices(), last_group, &SNDVOICE::group) > 0);
  return last_group;
}

bool Step(Modulation& modulation) {
  if (modulation.table.empty()) return false;
  modulation.phase = (modulation.phase + 1) % modulation.table.size();
  return true;
}

bool StepFade(VoiceControls& controls) {
  Ramp& volume = controls.volume;
  if (volume.step == 0) return false;
  volume.level += volume.step;
  const int target = controls.volume_target;
  if (volume.step > 0 ? volume.level >= target : volume.level <= target) volume = {target, 0};
  return true;
}

void Service(SNDVOICE& voice) {
  VoiceControls& controls = voice.controls;
  if (Step(controls.pitch_modulation)) ApplyPitch(voice);

  bool changed = Step(controls.volume_modulation);
  changed |= StepFade(controls);
  if (controls.volume.level < 0) return StopSound(voice);

  controls.envelope.level += controls.envelope.step;
  changed |= controls.envelope.step != 0;
  if (controls.envelope_ticks == 0) {
    if (controls.envelope_ahead.empty()) return StopSound(voice);
    controls.StartEnvelopePoint();
  }
  --controls.envelope_ticks;

  if (changed) ApplyVolume(voice);
}

}  // namespace

bool OpenVoices() {
  tick = 0;
  voices = OwnedArray<SNDVOICE>(g_library.options.voices);
  return !voices.empty();
}

void CloseVoices() {
  for (SNDVOICE& voice : voices) {
    if (voice.plays_own_sound()) StopSound(voice);
  }
  voices = {};
}

std::span<SNDVOICE> Voices() { return voices; }

SNDVOICE* AllocateVoices(int channels, int priority) {
  serial = (serial + kMostVoices) & INT32_MAX;
  std::bitset<kMostVoices> taken;
  std::array<uint8_t, kMostChannels> chosen = {};
  for (int channel = 0; channel < channels; ++channel) {
    const int index = CheapestVoice(taken);
    if (index < 0) return nullptr;
    taken[index] = true;
    chosen[channel] = index;
  }

  const std::span indexes = std::span(chosen).first(channels);
  for (const int index : indexes) {
    if (InUse(voices[index])) StopSound(voices[voices[index].parent]);
  }
  for (const int index : indexes) {
    voices[index] = {.state = VoiceState::kPlaying,
                     .priority = static_cast<uint8_t>(priority),
                     .parent = chosen[0],
                     .stamp = tick};
  }
  SNDVOICE& first = voices[chosen[0]];
  first.handle = serial | chosen[0];
  first.channel_count = channels;
  first.channel_voices = chosen;
  return &first;
}

SNDVOICE* FindVoice(int handle) {
  const size_t index = handle & (kMostVoices - 1);
  return handle >= 0 && index < voices.size() && voices[index].handle == handle ? &voices[index]
                                                                                : nullptr;
}

int GroupSounds(std::span<const int> handles) {
  if (handles.size() > 1) {
    const uint8_t group = UnusedGroup();
    for (const int handle : handles) {
      if (SNDVOICE* const voice = FindVoice(handle)) voice->group = group;
    }
    FindVoice(handles.back())->leader = true;
  }
  return handles.back();
}

void EndVoice(int index) {
  SNDVOICE& first = voices[voices[index].parent];
  if (first.on_hardware) StopHardwareVoice(first.parent);
  for (const int channel : first.channels()) {
    ReleaseChain(channel);
    if (&voices[channel] != &first) FreeVoice(voices[channel]);
  }
  Release(first);
}

void StopSound(SNDVOICE& voice) {
  ForEachInGroup(voice, [](SNDVOICE& member) { EndVoice(member.parent); });
}

void ServiceVoices() {
  ++tick;
  RunTickCallbacks();
  for (SNDVOICE& voice : voices) {
    if (voice.plays_own_sound()) Service(voice);
  }
}

uint32_t RandomNumber() { return random.Next(); }

int RandomSpread(int spread) {
  return std::clamp(spread, 0, 65536) * (static_cast<int>(random.Next() & 0x7FFF) - 0x4000) >> 14;
}

}  // namespace sound
