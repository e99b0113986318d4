#include "game/audio/hooks/match_hooks.h"

#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_cues.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/match_effects.h"
#include "game/audio/music.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/text_table.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/player.h"
#include "game/state/random.h"
#include "game/state/team_record.h"
#include "sound/sound.h"

namespace {

MatchHookViews g_views;
MatchHookState g_state;
bool g_andone;  // the last foul came on a make: the next basket is an and-one

// The crowd's reaction sides.
constexpr int kHome = 0;
constexpr int kAway = 5;
// Crowd chant choices.
constexpr int kChantNone = -1;
constexpr int kChantOoh = 28;
constexpr int kChantCheer = 29;
constexpr int kChantGroan = 30;
// Effects of the court's bank.
enum Effect : int {
  kSwish = 0,
  kBackboard = 1,
  kRimHard = 2,
  kRimSoft = 3,
  kBasket = 4,
  kPass = 6,
  kGround = 8,
  kHit = 9,
  kBuzzer = 10,
  kClockBeep = 11,
  kTimeoutWhistle = 12,
  kHorn = 14,
  kDeflect = 15,
  kCountdown = 26,  // less the second
};
constexpr int kSlamKind = 2;
constexpr int kAlleyOopSlamKind = 11;
constexpr int kFreeThrowKind = 6;
constexpr int kThreeKind = 3;

bool OneOnOne() { return GAMESETUP.oneonone != 0; }
bool Shootout() { return GAMESETUP.threepoint != 0; }
bool Practice() { return GAMESETUP.practice != 0; }
bool Playground() { return GAMESETUP.courtflag != 0; }
bool Stoppage() { return MATCHGLOBALS.stoppage != 0; }
bool IsHome(int player) { return player >= 0 && player < 5; }
bool IsAway(int player) { return player >= 5 && player < 10; }
bool Slam(int kind) { return kind == kSlamKind || kind == kAlleyOopSlamKind; }

void Chant(int choice) { CROWDSND_SetPendingShout(choice); }
void Crowd(int kind, int side) { CROWDSND_React(kind, side); }
void EndAccumulator() { CROWDSND_AddExcitement(0); }
void StopRamp() { CROWDSND_Override(0, 0, 0, 0); }

void Expression(int player, int row) {
  if (g_views.expression && player >= 0 && player < 10) g_views.expression(player, row);
}
void Flashes(int least, int most) {
  if (g_views.flash_start) g_views.flash_start(least, most);
}

// An on-court player's rating of the match, 0 when the slot is empty.
int Rating(int player) {
  if (player < 0 || player >= 10) return 0;
  const ACTOR* actor = ACTOR_Object(player);
  return actor ? actor->rating[0] : 0;
}

// The basket that a player's team attacks: 1 at -x, else 0.
int BasketOf(int player) {
  const int side = IsAway(player) ? 1 : 0;
  return TEAMRECS[side].direction < 0 ? 1 : 0;
}

// A chance of n in 1024 from the first random stream.
bool Chance(int n) { return (RAND_NextGame() & 1023) < n; }

// The away side's reaction when an all-star team plays, or the other one.
void AwayCrowd(int allstar_kind, int chant, int kind) {
  if (g_state.allstar) return Crowd(allstar_kind, kAway);
  Chant(chant);
  Crowd(kind, kAway);
}

// Once a stoppage: the buzzer and the substitution horn share it.
bool FirstOfStoppage() {
  if (g_state.stoppageonce) return false;
  g_state.stoppageonce = true;
  return true;
}

void Show(int id, int value, const char* text = nullptr) {
  if (g_views.overlay_show) g_views.overlay_show(id, value, text);
}
void Cancel(int id) {
  if (g_views.overlay_cancel) g_views.overlay_cancel(id);
}

// By ruling type 1-20: the class of its caption and the key of its text.
struct RulingCaption {
  int captionclass;
  const char* key;
};
constexpr RulingCaption kRulings[] = {
    {0, nullptr},
    {1, "GLOBALTXT_DEFENSIVE_FOUL"},
    {0, "GLOBALTXT_OFFENSIVE_FOUL"},
    {0, "GLOBALTXT_OFFENSIVE_FOUL"},
    {0, "GLOBALTXT_BALL_CLEARING_VIOLATION"},
    {0, "GLOBALTXT_OUT_OF_BOUNDS"},
    {0, "GLOBALTXT_BACKCOURT_VIOLATION"},
    {0, "GLOBALTXT_TRAVELLING"},
    {0, "GLOBALTXT_GOALTENDING_2PTS"},
    {0, "GLOBALTXT_GOALTENDING_3PTS"},
    {0, "GLOBALTXT_3_IN_KEY"},
    {0, "GLOBALTXT_SHOT_CLOCK_VIOLATION"},
    {0, "GLOBALTXT_5S_VIOLATION"},
    {0, "GLOBALTXT_10S_VIOLATION"},
    {0, "GLOBALTXT_ILLEGAL_DEFENSE"},
    {2, "GLOBALTXT_TECHNICAL_FOUL"},
    {1, "GLOBALTXT_FLAGRANT_FOUL"},
    {1, "GLOBALTXT_TECHNICAL_FOUL"},
    {0, "GLOBALTXT_FOULED_OUT"},
    {3, "GLOBALTXT_INJURIED_FOR_GAME"},
    {3, "GLOBALTXT_INJURIED_FOR_QTR"},
};
constexpr int kRulingCount = sizeof(kRulings) / sizeof(kRulings[0]);

// The call's caption: overlay class + 37, or + 38 for an offensive foul (type 3 outside
// one-on-one, and type 2); classes 1-3 outside one-on-one also show the foul caption.
void ShowCall(int ruling, int player) {
  if (ruling < 1 || ruling >= kRulingCount) return;
  const RulingCaption& call = kRulings[ruling];
  const char* key = call.key;
  if (OneOnOne() && (ruling == 8 || ruling == 9)) key = "GLOBALTXT_GOALTENDING";
  const char* text = TEXT_Get(key);
  if (ruling == 3 && !OneOnOne())
    Show(call.captionclass + 38, player, text);
  else if (ruling != 3)
    Show(call.captionclass + (ruling == 2 ? 38 : 37), player, text);
  if (OneOnOne() && (ruling == 1 || ruling == 3)) {
    Cancel(48);
    Show(49, ruling == 3 ? 3 : 2);
  }
  if (!OneOnOne() && call.captionclass >= 1) Show(28, player);
}

int PeriodIndex() {
  const int period = MATCHGLOBALS.period;
  return period < 4 ? period : 4 + MATCHGLOBALS.overtimes;
}

}  // namespace

