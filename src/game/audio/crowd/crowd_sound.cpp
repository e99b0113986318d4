#include "game/audio/crowd/crowd_sound.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "game/audio/sound_manager.h"
#include "game/audio/sound_state.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/team_record.h"
#include "sound/bank.h"
#include "vaun/core/algorithms/random.h"

namespace {

// The loops, by their samples in the court's bank.
enum Loop { kLayer0, kLayer1, kBed0, kBed1, kLoops };
constexpr int kLoopSamples[kLoops] = {33, 34, 31, 32};
constexpr int kLayers = 2;
constexpr int kShoutVoices = 4;

// Shouts, by their samples in the crowd's bank.
enum Shout { kNoShout = -1, kBoo = 28, kCheer = 29, kGroan = 30 };

constexpr int kLowestLevel = 64;
constexpr int kHighestLevel = 8192;
constexpr int kPitchLevel = 4096;  // above it the crowd's pitch rises
constexpr int kBedFloor = 60;
constexpr int kBedFreeThrowFloor = 35;
constexpr int kBedCap = 65;
constexpr int kBedCutOff = 5000;
constexpr int kLoudCrowd = 80;
constexpr int kHoldStart = 90;   // settled ticks before a level starts to decay
constexpr int kHolding = 200;    // the hold counter once decay runs, or after a small change
constexpr int kBigChange = 800;  // above it, the level holds before decaying
constexpr int kOvation = 6000;
constexpr int kLastSeconds = 120;  // ticks of the game clock without boos or groans
constexpr int kNoBend = 64;

enum LayerState { kSettled, kChangeAsked, kRamping };
enum Override { kFree, kOverrideAsked, kOverrideFading, kOverridden };
enum BedPhase { kBedStart, kBedFalling, kBedRising };

struct Layer {
  int level = 0;    // E
  int decayed = 0;  // D
  int step = 0;     // S
  int ramp = 0;     // R
  LayerState state = kSettled;
};

struct Crowd {
  bool started = false;
  std::array<int, kLoops> loops = {-1, -1, -1, -1};
  std::array<int, kShoutVoices> shouts = {-1, -1, -1, -1};
  std::array<int, kShoutVoices> shout_samples = {};
  int pending_shout = 0;
  std::array<int, 12> table = {};  // home and away change of each kind
  int last_change = 0;
  int scored_kind = 0;
  std::array<Layer, kLayers> layers;
  std::array<int, kLoops> current = {};
  std::array<int, kLoops> target = {};
  std::array<int, 2> beds_remembered = {-1, -1};
  int hold = 0;
  Override override = kFree;
  int excitement = 0;
  int free_throw = 0;
  BedPhase bed_phase = kBedStart;
  bool shout_flag = false;
};
Crowd g_crowd;

struct MatchAudio {
  int sound = -1;
  bool playing = false;
  int bank = -1;
  std::span<uint8_t> image;
};
MatchAudio g_matchAudio;
SoundPositionFn g_pointSource = nullptr;

constexpr int kBase[6][2] = {{4000, 3300}, {-1900, -1080}, {2640, 2180},
                             {-790, -610}, {1270, 880},    {430, 310}};
constexpr int kWeights[6] = {3, -3, 3, -2, 1, 1};

bool HasSound() { return audio::g_status >= 0; }
bool OneOnOne() { return GAMESETUP.oneonone != 0; }
bool OutdoorCourt() { return GAMESETUP.courtflag != 0; }
int Random() { return static_cast<int>(RANDOM_next() & 0x7FFFFFFF); }
int Margin() { return TEAMRECS[0].score - TEAMRECS[1].score; }

int CourtBank() { return Sound_GetBankHandle(kCourtBank); }

// How much the situation weighs on the crowd in period p, by the margin.
int SituationWeight(int period, int margin) {
  switch (period) {
    case 0: return 0;
    case 1: return margin < 6 ? 10 : 40;
    case 2: return margin < 4 ? 10 : margin < 10 ? 30 : 80;
    case 3: return margin < 4 ? 30 : margin < 10 ? 70 : 100;
    case 4: return 100;
    case 5:
    case 6: return 150;
    default: return 0;
  }
}

void SetLevels(int period) {
  g_crowd.shout_flag = false;
  const int margin = std::abs(Margin());
  for (int kind = 0; kind < 6; ++kind) {
    int r = (Random() >> 2) & 63;
    if (kBase[kind][0] < 0) r = -r;
    const int s = period == 0 ? 0 : kWeights[kind] * SituationWeight(period, margin);
    for (int side = 0; side < 2; ++side) g_crowd.table[kind * 2 + side] = kBase[kind][side] + r + s;
  }
}

void SetVolume(int loop, int volume) {
  if (HasSound()) SND_setvolume(g_crowd.loops[loop], CROWDSND_ScaleVolume(volume));
}

void FadeTo(int loop, int ticks, int volume) {
  if (HasSound()) SND_fade(g_crowd.loops[loop], ticks, CROWDSND_ScaleVolume(volume));
}

bool IsSpecialSituation() { return MATCHGLOBALS.situation != kSituationNone; }

int ChooseShout(int kind, int r) {
  if (GAMESETUP.threepoint) return kind == 0 || (kind == 2 && r < 30) ? kCheer : kNoShout;
  const int pending = std::exchange(g_crowd.pending_shout, 0);
  if (pending < 0) return kNoShout;
  int shout = pending;
  if (pending == 0) {
    switch (kind) {
      case kCrowdBasket: shout = r < 30 ? kCheer : kNoShout; break;
      case kCrowdOvation: shout = kCheer; break;
      case kCrowdGroan: shout = r < 20 ? kBoo : kNoShout; break;
      case kCrowdCheer: shout = r <= 6 ? kCheer : kNoShout; break;
      case kCrowdMutter: shout = r < 20 ? kGroan : kNoShout; break;
      default: shout = kNoShout;
    }
  }
  if ((shout == kBoo || shout == kGroan) && MATCHGLOBALS.gameclock < kLastSeconds) return kNoShout;
  return shout;
}

void PlayShout(int shout) {
  if (GAMESETUP.practice || GAMESETUP.crowdvol == 0 || OutdoorCourt() || !HasSound()) return;
  const int loudness = g_crowd.current[kLayer0] > 62 ? CROWDSND_GetVolume(kLayer0, 0) : 63;
  SNDPLAYOPTS options;
  options.volume = CROWDSND_ScaleVolume(loudness);
  const int bank = Sound_GetBankHandle(kCrowdBank);
  if (bank < 0) return;
  int voice = 0;
  if (!GAMESETUP.threepoint) {
    for (int i = 0; i < kShoutVoices; ++i)
      if (!SND_isdone(g_crowd.shouts[i]) && g_crowd.shout_samples[i] == shout) return;
    voice = std::ranges::find_if(g_crowd.shouts, SND_isdone) - g_crowd.shouts.begin();
    if (voice == kShoutVoices) return;
  }
  g_crowd.shouts[voice] = SNDBANK_play(bank, shout, &options);
  g_crowd.shout_samples[voice] = shout;
}

// The closeness term of an exhibition game's late, close periods.
int Closeness(int change) {
  const int margin = std::abs(Margin());
  const int period = MATCHGLOBALS.period;
  const int played = MATCHGLOBALS.periodlength - MATCHGLOBALS.gameclock;
  if (GAMESETUP.mode != kModeExhibition || margin > 9 || period <= 0 || played > 10800) return 0;
  return change < 0 && std::abs(change) >= period - margin + 10 ? -1 : 1;
}

void Apply() {
  for (int i = 0; i < kLayers; ++i) {
    Layer& layer = g_crowd.layers[i];
    if (layer.state == kChangeAsked)
      FadeTo(i, layer.ramp, g_crowd.target[i]);
    else if (layer.state == kSettled)
      SetVolume(i, g_crowd.current[i]);
    const int bend =
        layer.decayed <= kPitchLevel ? kNoBend : CROWDSND_LevelToVolume(layer.decayed, i);
    if (HasSound()) SND_setbend(g_crowd.loops[i], std::min(bend, 127));
    if (layer.state == kChangeAsked) layer.state = kRamping;
  }
  if (HasSound()) {
    SND_setbend(g_crowd.loops[kBed0], kNoBend);
    SND_setbend(g_crowd.loops[kBed1], kNoBend);
    SND_setbend(g_crowd.shouts[0], kNoBend);
  }
}

void Decay() {
  for (int i = 0; i < kLayers; ++i) {
    Layer& layer = g_crowd.layers[i];
    if (layer.state == kSettled) {
      if (g_crowd.hold >= kHoldStart) {
        layer.decayed -= layer.step;
        g_crowd.hold = kHolding;
      }
      layer.decayed = std::clamp(layer.decayed, kLowestLevel, kHighestLevel);
      layer.level = layer.decayed;
      g_crowd.current[i] = CROWDSND_LevelToVolume(layer.decayed, i);
      continue;
    }
    const int actual = CROWDSND_GetVolume(i, i);
    const bool over =
        g_crowd.last_change < 0 ? g_crowd.target[i] + 2 >= actual : actual >= g_crowd.target[i] - 1;
    if (over) {
      layer.state = kSettled;
      layer.step = CROWDSND_DecayStep(i);
      layer.decayed = layer.level = CROWDSND_VolumeToLevel(actual);
    } else {
      g_crowd.current[i] = actual;
      layer.decayed = CROWDSND_VolumeToLevel(actual);
    }
  }
  if (g_crowd.hold < kHoldStart && g_crowd.layers[1].state == kSettled) ++g_crowd.hold;
  g_crowd.scored_kind = 0;
}

void Swell() {
  if (g_crowd.override == kOverridden) return;
  g_crowd.current[kBed0] = CROWDSND_GetVolume(kBed0, kBed0);
  g_crowd.current[kBed1] = CROWDSND_GetVolume(kBed1, kBed1);
  if (g_crowd.current[kLayer0] >= kLoudCrowd && g_crowd.override == kFree) {
    // A loud crowd drowns the beds' own breathing.
    for (int j = 0; j < 2; ++j) {
      int& remembered = g_crowd.beds_remembered[j];
      if (remembered == -1) remembered = g_crowd.current[kBed0 + j];
      g_crowd.target[kBed0 + j] =
          std::clamp(remembered - g_crowd.current[j] + kLoudCrowd, 0, kBedCap);
      SetVolume(kBed0 + j, g_crowd.target[kBed0 + j]);
    }
    return;
  }
  if (g_crowd.override == kOverrideAsked) {
    g_crowd.override = kOverrideFading;
    for (int j = 0; j < 2; ++j)
      FadeTo(kBed0 + j, g_crowd.layers[0].ramp, g_crowd.target[kBed0 + j]);
    return;
  }
  if (g_crowd.override == kOverrideFading) return;
  for (int j = 0; j < 2; ++j) {
    if (g_crowd.beds_remembered[j] != -1)
      g_crowd.target[kBed0 + j] = g_crowd.current[kBed0 + j] = g_crowd.beds_remembered[j];
  }
  if (g_crowd.current[kBed0] < kBedFreeThrowFloor) g_crowd.bed_phase = kBedFalling;
  if (g_crowd.bed_phase == kBedFalling) {
    if (g_crowd.target[kBed0] < g_crowd.current[kBed0]) return;
    g_crowd.bed_phase = kBedRising;
    const int step = Random() % 25 + 1;
    const int ticks = Random() % 100 + 100;
    for (int j = 0; j < 2; ++j) {
      g_crowd.beds_remembered[j] = -1;
      g_crowd.target[kBed0 + j] = std::min(g_crowd.target[kBed0 + j] + step, kBedCap);
      FadeTo(kBed0 + j, ticks, g_crowd.target[kBed0 + j]);
    }
    return;
  }
  if (g_crowd.bed_phase == kBedRising && g_crowd.current[kBed0] < g_crowd.target[kBed0]) return;
  g_crowd.bed_phase = kBedFalling;
  const int step = Random() % 25 + 1;
  const int ticks = Random() % 100 + 100;
  for (int j = 0; j < 2; ++j) {
    g_crowd.target[kBed0 + j] = std::max(g_crowd.target[kBed0 + j] - step, kBedFreeThrowFloor);
    FadeTo(kBed0 + j, ticks, g_crowd.target[kBed0 + j]);
  }
}

}  // namespace

