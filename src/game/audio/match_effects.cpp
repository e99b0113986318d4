#include "game/audio/match_effects.h"

#include <algorithm>
#include <cstdlib>

#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_cues.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/jingle_cues.h"
#include "game/audio/music.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_state.h"
#include "game/audio/speech/speech_banks.h"
#include "game/state/ball.h"
#include "game/state/fmath.h"
#include "game/state/match_globals.h"
#include "game/state/random.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "sound/bank.h"
#include "vaun/core/timing/timer.h"

namespace {

enum Effect {
  kSwish = 0,
  kBackboard = 1,
  kRimHard = 2,
  kRimSoft = 3,
  kRimContact = 5,
  kCloseContact = 7,
};

constexpr int kFullLoudness = 128;
constexpr int kSilentBelow = 6;
constexpr uint32_t kCloseContactRepeat = 300;  // timer ticks
constexpr int kFadeTicks = 50;
constexpr int kFreezeTicks = 200;
constexpr int kStarTeams = 29;
constexpr int kLateClock = 10799;

// The star of each of the league's home teams, by team id.
constexpr int kStars[kStarTeams] = {112, 371, 128, 508, 326, 264, 19,  157, 268, 162,
                                    290, 484, 227, 351, 154, 217, 336, 233, 15,  8,
                                    358, 40,  475, 350, 146, 608, 210, 321, 265};

bool g_pausedByUser = false;
uint32_t g_closeContactStamp = 0;
bool g_closeContactStamped = false;

// How hard the ball struck, 0 to 128, from its velocity.
int Loudness(int type) {
  const int vx = CURRENTBALL->vel[0], vy = CURRENTBALL->vel[1], vz = CURRENTBALL->vel[2];
  switch (type) {
    case kSwish: return std::min(std::abs(vz) * kFullLoudness / 640, kFullLoudness);
    case kBackboard: return std::clamp(std::abs(vx) * kFullLoudness / 192, 64, kFullLoudness);
    case kRimHard:
    case kRimSoft:
      return std::min(FMATH_Dist(FMATH_Dist(vx, vy), vz) * kFullLoudness / 768, kFullLoudness);
    default: return kFullLoudness;
  }
}

// A close contact plays once, and again only after a while.
bool MayPlayCloseContact() {
  const uint32_t now = TIMER_ticks();
  if (!g_closeContactStamped) {
    g_closeContactStamp = now;
    g_closeContactStamped = true;
    return true;
  }
  if (now - g_closeContactStamp <= kCloseContactRepeat) return false;
  g_closeContactStamped = false;
  return true;
}

// The multiplayer game's own key stands in for its mode.
int PauseMode() {
  if (GAMESETUP.mode != kModeMultiplayer) return GAMESETUP.mode;
  return GAMESETUP.mpgamemodekey ? kModeOneOnOne : kModeExhibition;
}

void FadeMusicOut() {
  Music_StopTimer();
  Music_Fade(kFadeTicks, /*wait=*/true);
  Music_Stop();
}

void PlayMusic() {
  Music_StartTimer();
  Music_PlaySong(nullptr);
}

bool OnPlayground() { return GAMESETUP.courtflag != 0; }

}  // namespace

int Sound_PlayEffect(int type) {
  const int bank = Sound_GetBankHandle(kCourtBank);
  if (audio::g_status < 0 || GAMESETUP.sfxvol == 0 || bank < 0) return 0;
  // The replay plays the effects of its frames again through here, and records none of them.
  const bool paused = GAMESETUP.pausedby >= 0;
  if (type >= 0 && type < 32 && !(REPLAYDATA.transport & kReplayActive) &&
      !(type == kRimContact && paused)) {
    REPLAYDATA.effectmask |= 1u << type;
  }
  const int loudness = Loudness(type);
  const bool by_the_ball = type == kSwish || type == kRimHard || type == kRimSoft;
  if (by_the_ball && loudness < kSilentBelow) return 0;
  if (type == kCloseContact && !MayPlayCloseContact()) return 0;
  // Each play has options of its own: several threads may play effects at once.
  SNDPLAYOPTS options;
  options.volume = GAMESETUP.sfxvol * loudness / kFullLoudness;
  const int sound = SNDBANK_play(bank, type, &options);
  return sound < 0 ? 0 : sound;
}