MatchHookViews& HOOKS_Views() { return g_views; }
MatchHookState& HOOKS_State() { return g_state; }

void HOOKS_Reset() {
  g_state = MatchHookState{};
  g_state.deferredcomment = -1;
  g_andone = false;
}

// Match and period.

void Event_MatchRestart() {
  if (Sound_HasCrowdBank()) CROWDSND_Start();
  Sound_SetReverbSet();
  GAMESETUP.pausedby = -1;
  g_state.deferredcomment = -1;
}

void Event_MatchStart() {
  HOOKS_Reset();
  Event_MatchRestart();
}

void Event_GameOverAudio() {
  CROWDSND_Stop();
  Sound_FreeCrowdBank();
  if (OneOnOne()) {
    Music_StopTimer();
    Music_Fade(50, true);
    Music_Stop();
  }
  if (Playground()) CROWDCUE_StopArenaLoops();
}

void Event_StartQuarterFirst() {
  if (Playground()) CROWDCUE_StartArenaLoops();
  CROWDSND_Override(1, 70, 300, 0);
  Event_PeriodStartCommon();
}

void Event_StartQuarter() {
  g_state.periodindex = PeriodIndex();
  CROWDCUE_StartPeriod();
  Event_PeriodStartCommon();
  CROWDSND_StartPeriod(MATCHGLOBALS.period);
  if (MATCHGLOBALS.period > 0) StopRamp();
  Crowd(5, kHome);
}

void Event_StartQuarterShort() {
  g_state.periodindex = PeriodIndex();
  EndAccumulator();
}

void Event_PeriodStartCommon() {
  if (Shootout()) return;
  if (OneOnOne()) {
    Sound_Resume();
  } else if (MATCHGLOBALS.period > 0) {
    Show(32, -1);
  }
}

void Event_EndOfGame() {
  if (Practice() && !OneOnOne()) return;
  if (OneOnOne()) {
    RAND_NextGame();  // the bit that picks the celebration scene
    Show(49, 7);
  }
}

void Event_MatchEndCleanup() {
  Music_StopIfOn();
  SND_service();
  speech_update();
  SPEECH_StopAll();
  if (g_views.flash_stop) g_views.flash_stop();
  StopRamp();
  EndAccumulator();
}