int CROWDSND_ScaleVolume(int volume) {
  if (GAMESETUP.crowdvol == 0) return 0;
  return std::min(volume * GAMESETUP.crowdvol / kSoundFullVolume, kSoundFullVolume);
}

int CROWDSND_GetVolume(int loop, int layer) {
  const int option = GAMESETUP.crowdvol;
  if (option == 0 || !HasSound()) {
    return layer < kLayers ? CROWDSND_LevelToVolume(g_crowd.layers[layer].level, layer) : kBedFloor;
  }
  // A stolen loop answers an error, and a loop set under a higher option may still be louder than
  // the option allows: both are brought within the option.
  const int actual = std::clamp(SND_getvolume(g_crowd.loops[loop]), 0, option);
  return std::min(actual * kSoundFullVolume / option, kSoundFullVolume);
}

int CROWDSND_LevelToVolume(int level, int layer) {
  level = std::clamp(level, kLowestLevel, kHighestLevel);
  const bool is_layer = layer < kLayers;
  const int floor = is_layer                 ? std::min(g_crowd.excitement + 3, kSoundFullVolume)
                    : g_crowd.free_throw > 0 ? kBedFreeThrowFloor
                                             : kBedFloor;
  const int cap = is_layer ? kSoundFullVolume : kBedCap;
  return std::clamp(level / 64 - 1, floor, cap);
}

