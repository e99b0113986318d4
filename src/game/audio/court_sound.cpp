#include "game/audio/court_sound.h"

#include <algorithm>
#include <array>

#include "game/audio/sound_manager.h"
#include "game/audio/sound_state.h"
#include "game/base/tempdir.h"
#include "game/base/vpath.h"
#include "game/state/game_setup.h"
#include "game/state/random.h"

using namespace audio;

namespace {

constexpr int kVoiceCount = 10;
constexpr int kVoiceCutOff = 5000;
constexpr int kVoiceCopies = 3;  // a list of temporary files

enum ReverbSet { kNoReverb, kStreetReverb, kArenaReverb };

ReverbSet g_reverb = kNoReverb;
std::span<uint8_t> g_reverbFile;

Bank g_voiceBank;
std::array<int, kVoiceCount> g_voices;  // sound handles; one that is done is a free place

const char* VoiceFile() {
  if (!IsStreetCourt()) return "voxfx014.bnk";
  return IsNightCourt() ? "nurbfx01.bnk" : "urbfx01.bnk";
}

void FreeVoices() {
  if (!g_voiceBank.loaded()) return;
  g_voiceBank.Free();
  tempdir_clear(kVoiceCopies);
}

void RemoveReverb() {
  SND_setreverb(0, 0, kReverbOff);
  FreeFile(g_reverbFile);
  g_reverb = kNoReverb;
}

}  // namespace

void audio::FreeCourtSound() {
  FreeVoices();
  RemoveReverb();
}

void Sound_SetReverbSet() {
  const Access sound;
  const ReverbSet wanted = GAMESETUP.oneonone || GAMESETUP.practice ? kStreetReverb : kArenaReverb;
  if (!sound || wanted == g_reverb) return;
  RemoveReverb();
  char path[kPathSize];
  VPATH_MakePath(path, "sound", wanted == kStreetReverb ? "urbvrb.fx" : "rev1.fx");
  g_reverbFile = LoadFile(path);
  if (SND_setreverb(0, kSoundFullVolume, kReverbFromFile, g_reverbFile) >= 0)
    g_reverb = wanted;
  else
    NoteRefused(path);
}

void Sound_LoadCrowdBank() { Sound_LoadBanks(kCrowdBank); }
void Sound_FreeCrowdBank() { Sound_FreeBanks(kCrowdBank); }
bool Sound_HasCrowdBank() { return Sound_GetBankHandle(kCrowdBank) >= 0; }

void Sound_LoadFxBank() {
  const Access sound;
  if (!sound || GAMESETUP.threepoint || g_voiceBank.loaded()) return;
  // The draw would choose among several banks; the match's random numbers count on it.
  if (VPATH_IsLocal("sound")) RAND_Next();
  char path[kPathSize];
  char source[kPathSize];
  g_voiceBank.Load(LocalPath(path, "sound", VoiceFile(), kVoiceCopies),
                   VPATH_MakePath(source, "sound", VoiceFile()));
  g_voices.fill(-1);
}

void Sound_FreeFxBank() {
  if (const Access sound{}) FreeVoices();
}

bool Sound_PlayFxSample(int sample) {
  const Access sound;
  if (!sound || GAMESETUP.threepoint || !g_voiceBank.loaded()) return false;
  if (GAMESETUP.crowdvol == 0 && !GAMESETUP.courtflag) return false;
  const auto place = std::ranges::find_if(g_voices, SND_isdone);
  if (place == g_voices.end()) return false;
  *place = g_voiceBank.Play(sample, GAMESETUP.crowdvol);
  SND_setlowpass(*place, kVoiceCutOff);
  return *place >= 0;
}

void Sound_StopFxVoices() {
  const Access sound;
  if (!sound || !g_voiceBank.loaded()) return;
  for (const int voice : g_voices) SND_stop(voice);
}