void Event_EndOfPeriodBuzzer() {
  if (FirstOfStoppage()) Sound_PlayEffect(kBuzzer);
}

void Event_Nop3() {}
void Event_Nop4() {}

// Shots and scoring.

void Event_ShotAttempt(int player, int kind) {
  const int last = g_state.lastshotkind;
  g_state.dunk = 0;
  if (kind == kThreeKind)
    Flashes(1, 5);
  else if (kind == 1)
    Flashes(3, 8);
  else if (last == 3 || last == 7 || last == 8 || last == 10)
    Flashes(1, 5);
  CURRENTBALL->shooterside = static_cast<int16_t>(IsAway(player) ? kAway : kHome);
  if (!Stoppage()) {
    if (IsAway(player)) {
      const ACTOR* shooter = ACTOR_Object(player);
      if (shooter && shooter->player && shooter->player->PLAYERID == 509 &&
          TEAMRECS[0].teamid == 27) {
        Chant(kChantOoh);
        Crowd(4, kAway);
      } else if (g_state.allstar) {
        Crowd(2, kAway);
      } else if ((RAND_Next() & 1023) < 256) {
        Chant(kChantNone);
        Crowd(5, kAway);
      }
    } else {
      Crowd(2, kHome);
    }
  }
  CROWDCUE_ShotAttempt(player, kind);
  if (kind == kThreeKind) Sound_StarPlayerCue(player);
  if (Shootout()) return;
  const ACTOR* shooter = player >= 0 && player < 10 ? ACTOR_Object(player) : nullptr;
  if (shooter && shooter->shotstate != 50) Expression(player, 4);
  for (int other = 0; other < 10; ++other)
    if (other != player && ACTOR_Object(other) && Rating(other) < 64) Expression(other, 17);
}

void Event_ShotRelease(int facingaway) { g_state.facingaway = facingaway != 0; }

void Event_ShooterExpression(int player) {
  Expression(player, Rating(player) < 32 && !Shootout() ? 3 : 2);
}

void Event_RimShake(int shooter, int flag) {
  if (flag && g_views.shake_start) g_views.shake_start(BasketOf(shooter), 14.5f);
  const ACTOR* actor = shooter >= 0 && shooter < 10 ? ACTOR_Object(shooter) : nullptr;
  const int slot = actor ? actor->rosterslot + (IsAway(shooter) ? 12 : 0) : 0;
  g_state.deferredcomment = slot << 8 | 8;
}

void Event_ShakeVariant(int shooter) {
  if (g_views.shake_hold) g_views.shake_hold(BasketOf(shooter), 17.0f);
}

void Event_ShakeReset(int) {
  if (g_views.shake_release) g_views.shake_release();
}

void Event_Slam(int kind, int player) {
  g_state.lastshotkind = kind;
  if (Slam(kind)) {
    g_state.dunk = 1;
    if (IsHome(player)) {
      Chant(kChantCheer);
      Crowd(0, kHome);
    } else {
      AwayCrowd(0, kChantGroan, 4);
    }
  }
  CROWDCUE_SetShotKind(kind);
  if (kind == kFreeThrowKind) Expression(player, 13);
}

void Event_ShotScored(int side, int player, int kind) {
  Sound_PlayEffect(kBasket);
  if (MATCHGLOBALS.periodover) return;
  const bool home = side == 0;
  if (Shootout()) {
    StopRamp();
    Crowd(kind == 1 ? 2 : 0, kHome);
    return;
  }
  if (kind == 3) {
    if (home) {
      Chant(kChantCheer);
      Crowd(0, kHome);
      if (g_andone) Crowd(2, kHome);
    } else {
      AwayCrowd(0, kChantNone, 4);
    }
  } else if (kind == 1) {
    if (home) {
      Chant(kChantCheer);
      Crowd(0, kHome);
    } else {
      AwayCrowd(0, kChantOoh, 5);
    }
  } else if (!home) {
    AwayCrowd(0, kChantNone, 4);
  } else if (g_andone) {
    Chant(kChantCheer);
    Crowd(0, kHome);
  } else {
    if (Rating(player) < 120 && CROWDSND_Level() > 80 && MATCHGLOBALS.period > 1 &&
        MATCHGLOBALS.gameclock < 10800)
      Chant(kChantCheer);
    Crowd(2, kHome);
  }
  g_andone = false;
  EndAccumulator();
}