int CROWDSND_VolumeToLevel(int volume) {
  return volume < 0 ? 1 : std::min(volume, kSoundFullVolume) * 64 + 1;
}

int CROWDSND_RampTime(int change, int layer) {
  change = std::abs(change);
  static constexpr int kTimes[2][5] = {{160, 150, 150, 60, 50}, {155, 145, 150, 65, 55}};
  const int column = change < 500    ? 0
                     : change < 1390 ? 1
                     : change < 1500 ? 2
                     : change < 2900 ? 3
                                     : 4;
  return kTimes[layer ? 1 : 0][column];
}

int CROWDSND_DecayStep(int) {
  if (GAMESETUP.threepoint) return 5;
  if (g_crowd.shout_flag && !IsSpecialSituation()) return 25;
  if (MATCHGLOBALS.gameclock == 0 && MATCHGLOBALS.period <= 2) return 25;
  if (g_crowd.last_change > 5000) return 5;
  if (IsSpecialSituation()) {
    const int code = MATCHGLOBALS.situation;
    if (MATCHGLOBALS.situationplayer > 5) return code < 15 ? 1 : 2;
    if (code < 15) return 2;
    if (g_crowd.scored_kind) return MATCHGLOBALS.situationcount <= 1 ? 1 : 19;
    return 2;
  }
  const bool quiet_stretch =
      MATCHGLOBALS.gameclock > 7199 || std::abs(Margin()) > 4 || MATCHGLOBALS.period == 0;
  const int holder = CURRENTBALL->holder;
  const bool visitors = holder >= 5 && holder <= 9;
  return (quiet_stretch ? 14 : 5) + (visitors || MATCHGLOBALS.lategame ? 8 : 0);
}

