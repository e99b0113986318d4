// What callers do to a sound through its handle.
#include <algorithm>

#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "sound/voice/voice.h"

using namespace sound;

namespace {

// What a change answers to go on to the sound's next voice.
constexpr int kNextVoice = 1;

// Answers the first other result of `change`, or the index of the handle's voice.
template <typename Change>
int ChangeSound(int sound, Change change) {
  return WhileRunning([&]() -> int {
    SNDVOICE* const voice = FindVoice(sound);
    if (!voice) return kSoundBadHandle;
    int result = kNextVoice;
    ForEachInGroup(*voice, [&](SNDVOICE& member) {
      if (result == kNextVoice) result = change(member);
    });
    return result == kNextVoice ? sound % kMostVoices : result;
  });
}

}  // namespace

int sound::SetSoundFilter(int sound, void (*set)(int voice, int hertz), int hertz) {
  return ChangeSound(sound, [=](SNDVOICE& voice) -> int {
    if (voice.on_hardware) return kSoundNotOnHardware;
    for (const int channel : voice.channels()) set(channel, hertz);
    return kNextVoice;
  });
}

int SND_stop(int sound) {
  return ChangeSound(sound, [](SNDVOICE& voice) {
    EndVoice(voice.parent);
    return kNextVoice;
  });
}

int SND_isdone(int sound) {
  return WhileRunning([=]() -> int { return !FindVoice(sound); });
}

int SND_setvolume(int sound, int volume) {
  const int level = std::clamp(volume, 0, kSoundFullVolume) << 16;
  return ChangeSound(sound, [=](SNDVOICE& voice) {
    if (voice.controls.volume.level == level) return 0;
    voice.controls.volume = {level, 0};
    ApplyVolume(voice);
    return kNextVoice;
  });
}

int SND_getvolume(int sound) {
  int volume = 0;
  const int error = ChangeSound(sound, [&](SNDVOICE& voice) {
    volume = voice.controls.volume.level >> 16;
    return 0;
  });
  return error ? error : volume;
}

int SND_fade(int sound, int ticks, int volume) {
  const int target = std::clamp(volume, INT16_MIN / 2, kSoundFullVolume) * 65536;
  return ChangeSound(sound, [=](SNDVOICE& voice) {
    Ramp& ramp = voice.controls.volume;
    voice.controls.volume_target = target;
    ramp.step = (target - ramp.level) / std::max(ticks, 1);
    if (ramp.step == 0 && target != ramp.level) ramp.step = target > ramp.level ? 1 : -1;
    return kNextVoice;
  });
}

int SND_setbend(int sound, int bend) {
  bend = std::clamp(bend, 0, 127);
  return ChangeSound(sound, [=](SNDVOICE& voice) {
    if (voice.controls.bend == bend || voice.controls.bend_range_cents == 0) return 0;
    voice.controls.bend = bend;
    ApplyPitch(voice);
    return kNextVoice;
  });
}

int SND_setlowpass(int sound, int hertz) { return SetSoundFilter(sound, SetLowPass, hertz); }