void Event_Assist(int passer) {
  if (passer < 0) return Crowd(3, kAway);
  Crowd(4, g_state.allstar ? kAway : kHome);
}

void Event_AfterBasket(int sideword, int scorer) {
  if (MATCHGLOBALS.periodover) return;
  CROWDCUE_AfterBasket(sideword != 0);
  if (sideword == 0 || g_state.allstar) Crowd(2, sideword);
  if (g_state.dunk == 0 && !Slam(g_state.lastshotkind)) Expression(scorer, 22);
  if (Stoppage() || Shootout()) return;
  const int first = IsAway(scorer) ? 0 : 5;
  for (int other = first; other < first + 5; ++other) Expression(other, 23);
}

void Event_ShotMissed(int shooter) {
  CROWDCUE_ShotMissed(shooter);
  if (IsHome(shooter)) {
    Chant(kChantGroan);
    if (Stoppage()) Crowd(2, kHome);
  } else if (Stoppage()) {
    Chant(kChantCheer);
    Crowd(0, kAway);
  } else {
    Crowd(g_state.allstar ? 4 : 0, kAway);
  }
  g_andone = false;
  int row = 12;
  if (CURRENTBALL->scorestate == kScoreFreeThrow)
    row = 14;
  else if (MATCHGLOBALS.whistle[0] || MATCHGLOBALS.whistle[1])
    row = 25;
  Expression(shooter, row);
}

void Event_CelebrateExpression(int player) {
  Expression(player, Slam(g_state.lastshotkind) ? 1 : 0);
}

void Event_FakeShot(int player) { Crowd(IsAway(player) ? 5 : 4, IsAway(player) ? kAway : kHome); }

void Event_RateHighlight(int) {}
void Event_RimCaption(int) {}

// The ball, contact and possession.

void Event_BackboardHit(int flag) {
  if (flag) Sound_PlayEffect(kBackboard);
  ++g_state.backboardhits;
  if (CURRENTBALL->shooterside == kHome) Crowd(5, kHome);
}

void Event_RimHit(int strength) {
  if (MATCHGLOBALS.shotclock < 0) MATCHGLOBALS.shotclock = 1440;
  if (strength > 1)
    Sound_PlayEffect(kRimHard);
  else if (strength == 1)
    Sound_PlayEffect(kRimSoft);
  ++g_state.rimhits;
  if (CURRENTBALL->shooterside == kHome)
    Crowd(5, kHome);
  else if (g_state.allstar)
    Crowd(5, kAway);
}

void Event_NetSwish() {
  Sound_PlayEffect(kSwish);
  ++g_state.swishes;
}

void Event_BallBounce(int, int flag) {
  const BALLREC& ball = *CURRENTBALL;
  g_state.contactspeed = ball.vel[0] * ball.vel[0] + ball.vel[1] * ball.vel[1];
  if (flag)
    Flashes(5, 10);
  else
    Flashes(3, 8);
  Sound_StarPlayerCue(-1);
}

void Event_GotPass(int receiver) {
  Sound_PlayEffect(kPass);
  if (Stoppage()) return;
  if (IsHome(receiver)) {
    Crowd(Rating(receiver) >= 200 ? 5 : 2, kHome);
  } else if (g_state.allstar && Rating(receiver) < 200 && receiver < 10 &&
             CURRENTBALL->holder < 10) {
    Crowd(2, kAway);
  }
}

void Event_PassCommentary(int, int, int passer) {
  CURRENTBALL->possession = static_cast<int16_t>(IsAway(passer) ? kAway : kHome);
}

void Event_TipOff(int winner) {
  StopRamp();
  if (IsAway(winner))
    Crowd(g_state.allstar ? 2 : 5, kAway);
  else
    Crowd(0, kHome);
}

void Event_GotBall(int, int player, int) {
  CROWDCUE_Possession(player, 1);
  if (IsHome(player)) {
    Crowd(1, kHome);
  } else {
    Crowd(2, kHome);
    EndAccumulator();
  }
}

void Event_Block(int blocker) {
  if (Chance(255)) Show(14, blocker);
  CROWDCUE_Block(blocker);
  if (g_state.allstar) {
    Crowd(2, kAway);
  } else if (IsHome(blocker)) {
    Chant(kChantCheer);
    Crowd(0, kHome);
  } else {
    Crowd(1, kAway);
  }
  Expression(blocker, 24);
}