int CROWDSND_TableChange(int kind, int side) { return g_crowd.table[kind * 2 + (side ? 1 : 0)]; }

void CROWDSND_Start() {
  if (g_crowd.started) return;
  // A one-on-one game has no crowd, and must not hear the last match's.
  g_crowd = {};
  if (OneOnOne()) return;
  g_crowd.started = true;
  const int bank = CourtBank();
  if (HasSound() && bank >= 0 && !OutdoorCourt()) {
    for (int loop = 0; loop < kLoops; ++loop) {
      SNDPLAYOPTS options;
      options.volume = 0;
      g_crowd.loops[loop] = SNDBANK_play(bank, kLoopSamples[loop], &options);
    }
    SND_setlowpass(g_crowd.loops[kBed0], kBedCutOff);
    SND_setlowpass(g_crowd.loops[kBed1], kBedCutOff);
  }
  for (int i = 0; i < kLayers; ++i) g_crowd.layers[i].step = CROWDSND_DecayStep(i);
  SetLevels(0);
}

void CROWDSND_Stop() {
  if (!std::exchange(g_crowd.started, false)) return;
  for (int& loop : g_crowd.loops) SND_stop(std::exchange(loop, -1));
  for (int& shout : g_crowd.shouts) SND_stop(std::exchange(shout, -1));
}

void CROWDSND_StartPeriod(int period) {
  if (OneOnOne()) return;
  SetLevels(period);
  CROWDSND_React(kCrowdPeriodStart, 0);
}

void CROWDSND_React(int kind, int side) {
  if (OneOnOne() || kind == kCrowdNoReaction || g_crowd.override != kFree) return;
  int change = 0, closeness = 0;
  if (kind == kCrowdOvation) {
    change = kOvation;
  } else if (kind >= 8) {
    change = kind;
  } else if (kind >= 0 && kind < 6) {
    change = CROWDSND_TableChange(kind, side);
    closeness = Closeness(change);
  }
  g_crowd.shout_flag = false;
  const int r = (Random() & 0xFFFF) % 100;
  const int shout = ChooseShout(kind, r);
  if ((shout == kBoo || shout == kGroan) && !IsSpecialSituation()) g_crowd.shout_flag = true;
  if (shout != kNoShout) PlayShout(shout);

  const int e = change + closeness;
  for (int i = 0; i < kLayers; ++i) {
    Layer& layer = g_crowd.layers[i];
    if (layer.level != kHighestLevel) layer.level += e;
    layer.level = std::clamp(layer.level, kLowestLevel, kHighestLevel);
    layer.step = 0;
    layer.state = kChangeAsked;
    g_crowd.target[i] = CROWDSND_LevelToVolume(layer.level, i);
    layer.ramp = CROWDSND_RampTime(e, i);
  }
  g_crowd.last_change = e;
  g_crowd.hold = e <= kBigChange ? kHolding : 0;
}