void Sound_ResetEffects() {
  g_closeContactStamped = false;
  g_pausedByUser = false;
}

int Sound_StarPlayerCue(int player) {
  const int home = TEAMRECS[0].teamid;
  if (home < 0 || home >= kStarTeams || GAMESETUP.oneonone || GAMESETUP.practice ||
      GAMESETUP.threepoint)
    return 0;
  if (player < 0) return MATCHGLOBALS.gameclock <= kLateClock ? RAND_Next() : 0;
  if (player >= 5) return 0;
  const TEAMREC& team = TEAMRECS[0];
  const int slot = team.lineup.index[player];
  const SEPLAYER* const star = slot >= 0 && slot < kMatchRosterSize ? team.players[slot] : nullptr;
  if (!star || star->PLAYERID != kStars[home]) return 0;
  const int draw = RAND_Next();
  return (draw & 0xFF) <= 19 ? RAND_Next() : draw;
}

void Sound_Pause() {
  if (audio::g_status < 0) return;
  const bool by_user = GAMESETUP.pausedby >= 0;
  if (by_user) g_pausedByUser = true;
  JINGLE_Stop();
  switch (PauseMode()) {
    case kModeExhibition:
    case kModeSeason:
    case kModePlayoffs:
    case kModeFranchise:
      SPEECH_StopAll();
      SPEECH_StartTask();
      Sound_StopFxVoices();
      CROWDSND_AddExcitement(0);
      CROWDSND_Override(1, 1, kFreezeTicks, 1);
      if (by_user) {
        Music_Stop();
        Music_StopTimer();
        PlayMusic();
      }
      return;
    case kModeThreePoint:
      CROWDSND_AddExcitement(0);
      CROWDSND_Override(0, 0, 0, 0);
      CROWDSND_Override(1, 1, kFreezeTicks, 1);
      Music_StopClip();
      PlayMusic();
      return;
    case kModePractice:
      if (OnPlayground()) {
        Sound_StopFxVoices();
        CROWDCUE_PauseArenaLoops();
      }
      PlayMusic();
      Sound_StopFxVoices();
      return;
    case kModeOneOnOne:
      Sound_StopFxVoices();
      if (OnPlayground()) CROWDCUE_PauseArenaLoops();
      FadeMusicOut();
      Music_SuspendStreetMusic(true);
      PlayMusic();
      return;
    default: return;
  }
}

void Sound_Resume() {
  if (audio::g_status < 0) return;
  switch (PauseMode()) {
    case kModeExhibition:
    case kModeSeason:
    case kModePlayoffs:
    case kModeFranchise:
      FadeMusicOut();
      SPEECH_StopTask();
      SPEECH_Reselect();
      CROWDSND_Override(0, 0, 0, 0);
      CROWDSND_React(kCrowdCheer, 0);
      break;
    case kModeThreePoint:
      FadeMusicOut();
      if (MATCHGLOBALS.gameclock > 0 && g_pausedByUser)
        Music_PlayTimeoutIfLate(MATCHGLOBALS.gameclock);
      CROWDSND_AddExcitement(0);
      CROWDSND_Override(0, 0, 0, 0);
      CROWDSND_Override(1, 100, kFreezeTicks, 0);
      break;
    case kModePractice:
      if (OnPlayground()) CROWDCUE_ResumeArenaLoops();
      FadeMusicOut();
      break;
    case kModeOneOnOne:
      if (OnPlayground()) CROWDCUE_ResumeArenaLoops();
      FadeMusicOut();
      Music_SuspendStreetMusic(false);
      PlayMusic();
      break;
    default: break;
  }
  g_pausedByUser = false;
}
