#include "game/audio/hooks/match_hooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "game/audio/commentary/announcer.h"
#include "game/audio/commentary/colour.h"
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_cues.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/jingle_cues.h"
#include "game/audio/jingles.h"
#include "game/audio/match_effects.h"
#include "game/audio/music.h"
#include "game/audio/speech/speech_banks.h"
#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/input/input_service.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/player.h"
#include "game/state/random.h"
#include "game/state/team_record.h"
#include "game/state/user_record.h"
#include "sound/sound.h"

namespace {

MatchHookViews g_views;
MatchHookState g_state;
bool g_andone;  // the last foul came on a make: the next basket is an and-one

// The crowd's reaction sides.
constexpr int kHome = 0;
constexpr int kAway = 5;
constexpr int kHomePlayer0 = 0;  // the object id of the home side's first player
constexpr int kAwayPlayer0 = 5;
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

// The referee's signals, made only while the referee option puts him on court.
constexpr int kRefThreeTry = 666;
constexpr int kRefThreeGood = 667;
constexpr int kRefTwoGood = 713;
constexpr int kRefFreeThrows = 714;
constexpr int kRefNoBasket = 719;
constexpr int kRefInbound = 738;
bool RefereeOn() { return GAMESETUP.referee != 0; }
void Signal(int clip) {
  if (g_views.referee_signal) g_views.referee_signal(clip);
}
void SignalFoul() {
  if (g_views.referee_foul) g_views.referee_foul();
}
int RefereeSignal() { return g_views.referee_clip ? g_views.referee_clip() : -1; }
// The free throws that this stoppage gives: the record keeps its count once they are taken, and
// its shooter goes back to none.
int FreeThrowsToCome() {
  return MATCHGLOBALS.freethrow.shooter >= 0 ? MATCHGLOBALS.freethrow.count : 0;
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

// The jingle that plays now, not one that waits for its start.
void StopPlayingJingle() {
  if (JINGLE_State().delay == 0) JINGLE_Stop();
}

int Slot(int player) { return PBP_RosterSlot(player); }

void Hint(int value) { Show(48, value); }

// A user's index for the player he controls, -1 none.
int UserOf(int player) {
  const ACTOR* actor = player >= 0 && player < 10 ? ACTOR_Object(player) : nullptr;
  return actor && actor->user > 0 ? actor->user - 1 : -1;
}

bool StatsFlag(int player) {
  const ACTOR* actor = player >= 0 && player < 10 ? ACTOR_Object(player) : nullptr;
  return actor && actor->statsflag != 0;
}

bool Exhibition() { return GAMESETUP.mode == kModeExhibition; }

// One of a run, a drought, or the caption of the rim itself.
void RunOrDrought(int r) {
  if (r > 408) return;
  if (g_views.overlay_is_run && g_views.overlay_is_run())
    Show(34, 0);
  else if (g_views.overlay_is_drought && g_views.overlay_is_drought())
    Show(35, 0);
  else
    Show(33, 0);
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
  g_state.ratingtime = -1;
  g_andone = false;
}

void HOOKS_ResetRating() {
  g_state.ratingtime = -1;
  g_state.rating = 0;
}

// Match and period.

void Event_MatchRestart() {
  if (Sound_HasCrowdBank()) CROWDSND_Start();
  JINGLE_Reset();
  PBP_MatchStart();
  Sound_SetReverbSet();
  GAMESETUP.pausedby = -1;
  ColourComment_Reset();
}

void Event_MatchStart() {
  HOOKS_Reset();
  Event_MatchRestart();
  // A key pressed while the match loaded was meant for what came before it.
  USERINPUT_TakeKeyPress();
}

void Event_GameOverAudio() {
  ColourComment_End();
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
  const bool again = GAMESETUP.restart || GAMESETUP.restoredmatch;
  if (!Shootout() && !Practice() && !again && !Playground()) SPEECH_GameIntro();
  CROWDSND_Override(1, 70, 300, 0);
  Event_PeriodStartCommon();
}

void Event_StartQuarter() {
  g_state.periodindex = PeriodIndex();
  PBP_ResetPeriod();
  ColourComment_ResetPeriod();
  CROWDCUE_StartPeriod();
  Event_PeriodStartCommon();
  CROWDSND_StartPeriod(MATCHGLOBALS.period);
  if (MATCHGLOBALS.period > 0) StopRamp();
  Crowd(5, kHome);
  if (!Shootout() && !OneOnOne() && !Practice() && !Playground() && MATCHGLOBALS.period > 0)
    PBP_PeriodSummary();
}

void Event_StartQuarterShort() {
  g_state.periodindex = PeriodIndex();
  PBP_OnPeriodTie();
  EndAccumulator();
}

void Event_PeriodStartCommon() {
  if (Shootout()) return;
  if (OneOnOne()) {
    Sound_Resume();
  } else if (MATCHGLOBALS.period > 0) {
    Show(32, -1);
  }
  if (MATCHGLOBALS.period > 0) JINGLE_Cue(kDittyFirstList, kJinglePeriod, 3);
}

void Event_EndOfGame() {
  if (Practice() && !OneOnOne()) return;
  if (OneOnOne()) {
    // A random bit chooses between the home player's two celebrations.
    const char* scene = TEAMRECS[1].score >= TEAMRECS[0].score ? "1on1cel2.seb"
                        : (RAND_NextGame() & 1) != 0           ? "1on1cel3.seb"
                                                               : "1on1cel1.seb";
    if (g_views.scene_start) g_views.scene_start(kHomePlayer0, scene, kHomePlayer0);
    Show(49, 7);
    return;
  }
  // The winners of a game decided in the fourth period or in overtime celebrate on the floor,
  // with the players out of play shown for the scene.
  const int home = TEAMRECS[0].score, away = TEAMRECS[1].score;
  int side = 0;
  if (Shootout() || MATCHGLOBALS.period < 3 || home == away || !g_views.end_celebration ||
      !g_views.end_celebration(home > away, &side) || !g_views.scene_start)
    return;
  const uint8_t outofplay = std::exchange(GAMESETUP.outofplay, uint8_t{1});
  if (side == 0) g_views.scene_start(kHomePlayer0, "ENDOGAME.seb", kHomePlayer0);
  if (side == 5) g_views.scene_start(kAwayPlayer0, "ENDOGAM2.seb", kAwayPlayer0);
  GAMESETUP.outofplay = outofplay;
}

void Event_MatchEndCleanup() {
  Music_StopIfOn();
  SND_service();
  speech_update();
  SPEECH_StopAll();
  if (g_views.flash_stop) g_views.flash_stop();
  PBP_PeriodSummary();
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
  // A shot tried as the clock runs out is waved off, with or without the referee's count; a
  // match without a clock (one-on-one, practice) has no buzzer.
  if (MATCHGLOBALS.periodlength > 0 && MATCHGLOBALS.gameclock <= 0)
    Signal(kRefNoBasket);
  else if (kind == kThreeKind && RefereeOn())
    Signal(kRefThreeTry);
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
  if (OneOnOne()) Announce_Event(2);
  PBP_OnShotAttemptHook(player, kind);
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
  const int slot = actor ? Slot(shooter) : 0;
  if (OneOnOne()) Announce_Event(7);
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
  PBP_OnSlam(kind);
  CROWDCUE_SetShotKind(kind);
  if (OneOnOne()) Announce_SetLastEvent(kind);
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
    if (RefereeOn() && RefereeSignal() == kRefThreeTry) Signal(kRefThreeGood);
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
  } else {
    // A two counts at a live ball; one that comes with a whistle waits for its free throws.
    if (RefereeOn() && !MATCHGLOBALS.whistle[0] && !MATCHGLOBALS.whistle[1] &&
        FreeThrowsToCome() == 0)
      Signal(kRefTwoGood);
    if (!home) {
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
  }
  g_andone = false;
  PBP_OnScored();
  EndAccumulator();
}

void Event_Assist(int passer) {
  if (passer < 0) return Crowd(3, kAway);
  PBP_OnAssist(passer, g_state.lastshotkind == kAlleyOopSlamKind);
  Crowd(4, g_state.allstar ? kAway : kHome);
}

void Event_AfterBasket(int sideword, int scorer) {
  if (OneOnOne()) Announce_AfterBasket(true);
  if (MATCHGLOBALS.periodover) return;
  PBP_OnAfterBasket(sideword);
  CROWDCUE_AfterBasket(sideword != 0);
  if (sideword == 0 || g_state.allstar) Crowd(2, sideword);
  if (g_state.dunk == 0 && !Slam(g_state.lastshotkind)) Expression(scorer, 22);
  if (Stoppage() || Shootout()) return;
  const int first = IsAway(scorer) ? 0 : 5;
  for (int other = first; other < first + 5; ++other) Expression(other, 23);
}

void Event_ShotMissed(int shooter) {
  PBP_FlushShotLine(0);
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
  if (OneOnOne()) Announce_AfterBasket(false);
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

void Event_FakeShot(int player) {
  PBP_OnFakeShot(player);
  Crowd(IsAway(player) ? 5 : 4, IsAway(player) ? kAway : kHome);
}

void Event_RateHighlight(int kind) {
  if (Stoppage() || kind < 0 || kind > 6) return;
  if (g_state.ratingtime < 0) {
    g_state.ratingtime = MATCHGLOBALS.gameclock;
    g_state.rating = 0;
  }
  const BALLREC& ball = *CURRENTBALL;
  int rated = ball.holder >= 0       ? ball.holder
              : ball.lastholder >= 0 ? ball.lastholder
                                     : ball.shooter;
  if (kind == 3 || kind == 5 || kind == 6) {
    g_state.ratedplayer = rated;
    if (kind != 6) {
      const int row = Rating(rated) < 48 ? (RAND_NextGame() & 1 ? 21 : 20) : 19;
      Expression(rated, row);
    }
  } else {
    rated = ball.shooter;
  }
  int rating = 10 * (kind + 1) + (g_state.dunk > 0 ? 50 : 0);
  if (kind == 3 || kind == 5)
    rating += Rating(rated) / 4;
  else if (kind != 6)
    rating += Rating(rated) / 16;
  g_state.rating = rating;
}

void Event_RimCaption(int side) {
  if (Stoppage() || MATCHGLOBALS.whistle[0] || MATCHGLOBALS.whistle[1]) return;
  if (OneOnOne()) {
    if (MATCHGLOBALS.situation == kSituationNone) Show(33, 0);
    return;
  }
  const TEAMREC& team = TEAMRECS[side != 0];
  const int player = team.lastonball;
  const int r = RAND_NextGame() & 1023;
  const bool close = g_views.overlay_is_close && g_views.overlay_is_close();
  if (TEAMRECS[0].score + TEAMRECS[1].score < 10 || MATCHGLOBALS.gameclock < 3600 || close)
    return RunOrDrought(r);
  if (CURRENTBALL->scorestate == kScoreFreeThrow && TEAMRECS[0].ftattempts > 3 &&
      TEAMRECS[1].ftattempts > 3)
    return Show(21, player);
  if (MATCHGLOBALS.period > 0 && (player < 0 || player >= 10) && TEAMRECS[0].benchpoints >= 10 &&
      TEAMRECS[1].benchpoints >= 10)
    return Show(24, player);
  const bool flagged = StatsFlag(player);
  const int user = UserOf(player);
  if (r < 320 && CURRENTBALL->scorestate == kScoreTwo) {
    if (r >= 160 && flagged) return Show(18, player);
    if (user >= 0 && r < 80) return Show(r < 40 ? 57 : r < 60 ? 56 : 55, user);
    return Show(Exhibition() ? 19 : 53, player);
  }
  if (r < 320 && CURRENTBALL->scorestate == kScoreThree) {
    if (flagged) return Show(r < 160 ? 23 : 22, player);
    if (user >= 0 && r < 80) return Show(59, user);
    return Show(Exhibition() ? 23 : 54, player);
  }
  RunOrDrought(r);
}

// The ball, contact and possession.

void Event_BackboardHit(int flag) {
  if (flag) Sound_PlayEffect(kBackboard);
  ++g_state.backboardhits;
  PBP_CountContact(kContactBoard);
  if (OneOnOne() && Announce_LastEvent() != kAnnounceNoEvent)
    Announce_SetLastEvent(kAnnounceBackboard);
  if (CURRENTBALL->shooterside == kHome) Crowd(5, kHome);
}

void Event_RimHit(int strength) {
  if (MATCHGLOBALS.shotclock < 0) MATCHGLOBALS.shotclock = 1440;
  if (strength > 1)
    Sound_PlayEffect(kRimHard);
  else if (strength == 1)
    Sound_PlayEffect(kRimSoft);
  ++g_state.rimhits;
  PBP_CountContact(kContactRim);
  if (CURRENTBALL->shooterside == kHome)
    Crowd(5, kHome);
  else if (g_state.allstar)
    Crowd(5, kAway);
}

void Event_NetSwish() {
  Sound_PlayEffect(kSwish);
  ++g_state.swishes;
  PBP_CountContact(kContactNet);
}

void Event_BallBounce(int, int flag) {
  const BALLREC& ball = *CURRENTBALL;
  g_state.contactspeed = ball.vel[0] * ball.vel[0] + ball.vel[1] * ball.vel[1];
  PBP_SetContactSpeed(std::abs(ball.vel[0]) + std::abs(ball.vel[1]));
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
  PBP_OnPassCaught(receiver);
}

void Event_PassCommentary(int code, int receiver, int passer) {
  const int kind = code == 213 ? 1 : code == 215 ? 2 : code == 221 ? 4 : code == 231 ? 3 : 0;
  PBP_OnPass(kind, passer, receiver);
  CURRENTBALL->possession = static_cast<int16_t>(IsAway(passer) ? kAway : kHome);
  ColourComment_OnPass();
}

void Event_TipOff(int winner) {
  StopRamp();
  if (IsAway(winner))
    Crowd(g_state.allstar ? 2 : 5, kAway);
  else
    Crowd(0, kHome);
  PBP_OnTipOff(winner);
}

void Event_GotBall(int, int player, int) {
  if (CURRENTBALL->aftershot) Show(17, player);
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
  StopPlayingJingle();
  if (OneOnOne()) Announce_Event(1);
  PBP_OnBlock(blocker);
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
  ColourComment_OnEvent(Slot(blocker), 6);
}

void Event_OffRebound(int player) {
  if (Chance(153)) Show(16, player);
  StopPlayingJingle();
  if (OneOnOne()) Announce_Rebound(true);
  PBP_OnRebound(player, true);
  CROWDCUE_Rebound(player, 1);
  if (g_state.allstar)
    Crowd(4, kAway);
  else
    Crowd(IsHome(player) ? 2 : 3, kHome);
  ColourComment_OnEvent(Slot(player), 3);
}

void Event_DefRebound(int player) {
  if (Chance(153)) Show(16, player);
  StopPlayingJingle();
  if (OneOnOne()) Announce_Rebound(false);
  PBP_OnRebound(player, false);
  CROWDCUE_Rebound(player, 0);
  if (g_state.allstar) Crowd(4, kAway);
  if (IsHome(player)) {
    Crowd(2, kHome);
    if (JINGLE_Cue(kDittyFirstList, kJingleHomeRebound, 3) == 0) JINGLE_State().hold = 540;
  } else {
    Crowd(3, kAway);
  }
  ColourComment_OnEvent(Slot(player), 4);
  EndAccumulator();
}

void Event_Steal(int thief) {
  if (Chance(511)) Show(15, thief);
  StopPlayingJingle();
  if (OneOnOne()) Announce_Event(0);
  PBP_OnSteal(thief, false);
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
  ColourComment_OnEvent(Slot(thief), 7);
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
  if (OneOnOne()) Announce_Contact(player);
}

void Event_PlayerHit(int player) {
  if (IsAway(player)) Crowd(5, kHome);
  Sound_PlayEffect(kHit);
  if (OneOnOne()) Announce_Contact(player);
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

void Event_NewPossession(int side) {
  PBP_OnNewPossession(CURRENTBALL->holder);
  CROWDCUE_NewPossession();
  const int holder = CURRENTBALL->holder;
  const int now = holder >= 5 ? kAway : kHome;
  if (OneOnOne() && holder >= 0 && side != now && CURRENTBALL->state != kBallDead) Hint(4);
}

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

void Event_DefenseCall() {
  if (OneOnOne()) Announce_Event(5);
  Sound_StarPlayerCue(-1);
}

void Event_ScoreDiffCrowd() {
  PBP_OnAfterBasket25();
  if (Stoppage()) return;
  int kind;
  if (IsHome(CURRENTBALL->holder)) {
    kind = (RAND_Next() & 255) > 126 ? 4 : 5;
  } else {
    kind = 4;
    if (MATCHGLOBALS.period >= 2 || MATCHGLOBALS.gameclock < 7200)
      kind = std::abs(TEAMRECS[0].score - TEAMRECS[1].score) > 7 ? 4 : 6;
    if ((RAND_Next() & 255) < 64) kind |= 2;
  }
  RAND_Next();
  JINGLE_Cue(kind, kJingleScore, 3);
}

// Fouls, stoppages and the clocks.

void Event_Foul(int ruling, int player) {
  if (OneOnOne() && ruling == 1) Announce_Foul(0, 0);
  if (OneOnOne() && ruling == 3) Announce_OffensiveFoul(true, false);
  if (ruling >= 1 && ruling <= 3) RAND_NextGame();
  if (ruling == 8 || ruling == 9) Show(33, 0);
  PBP_OnFoul(ruling, player);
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
  if (RefereeOn()) SignalFoul();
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

void Event_AnnounceCall(int value) {
  if (OneOnOne()) Announce_Foul(1, value < 0 ? 0 : value);
}

void Event_InboundOrFoul(int away) {
  if (GAMESETUP.paused) return;
  if (!Stoppage() && static_cast<int8_t>(TEAMRECS[away != 0].timeouts) >= 0)
    JINGLE_Cue(kDittyFirstList, kJingleInbound, 3);
  // Unless he is still signalling the call, the referee points the way of the inbound.
  if (RefereeOn() && RefereeSignal() < 0) Signal(kRefInbound);
  StopPlayingJingle();
  if (!away) Sound_StarPlayerCue(-1);
  EndAccumulator();
}

void Event_AfterInbound() {
  PBP_OnAfterInbound();
  CROWDCUE_AfterInbound();
  const int deferred = std::exchange(g_state.deferredcomment, -1);
  if (deferred >= 0) ColourComment_OnEvent(deferred >> 8, deferred & 255);
}

void Event_FreeThrowHype(int announce) {
  PBP_OnFreeThrowSetup(announce != 0);
  EndAccumulator();
  if (CROWDSND_Level() < 50) Crowd(4, kHome);
  const int shooter = MATCHGLOBALS.freethrow.shooter;
  const int r = RAND_NextGame() & 1023;
  if (r <= 681 && !StatsFlag(shooter)) {
    const int user = UserOf(shooter);
    if (user >= 0 && r <= 380)
      Show(58, user);
    else
      Show(Exhibition() ? 51 : 52, shooter);
  } else {
    Show(51, shooter);
  }
  EndAccumulator();
}

void Event_Timeout(int side) {
  EndAccumulator();
  PBP_OnTimeout(side);
  CROWDCUE_Timeout();
  Show(41, side);
  if (g_views.referee_timeout) g_views.referee_timeout();
  Sound_PlayEffect(kTimeoutWhistle);
  if (side != 0) {
    if (TEAMRECS[1].timeouts > 0) JINGLE_Cue(kDittyFirstList, kJingleTimeout, 3);
    Crowd(2, kAway);
  } else if (g_state.allstar) {
    Crowd(4, kAway);
  } else {
    if (TEAMRECS[0].timeouts > 0) JINGLE_Cue(kDittyFirstList, kJingleTimeout, 3);
    Crowd(5, kHome);
  }
}

void Event_Substitution(int side, int incoming, int outgoing) {
  if (FirstOfStoppage()) Sound_PlayEffect(kHorn);
  if (g_views.overlay_substitution) g_views.overlay_substitution(side, incoming, outgoing);
  EndAccumulator();
  PBP_OnSubstitution(side, incoming, outgoing, false);
}

void Event_ClockTick(int previous) {
  const int clock = MATCHGLOBALS.gameclock;
  const int second = Shootout() ? (clock + 50) / 60 : clock / 60;
  if (clock == 0) Event_ClockZero();
  ColourComment_Snapshot();
  if (second == previous) return;
  if (Shootout()) {
    if (second >= 1 && second <= 5) Sound_PlayEffect(kCountdown - second);
  } else if (second <= 3) {
    Sound_PlayEffect(kClockBeep);
  }
  if (!Shootout()) PBP_OnClockSecond(second);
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

namespace {

constexpr const char* kPlayNames[] = {
    "GLOBALTXT_BCELOB",
    "GLOBALTXT_BCSLOB",
    "GLOBALTXT_HCSLOB",
    "GLOBALTXT_SLOB",
    "GLOBALTXT_ENDO",
    "GLOBALTXT_BOX",
    "GLOBALTXT_MOTION",
    "GLOBALTXT_14HIGH",
    "GLOBALTXT_ZIPPER",
    "GLOBALTXT_HIGHPOST",
    "GLOBALTXT_WINGS",
    "GLOBALTXT_DOUBLEHIGH",
    "GLOBALTXT_SIDELINETRIANGLE",
    "GLOBALTXT_INSIDETRIANGLE",
    "GLOBALTXT_QUICKHITTER",
    "GLOBALTXT_BALLSCREEN",
    "GLOBALTXT_FLEX",
    "GLOBALTXT_TURNOUT",
    "GLOBALTXT_THREEPOINT",
    "GLOBALTXT_DYNAMICOPICK",
    "GLOBALTXT_DYNAMICOPOSTUP",
    "GLOBALTXT_DYNAMICOISO",
};
constexpr const char* kDefensiveSets[] = {
    "GLOBALTXT_FCPRESS",         "GLOBALTXT_THREEQCOURT", "GLOBALTXT_HCTRAP",
    "GLOBALTXT_HCPRESS",         "GLOBALTXT_QCOURT",      "GLOBALTXT_AUTOSWITCH",
    "GLOBALTXT_INTENTIONALFOUL", "GLOBALTXT_DOUBLETEAM2", "GLOBALTXT_BOXOUT",
    "GLOBALTXT_TIMEOUT",         "GLOBALTXT_NULL",        "GLOBALTXT_NULL",
};
constexpr const char* kSettings[] = {"GLOBALTXT_AUTO", "GLOBALTXT_OFFSTR", "GLOBALTXT_ONSTR"};
constexpr const char* kDynamicSets[] = {"GLOBALTXT_AUTO", "GLOBALTXT_DYNAMICOISO",
                                        "GLOBALTXT_DYNAMICOPOSTUP", "GLOBALTXT_DYNAMICOPICK"};

template <size_t N>
const char* Pick(const char* const (&keys)[N], int index) {
  return TEXT_Get(keys[std::clamp<int>(index, 0, N - 1)]);
}

}  // namespace

// The team record carries the side's box-out setting but no pressure of its own, which is
// said as automatic.
void Event_PlayCallText(int controller, int kind, int index, int number) {
  if (controller < 0 || controller >= kMatchUsers) return;
  const int side = USERS[controller].side;
  if (side < 0 || side > 1) return;
  const TEAMREC& team = TEAMRECS[side];
  if (!team.strategy.playnotify) return;
  if ((kind == 6 || kind == 7) && (CURRENTBALL->state >= 128 || Stoppage())) return;
  char second[96] = "";
  switch (kind) {
    case 0: TEXT_Format(second, "%s", TEXT_Get("GLOBALTXT_DOUBLESTR")); break;
    case 1: TEXT_Format(second, "%s", TEXT_Get("GLOBALTXT_INTENTSTR")); break;
    case 3: TEXT_Format(second, "%s", TEXT_Get("GLOBALTXT_AUTOSWSTR")); break;
    case 2:
      TEXT_Format(second, " %s %s", TEXT_Get("GLOBALTXT_BOXOUT"),
                  Pick(kSettings, team.strategy.boxout));
      break;
    case 4:
      if (index == 14)
        TEXT_Format(second, "%s", TEXT_Get("GLOBALTXT_AUTOSWSTR"));
      else
        TEXT_Format(second, TEXT_Get("GLOBALTXT_SETSTR"), Pick(kPlayNames, index));
      break;
    case 5:
      TEXT_Format(second, " %s %s", TEXT_Get("GLOBALTXT_PRESSURESTR"), TEXT_Get("GLOBALTXT_AUTO"));
      break;
    case 6: TEXT_Format(second, "%s", Pick(kDefensiveSets, index)); break;
    case 7:
      if (index < 0) return Show(36, side, TEXT_Get("GLOBALTXT_OUTOFPOS"));
      if (index > 18)
        TEXT_Format(second, "%s", Pick(kPlayNames, index));
      else
        TEXT_Format(second, "%s %d", Pick(kPlayNames, index), number + 1);
      break;
    case 8: TEXT_Format(second, "%s", Pick(kDynamicSets, index)); break;
    default: return;
  }
  const SETEAM* row = team.row;
  const char* field = row ? (row->TEAMCODE != 0 ? row->CITYNAME : row->TEAMNAME) : "";
  const std::string name(field, strnlen(field, sizeof row->CITYNAME));
  char text[160];
  TEXT_Format(text, TEXT_Get("GLOBALTXT_s_CALL"), name);
  const size_t used = std::strlen(text);
  TEXT_Format(std::span(text).subspan(used), " %s", second);
  Show(36, side, text);
}

void Event_ReplayOverlay() {
  if (g_views.overlay_purge) g_views.overlay_purge();
  Show(36, 0, TEXT_Get("GLOBALTXT_AUTO_REPLAY"));
  PBP_OnReplay(0);
}

void Event_ReplayEnd(int flag) {
  if (flag) PBP_OnReplay(2);
  EndAccumulator();
}

// One-on-one.

void Event_OneCheckHint(int situation) {
  if (situation != kSituationCheck) return;
  Hint(16);
  if (OneOnOne()) Announce_Check(true);
}

// The value is 1 for a basket, 0 for a miss: the announcer names the player who shot.
void Event_PlayerStatOverlay(int value) {
  if (value < 0) return Hint(2);
  const ACTOR* shooter = ACTOR_Object(std::clamp<int>(CURRENTBALL->shooter, 0, 9));
  const int id = shooter && shooter->player ? shooter->player->PLAYERID : -1;
  Announce_StatLine(id, value != 0);
}
void Event_OverlayZero() { Cancel(48); }
void Event_OverlayZeroB() { Event_OverlayZero(); }
void Event_OverlayZeroC() { Show(49, 0); }
// The referee's half: two fingers up at a foul that gives two or three free throws.
void EMOTE_PlayForStoppage() {
  if (!RefereeOn() || MATCHGLOBALS.stoppage > kDeadFoul) return;
  if (FreeThrowsToCome() > 1) Signal(kRefFreeThrows);
}

// Every tick.

void Event_AudioTick() {
  if (!Stoppage()) g_state.stoppageonce = false;
  PBP_ProximityTick();
  CROWDCUE_Ambient();
  JINGLE_Tick();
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
  ColourComment_Flags() &= ~kColourReplay;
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