void Event_OffRebound(int player) {
  if (Chance(153)) Show(16, player);
  CROWDCUE_Rebound(player, 1);
  if (g_state.allstar)
    Crowd(4, kAway);
  else
    Crowd(IsHome(player) ? 2 : 3, kHome);
}

void Event_DefRebound(int player) {
  if (Chance(153)) Show(16, player);
  CROWDCUE_Rebound(player, 0);
  if (g_state.allstar) Crowd(4, kAway);
  if (IsHome(player))
    Crowd(2, kHome);
  else
    Crowd(3, kAway);
  EndAccumulator();
}

void Event_Steal(int thief) {
  if (Chance(511)) Show(15, thief);
  if (g_state.allstar) {
    Crowd(2, kAway);
  } else if (IsHome(thief)) {
    Chant(kChantCheer);
    Crowd(0, kHome);
  } else {
    Chant(kChantGroan);
    Crowd(1, kAway);
  }
  Expression(thief, 6);
  if (IsAway(thief)) EndAccumulator();
}

void Event_BallDeflect(int player) {
  Sound_PlayEffect(kDeflect);
  if (IsHome(player)) {
    RAND_NextGame();
    Crowd(2, kHome);
  } else {
    Crowd(3, kAway);
    EndAccumulator();
  }
}

void Event_PlayerFall(int player) {
  if (IsAway(player)) Crowd(2, kHome);
  Expression(player, 8);
}

void Event_HitHard(int player) {
  if (IsAway(player)) Crowd(5, kHome);
  Sound_PlayEffect(kHit);
  CROWDCUE_HitHard();
}

void Event_PlayerHit(int player) {
  if (IsAway(player)) Crowd(5, kHome);
  Sound_PlayEffect(kHit);
}

void Event_HitGround(int player) {
  if (IsAway(player)) {
    Crowd(2, kHome);
  } else if (IsHome(player)) {
    Chant(kChantOoh);
    Crowd(1, kHome);
  }
  Sound_PlayEffect(kGround);
}

void Event_Injury(int player, int kind) {
  Crowd(1, IsAway(player) ? kAway : kHome);
  Expression(player, kind == 1 ? 10 : 9);
}

void Event_PlayerExpression(int player) { Expression(player, RAND_NextGame() & 1 ? 19 : 18); }

void Event_NewPossession(int) { CROWDCUE_NewPossession(); }

void Event_CrowdChant() {
  if (g_state.crowdspeech || Practice() || Playground() || Shootout()) return;
  if ((RAND_Next() & 255) > 80) return;
  const int holder = CURRENTBALL->holder;
  if (holder < 0 || holder >= 10) return;
  const ACTOR* actor = ACTOR_Object(holder);
  if (!actor) return;
  const int direction = TEAMRECS[IsAway(holder) ? 1 : 0].direction;
  if ((direction < 0 && actor->pos[0] >= 0) || (direction > 0 && actor->pos[0] <= 0)) return;
  CROWDCUE_Play(70);
  g_state.crowdspeech = true;
}

void Event_DefenseCall() { Sound_StarPlayerCue(-1); }

void Event_ScoreDiffCrowd() {}

// Fouls, stoppages and the clocks.

void Event_Foul(int ruling, int player) {
  if (ruling >= 1 && ruling <= 3) RAND_NextGame();
  if (ruling == 8 || ruling == 9) Show(33, 0);
  switch (ruling) {
    case 1: CROWDCUE_FoulSide(player, 0); break;
    case 2:
    case 3: CROWDCUE_FoulSide(player, 1); break;
    case 5: CROWDCUE_Possession(player, 0); break;
    case 7:
    case 10:
    case 14: CROWDCUE_Stoppage(); break;
    case 11: CROWDCUE_Possession(player, 2); break;
    default: break;
  }
  ShowCall(ruling, player);
  if (IsAway(player)) {
    Crowd(2, kAway);
  } else {
    Chant(kChantOoh);
    Crowd(3, kHome);
  }
  g_andone = true;
  EndAccumulator();
}

void Event_AnnounceCall(int) {}

void Event_InboundOrFoul(int away) {
  if (!away) Sound_StarPlayerCue(-1);
  EndAccumulator();
}

void Event_AfterInbound() { CROWDCUE_AfterInbound(); }

