#include "game/audio/jingle_cues.h"

#include "game/audio/jingles.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/random.h"
#include "game/state/team_record.h"

namespace {

JingleCue g_cue = {0, 0, -1, 0, 0, 0};

constexpr int kTimeoutDelay = 60;
constexpr int kRunHoldAway = 540;  // a visitor holds the ball
constexpr int kRunHoldHome = 720;
constexpr uint16_t kRunCount = 0x7FFF;

bool NoArena() { return GAMESETUP.oneonone || GAMESETUP.practice || GAMESETUP.threepoint; }

void Play() { Ditty_PlayKind(g_cue.kind, MATCHGLOBALS.gameclock); }

bool HomeHolds() {
  const int holder = CURRENTBALL->holder;
  return holder >= 0 && holder < 5;
}

}  // namespace

JingleCue& JINGLE_State() { return g_cue; }

void JINGLE_Reset() {
  g_cue.delay = -1;
  g_cue.type = 0;
  g_cue.hold = 0;
  g_cue.cooldown = 0;
}

int JINGLE_Cue(int kind, int type, int argument) {
  if (MATCHGLOBALS.situation != kSituationNone || NoArena()) return -1;
  if (g_cue.type != 0) {
    if ((kind == kDittyFirstList && g_cue.kind & kDittyEither) || kind == g_cue.kind) return -1;
    JINGLE_Stop();
  }
  g_cue.type = type;
  g_cue.kind = kind;
  g_cue.hold = kJingleHold;
  JINGLE_Start(kind, argument, type == kJingleInbound ? kTimeoutDelay : 0);
  return 0;
}

// The sound manager has no effects loop of its own to fade under the jingle.
void JINGLE_Start(int kind, int argument, int delay) {
  if (g_cue.delay == 0) Ditty_Stop();
  g_cue.kind = kind;
  g_cue.argument = argument;
  g_cue.delay = delay;
  if (delay == 0) Play();
}

void JINGLE_Stop() {
  g_cue.hold = 0;
  g_cue.type = 0;
  if (g_cue.delay == 0) Ditty_Stop();
  g_cue.delay = -1;
}

void JINGLE_Tick() {
  if (g_cue.delay > 0 && --g_cue.delay == 0) Play();
  if (g_cue.type != 0) {
    const int hold = g_cue.hold--;
    if (hold <= 1 || (g_cue.kind == kDittyLateLists && HomeHolds())) JINGLE_Stop();
    return;
  }
  if (g_cue.cooldown > 0) {
    --g_cue.cooldown;
    return;
  }
  if (CURRENTBALL->holder < 0) return;
  const int chance = GAMESETUP.mode == kModePlayoffs ? 192 : 160;
  if ((RAND_NextGame() & 255) < chance) JINGLE_MomentumCheck();
}

void JINGLE_MomentumCheck() {
  const bool run = (TEAMRECS[1].run & kRunCount) > 5;
  const bool trailing = TEAMRECS[1].score - TEAMRECS[0].score > 6;
  if (!run && !trailing) return;
  const int holder = CURRENTBALL->holder;
  const bool away_holds = holder >= 5 && holder < 10;
  const int kind = away_holds ? kDittyLateLists : kDittyFirstList | kDittySecondList;
  if (JINGLE_Cue(kind, away_holds ? kJingleVisitorsRun : kJingleHomeTrailing, 3) != 0) return;
  if (g_cue.hold != kJingleHold) return;
  g_cue.hold = away_holds ? kRunHoldAway : kRunHoldHome;
  g_cue.cooldown = kJingleHold;
}
