// Voices that the device mixes and places in space itself, and its reverb. While the hardware is
// not open, no sample can be created and the rest does nothing.
#pragma once

#include "platform/direct_sound.h"
#include "sound/mixer/source.h"

namespace sound {

struct HardwareFeatures {
  bool reverb = false;
  bool voice_manager = false;
};

// Takes the features into use, and answers which there are.
HardwareFeatures OpenHardware(IDirectSound& device, bool with_reverb);
void CloseHardware();

// Takes what SND_setreverb does.
void SetHardwareReverb(int mode, int decay, int damping);

// Has a 3D buffer stand in for a speaker. False when it is not one.
bool PlaceAsSpeaker(IDirectSoundBuffer& buffer, uint16_t angle);

// Answers the slot, or 0. Of a looped sample only the loop is kept.
int CreateHardwareSample(const Sample& sample, int rate, int bank);
// False when the bank had none. Its voices must have been stopped.
bool ReleaseHardwareSamples(int bank);

// A voice is prepared, given its frequency and levels, and played. Failure leaves nothing to stop.
bool PrepareHardwareVoice(int voice, int slot, uint16_t angle, int elevation);
bool PlayHardwareVoice(int voice);
void SetHardwareFrequency(int voice, int hertz);
void SetHardwareLevels(int voice, int volume, int reverb_send);
bool IsHardwareVoicePlaying(int voice);
void StopHardwareVoice(int voice);

}  // namespace sound
