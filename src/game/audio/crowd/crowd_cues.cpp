#include "game/audio/crowd/crowd_cues.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "game/audio/court_sound.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_state.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"
#include "sound/bank.h"
#include "vaun/core/algorithms/random.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr int kTries = 8;
constexpr int kHistory = 6;
constexpr int kFirstAmbient = 116;
constexpr int kLastAmbient = 127;

// Shot kinds that the slam hook stores.
constexpr int kSlamKind = 2;
constexpr int kAlleyOopSlam = 11;
constexpr int kFreeThrowKind = 6;

constexpr int kShotClockCue = 180;  // ticks of the shot clock
constexpr int kArenaLoopSamples[] = {35, 39};
constexpr int kArenaFadeIn = 60;
constexpr int kArenaFadeOut = 30;

struct Cues {
  std::array<uint8_t, kHistory> history = {};  // newest first; 0 empty
  int shot_value = 0;
  int shot_side = 0;
  int shot_kind = 0;
  bool shot_clock_given = false;
  bool late_clock_given = false;
  bool lead_latch = false;
  bool away_run_given = false;
  bool chant_given = false;
  uint32_t ambient_due = 0;
  std::array<int, 4> arena = {-1, -1, -1, -1};
  bool arena_paused = false;
};
Cues g_cues;

int RandomByte() { return RANDOM_next() & 0xFF; }

// What a cue falls back on when it may not play.
int Fallback(int cue) {
  if (cue >= kFirstAmbient) return cue == kLastAmbient ? kFirstAmbient : cue + 1;
  struct Row {
    int first, last, fallback;
  };
  static constexpr Row kRows[] = {
      {41, 42, 40}, {45, 45, 44}, {49, 50, 48},    {53, 57, 52},    {61, 62, 60},    {65, 69, 64},
      {73, 74, 72}, {77, 77, 76}, {78, 79, 77},    {80, 80, 76},    {81, 82, 80},    {85, 87, 84},
      {89, 90, 68}, {93, 97, 92}, {101, 106, 100}, {108, 108, 100}, {113, 114, 112},
  };
  for (const Row& row : kRows)
    if (cue >= row.first && cue <= row.last) return row.fallback;
  return 0;
}

bool Gate(int gate) {
  if (GAMESETUP.practice || GAMESETUP.courtflag || GAMESETUP.threepoint) return false;
  return RandomByte() <= gate;
}

bool IsHome(int player) { return player >= 0 && player < 5; }
bool IsSpecialSituation() { return MATCHGLOBALS.situation != kSituationNone; }
const TEAMREC& TeamOf(int player) { return TEAMRECS[IsHome(player) ? 0 : 1]; }

// The box-score line of an on-court player.
const STATLINE* LineOf(int player) {
  if (player < 0 || player > 9) return nullptr;
  const int slot = TeamOf(player).lineup.index[player % 5];
  return slot < 0 ? nullptr : &BOXSCORE[(IsHome(player) ? 0 : kMatchRosterSize) + slot];
}

bool ShootsBadly(int attempts, int made, int percent) {
  return attempts > 5 && made * 100 < percent * attempts;
}

bool HomeShootsBadly() {
  int attempts = 0, made = 0;
  for (int slot = 0; slot < kMatchRosterSize; ++slot) {
    attempts += BOXSCORE[slot].value[kBoxScoreGame][kStatFieldGoalsAttempted];
    made += BOXSCORE[slot].value[kBoxScoreGame][kStatFieldGoalsMade];
  }
  return ShootsBadly(attempts, made, 30);
}

bool PlayerShootsBadly(int player) {
  const STATLINE* const line = LineOf(player);
  return line && ShootsBadly(line->value[kBoxScoreGame][kStatFieldGoalsAttempted],
                             line->value[kBoxScoreGame][kStatFieldGoalsMade], 25);
}

const ACTOR* ActorOf(int player) {
  return player >= 0 && player < 10 ? ACTOR_Object(player) : nullptr;
}

// Both sides have a player other than the shooter near the basket that he shoots at.
bool CrowdUnderTheBasket(int shooter) {
  const bool backwards = TeamOf(shooter).direction < 0;
  std::array<bool, 2> near = {};
  for (int player = 0; player < 10; ++player) {
    const ACTOR* const actor = ActorOf(player);
    if (player == shooter || !actor) continue;
    const int length = actor->pos[0], lateral = actor->pos[1];
    const bool inside =
        backwards ? length > -96256 && length < -57344 : length > 57344 && length < 96256;
    if (inside && lateral >= -16383 && lateral <= 16383) near[IsHome(player) ? 0 : 1] = true;
  }
  return near[0] && near[1];
}