void Event_FreeThrowHype(int) {
  EndAccumulator();
  if (CROWDSND_Level() < 50) Crowd(4, kHome);
  RAND_NextGame();  // the caption's draw
  EndAccumulator();
}

void Event_Timeout(int side) {
  EndAccumulator();
  CROWDCUE_Timeout();
  Show(41, side);
  Sound_PlayEffect(kTimeoutWhistle);
  if (side != 0)
    Crowd(2, kAway);
  else if (g_state.allstar)
    Crowd(4, kAway);
  else
    Crowd(5, kHome);
}

void Event_Substitution(int side, int incoming, int outgoing) {
  if (FirstOfStoppage()) Sound_PlayEffect(kHorn);
  if (g_views.overlay_substitution) g_views.overlay_substitution(side, incoming, outgoing);
  EndAccumulator();
}

void Event_ClockTick(int previous) {
  const int clock = MATCHGLOBALS.gameclock;
  const int second = Shootout() ? (clock + 50) / 60 : clock / 60;
  if (clock == 0) Event_ClockZero();
  if (second == previous) return;
  if (Shootout()) {
    if (second >= 1 && second <= 5) Sound_PlayEffect(kCountdown - second);
  } else if (second <= 3) {
    Sound_PlayEffect(kClockBeep);
  }
  CROWDCUE_LateClock();
}

void Event_ClockZero() {
  if (Shootout())
    Event_EndOfPeriodBuzzer();
  else
    Sound_PlayEffect(kBuzzer);
}

void Event_ShotClock(int previous) {
  const int second = MATCHGLOBALS.shotclock / 60;
  const int holder = CURRENTBALL->holder;
  if (previous >= 5 && second < 5 && CURRENTBALL->possession == kHome) CROWDSND_AddExcitement(30);
  if (MATCHGLOBALS.shotclock == 0) {
    Sound_PlayEffect(kBuzzer);
    if (IsHome(holder))
      Crowd(3, kHome);
    else
      Crowd(0, kAway);
  } else if (MATCHGLOBALS.gameclock > 300 && second != previous && second < 4) {
    Sound_PlayEffect(kClockBeep);
  }
  if (second != previous) CROWDCUE_ShotClock();
}

void Event_PauseBegin() {
  if (!Shootout() || GAMESETUP.pausedby >= 0) Sound_Pause();
  if (g_views.overlay_purge) g_views.overlay_purge();
}

void Event_PauseEnd() {
  if (MATCHGLOBALS.gameclock != MATCHGLOBALS.periodstart && MATCHGLOBALS.matchover != 98) {
    StopRamp();
    if (!Stoppage()) Show(31, 0);
  }
  Sound_Resume();
}

void Event_PlayCallText(int, int, int, int) {}

void Event_ReplayOverlay() {
  if (g_views.overlay_purge) g_views.overlay_purge();
  Show(36, 0, TEXT_Get("GLOBALTXT_AUTO_REPLAY"));
}

void Event_ReplayEnd(int) { EndAccumulator(); }

// One-on-one.

void Event_OneCheckHint(int) {}
void Event_PlayerStatOverlay(int) {}
void Event_OverlayZero() { Cancel(48); }
void Event_OverlayZeroB() { Event_OverlayZero(); }
void Event_OverlayZeroC() { Show(49, 0); }
void EMOTE_PlayForStoppage() {}

// Every tick.

void Event_AudioTick() {
  if (!Stoppage()) g_state.stoppageonce = false;
  CROWDCUE_Ambient();
  CROWDSND_Update();
}

void Event_SceneAudioTick() {
  CROWDSND_Update();
  speech_update();
}

void Event_ClearFlags() {
  if (IsHome(CURRENTBALL->holder)) {
    Chant(kChantNone);
    CROWDSND_AddExcitement(40);
  }
}

void Event_Nop() {}
void Event_PossessionStart() {}
void Event_Nop2() {}
void Event_AfterLoop() {}
void Event_Nop5() {}
void Event_Nop6() {}
void Event_Nop7() {}
void Event_Nop8() {}

void Event_IntroCrowd() {
  if ((RAND_Next() & 255) < 75) Crowd(5, kAway);
}

void Event_IntroBegins(int value) {
  if (value == -1) {
    Crowd(0, kHome);
    Flashes(5, 10);
    CROWDSND_AddExcitement(50);
  } else {
    Crowd(value ? 5 : 2, value ? kAway : kHome);
  }
}

void Event_PauseCameraName() {}