void CROWDSND_SceneReact(int value) {
  if (value)
    CROWDSND_React(kCrowdGroan, value);
  else
    CROWDSND_React(kCrowdOvation, 0);
}

void CROWDSND_AddExcitement(int amount) {
  if (GAMESETUP.threepoint || GAMESETUP.practice || OneOnOne()) return;
  if (amount <= 0) {
    g_crowd.excitement = 0;
    return;
  }
  if (g_crowd.excitement < 0) return;
  g_crowd.excitement += amount;
  CROWDSND_React(amount <= 20 ? kCrowdStir : amount <= 40 ? kCrowdPeriodStart : kCrowdCheer, 0);
}

void CROWDSND_Override(int on, int volume, int ticks, int exact) {
  if (!HasSound() || OneOnOne()) return;
  int bed = volume;
  if (!exact) {
    bed = std::clamp(volume, kBedFloor, kBedCap);
    volume = std::clamp(volume, 3, kSoundFullVolume);
  }
  // An exact override holds the beds at the crowd's own volume: a pause silences the whole arena.
  bed = std::clamp(bed, 0, kSoundFullVolume);
  volume = std::clamp(volume, 0, kSoundFullVolume);
  g_crowd.free_throw = 0;
  if (!on) {
    g_crowd.override = kFree;
    return;
  }
  if (g_crowd.override > kOverrideFading || GAMESETUP.crowdvol == 0) return;
  if (g_crowd.excitement > 0) g_crowd.excitement = 0;
  for (Layer& layer : g_crowd.layers) layer.level = layer.decayed = CROWDSND_VolumeToLevel(volume);
  for (int loop = 0; loop < kLoops; ++loop) {
    g_crowd.current[loop] = g_crowd.target[loop] = loop < kLayers ? volume : bed;
    FadeTo(loop, ticks, g_crowd.target[loop]);
  }
  g_crowd.override = kOverridden;
}

void CROWDSND_Update() {
  if (OutdoorCourt() || !g_crowd.started) return;
  if (g_crowd.override == kFree) {
    Apply();
    Decay();
    if (g_crowd.override == kFree) Swell();
  } else if (g_crowd.override == kOverrideAsked) {
    Swell();
  }
  MATCHGLOBALS.crowdlevel = g_crowd.current[kLayer0];
}

void CROWDSND_Settle() {
  if (OneOnOne()) return;
  g_crowd.free_throw = 0;
  g_crowd.hold = kHolding;
  for (int loop = 0; loop < kLoops; ++loop) SetVolume(loop, g_crowd.current[loop]);
  for (Layer& layer : g_crowd.layers) layer.state = kSettled;
}

void CROWDSND_Jump(int ticks, int volume) {
  if (volume < 0 || volume > kSoundFullVolume) return;
  for (Layer& layer : g_crowd.layers) {
    layer.level = layer.decayed = CROWDSND_VolumeToLevel(volume);
    layer.step = 0;
    layer.state = kChangeAsked;
    layer.ramp = ticks;
  }
  g_crowd.target.fill(volume);
  g_crowd.free_throw = 0;
  g_crowd.override = kOverrideAsked;
}

void CROWDSND_SetPendingShout(int shout) { g_crowd.pending_shout = shout; }
void CROWDSND_SetFreeThrow(int value) { g_crowd.free_throw = value; }
void CROWDSND_SetScoredKind(int kind) { g_crowd.scored_kind = kind; }
bool CROWDSND_ShoutFlag() { return g_crowd.shout_flag; }
void CROWDSND_SetShoutFlag(bool set) { g_crowd.shout_flag = set; }
int CROWDSND_Level() { return g_crowd.current[kLayer0]; }

void MATCHAUDIO_Reset() { g_matchAudio = {}; }

void MATCHAUDIO_Release() {
  if (!SND_isdone(g_matchAudio.sound)) SND_stop(g_matchAudio.sound);
  if (g_matchAudio.bank >= 0) SNDBANK_remove(g_matchAudio.bank);
  audio::FreeFile(g_matchAudio.image);
  g_matchAudio = {};
}

int MATCHAUDIO_FaceClipHook() { return 0; }

void MATCHAUDIO_SetPointSource(SoundPositionFn source) { g_pointSource = source; }

void MATCHAUDIO_PointPan(const int32_t point[3], int* out) {
  int32_t pan = 0, depth = 0;
  if (g_pointSource) g_pointSource(point, &pan, &depth);
  *out = static_cast<int>((int64_t{pan} * 127) >> 16);
}