bool TeamMateClose(int player) {
  const ACTOR* const self = ActorOf(player);
  if (!self) return false;
  for (int other = IsHome(player) ? 0 : 5, last = other + 5; other < last; ++other) {
    const ACTOR* const mate = ActorOf(other);
    if (other == player || !mate) continue;
    const int dx = (mate->pos[0] - self->pos[0]) >> 8, dy = (mate->pos[1] - self->pos[1]) >> 8;
    if (dx * dx + dy * dy <= 32 * 32) return true;
  }
  return false;
}

int PlayOnVoice(int handle, int volume, int ticks) {
  return ticks ? SND_fade(handle, ticks, volume) : SND_setvolume(handle, volume);
}

void FadeArena(int volume, int ticks) {
  for (const int handle : g_cues.arena)
    if (handle >= 0) PlayOnVoice(handle, volume, ticks);
}

}  // namespace

void CROWDCUE_Play(int cue) {
  for (int attempt = 0; attempt < kTries && cue > 0; ++attempt) {
    const auto found = std::ranges::find(g_cues.history, cue);
    const int age = static_cast<int>(found - g_cues.history.begin());
    const bool may = found == g_cues.history.end() || RandomByte() < age * 32;
    if (may && Sound_PlayFxSample(cue)) {
      std::shift_right(g_cues.history.begin(), g_cues.history.end(), 1);
      g_cues.history[0] = cue;
      return;
    }
    cue = Fallback(cue);
  }
}

void CROWDCUE_SetShotKind(int kind) { g_cues.shot_kind = kind; }

void CROWDCUE_ShotAttempt(int shooter, int value) {
  if (!Gate(100)) return;
  g_cues.shot_value = value;
  g_cues.shot_side = IsHome(shooter) ? 0 : 5;
  const int kind = g_cues.shot_kind;
  if (kind == 0 || kind == 8 || kind == 9 || kind == 10)
    CROWDCUE_Play(CrowdUnderTheBasket(shooter) ? 50 : 48);
  else if (kind == kFreeThrowKind)
    CROWDCUE_FastShot();
}

void CROWDCUE_FastShot() {
  if (!Gate(160)) return;
  if (MATCHGLOBALS.situationcount == 1 && MATCHGLOBALS.situationplayer < 0) CROWDCUE_Play(83);
}

void CROWDCUE_Rebound(int player, int kind) {
  if (!Gate(160)) return;
  if (RandomByte() < 60 && TeamMateClose(player)) return CROWDCUE_Play(57);
  const int r = RandomByte();
  if (r < 100)
    CROWDCUE_Play(IsHome(player) ? 53 : 54);
  else if (r >= 200)
    CROWDCUE_Play(52);
  else
    CROWDCUE_Play(kind == 1 ? 55 : 56);
}

void CROWDCUE_Possession(int player, int kind) {
  if (!Gate(120)) return;
  if (RandomByte() < 80) return CROWDCUE_Play(IsHome(player) ? 65 : 66);
  switch (kind) {
    case 0: return CROWDCUE_Play(67);
    case 1: return CROWDCUE_Play(IsHome(player) ? 90 : 89);
    case 2: return CROWDCUE_Play(69);
    default: return CROWDCUE_Play(64);
  }
}

void CROWDCUE_Timeout() {
  if (Gate(120)) CROWDCUE_Play(75);
}

void CROWDCUE_FoulSide(int player, int kind) {
  if (Gate(160)) CROWDCUE_Play(78 + (IsHome(player) ? 0 : 1) + (kind == 1 ? 3 : 0));
}

void CROWDCUE_Stoppage() {
  if (!Gate(160)) return;
  switch (MATCHGLOBALS.stoppagekind) {
    case kRulingTravelling: return CROWDCUE_Play(43);
    case kRulingThreeSeconds: return CROWDCUE_Play(42);
    case kRulingIllegalDefence: return CROWDCUE_Play(41);
    default: return CROWDCUE_Play(40);
  }
}

void CROWDCUE_HitHard() {
  if (Gate(40)) CROWDCUE_Play(88);
}

void CROWDCUE_Slam() {
  if (Gate(160)) CROWDCUE_Play(g_cues.shot_side == 5 ? 74 : 73);
}

void CROWDCUE_AfterBasket(int away) {
  if (g_cues.shot_kind == kSlamKind || g_cues.shot_kind == kAlleyOopSlam) return CROWDCUE_Slam();
  if (g_cues.shot_kind == kFreeThrowKind || !Gate(180)) return;
  const TEAMREC& team = TEAMRECS[away ? 1 : 0];
  const int lead = team.lead;
  if (lead < 10) g_cues.lead_latch = false;
  if ((lead >= 1 && lead <= 9) || lead < 0 || g_cues.lead_latch || RandomByte() >= 180) {
    const bool away_run = away && (team.run & 0x7FFF) > 6 && !g_cues.away_run_given;
    if (away_run && RandomByte() < 180) {
      g_cues.away_run_given = true;
      return CROWDCUE_Play(97);
    }
    return CROWDCUE_Play(away ? 96 : 94);
  }
  if (lead >= 10) g_cues.lead_latch = true;
  CROWDCUE_Play(93);
}

void CROWDCUE_ShotMissed(int player) {
  if (g_cues.shot_kind == kFreeThrowKind || !Gate(120)) return;
  const bool home = IsHome(player);
  const int base = home ? 101 : 105;
  const bool slam = g_cues.shot_kind == kSlamKind || g_cues.shot_kind == kAlleyOopSlam;
  // A ball that touched the rim or the board is no air ball.
  if (CURRENTBALL->touches > 0 || RandomByte() > 199 || slam) {
    if (g_cues.shot_value < 3) {
      if (home && HomeShootsBadly() && RandomByte() < 40) return CROWDCUE_Play(103);
      if (PlayerShootsBadly(player) && RandomByte() < 100) return CROWDCUE_Play(home ? 104 : 108);
    }
    return CROWDCUE_Play(base);
  }
  CROWDCUE_Play(home ? 102 : 106);
}

void CROWDCUE_Block(int player) {
  if (Gate(160)) CROWDCUE_Play(IsHome(player) ? 113 : 114);
}

void CROWDCUE_ShotClock() {
  if (MATCHGLOBALS.shotclock > kShotClockCue) g_cues.shot_clock_given = false;
  if (!Gate(160) || g_cues.shot_clock_given) return;
  const int state = CURRENTBALL->state;
  if (MATCHGLOBALS.shotclock <= kShotClockCue && (state == kBallHeld || state == kBallLoose)) {
    g_cues.shot_clock_given = true;
    CROWDCUE_Play(71);
  }
}

void CROWDCUE_LateClock() {
  if (!Gate(220) || g_cues.late_clock_given) return;
  const int holder = CURRENTBALL->holder;
  if (!GAMESETUP.shotclock || MATCHGLOBALS.shotclock < MATCHGLOBALS.gameclock ||
      MATCHGLOBALS.period <= 2 || holder < 0 || holder > 9)
    return;
  const int lead = TeamOf(holder).lead;
  if (lead < -2 || lead > 0) return;
  g_cues.late_clock_given = true;
  CROWDCUE_Play(115);
}

void CROWDCUE_AfterInbound() {
  if (!Gate(80)) return;
  CROWDCUE_Play(CURRENTBALL->state == kBallDead && !IsSpecialSituation() ? 45 : 44);
}

void CROWDCUE_Ambient() {
  if (GAMESETUP.threepoint) return;
  const int gate = GAMESETUP.practice || GAMESETUP.courtflag ? 200 : 210;
  if (RandomByte() > gate) return;
  const uint32_t now = TIMER_ticks();
  if (static_cast<int32_t>(now - g_cues.ambient_due) < 0) return;
  g_cues.ambient_due = now + RandomByte() * 3 + 10;
  if (MATCHGLOBALS.gameclock == 0 || CURRENTBALL->state >= 128 || IsSpecialSituation()) return;
  CROWDCUE_Play((RANDOM_next() & 0xFFFF) % 12 + kFirstAmbient);
}

void CROWDCUE_Encourage() {
  if (Gate(120)) CROWDCUE_Play(84);
}

void CROWDCUE_StartPeriod() {
  g_cues.history = {};
  g_cues.shot_clock_given = g_cues.late_clock_given = false;
  g_cues.lead_latch = g_cues.away_run_given = false;
  g_cues.ambient_due = TIMER_ticks() + RandomByte() * 6;
}

void CROWDCUE_NewPossession() { g_cues.chant_given = false; }
bool CROWDCUE_ChantGiven() { return g_cues.chant_given; }
void CROWDCUE_SetChantGiven() { g_cues.chant_given = true; }

void CROWDCUE_StartArenaLoops() {
  g_cues.arena = {-1, -1, -1, -1};
  const int bank = Sound_GetBankHandle(kCourtBank);
  if (bank < 0 || audio::g_status < 0) return;
  for (int i = 0; i < 2; ++i) {
    SNDPLAYOPTS options;
    options.volume = 0;
    g_cues.arena[2 + i] = SNDBANK_play(bank, kArenaLoopSamples[i], &options);
  }
  g_cues.arena_paused = true;
  CROWDCUE_ResumeArenaLoops();
}

void CROWDCUE_ResumeArenaLoops() {
  if (!g_cues.arena_paused || GAMESETUP.sfxvol == 0) return;
  FadeArena(GAMESETUP.crowdvol, kArenaFadeIn);
  g_cues.arena_paused = false;
}

void CROWDCUE_PauseArenaLoops() {
  if (g_cues.arena_paused) return;
  FadeArena(0, kArenaFadeOut);
  g_cues.arena_paused = true;
}

void CROWDCUE_StopArenaLoops() {
  for (int& handle : g_cues.arena) SND_stop(std::exchange(handle, -1));
}

void CROWDCUE_SetArenaVolume() { FadeArena(GAMESETUP.crowdvol, 0); }
