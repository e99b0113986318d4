// What the parts of the simulation share beyond the match records: the running possession, the
// offence's plan and the dead-ball sequence. Cleared by MATCH_Setup. Game thread.
#pragma once

#include <cstdint>

#include "game/base/network_game.h"
#include "game/match/events/match_events.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/fmath.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/random.h"
#include "game/state/stat_line.h"
#include "game/state/team_record.h"

// One foot, and one second, in the simulation's units.
constexpr int32_t kFoot = kCourtUnitsPerFoot * kPositionOne;
constexpr int kSecond = kMatchTicksPerSecond;
constexpr int32_t kGravity = 18;  // 32 feet a second squared, per tick squared
constexpr int kChanceBits = 10;   // chances in 1024ths
// A dunk: the dunker gathers and rises with the ball in his hands for kDunkRiseTicks, the last of
// them with the ball over the ring, and throws it down through the ring in kDunkSlamTicks more.
constexpr int kDunkRiseTicks = 40;
constexpr int kDunkSlamTicks = 4;

// Assignment states of the players (ACTOR::state).
enum PlayerState : int16_t {
  kStateSetUp,      // walks to his spot of a dead ball
  kStateBringUp,    // brings the ball up the court
  kStateRunPlay,    // runs his path of the called play
  kStateDrive,      // drives at the basket
  kStateShoot,      // in his shot, from the gather to the release
  kStateGuard,      // guards his man
  kStateHelp,       // helps on the ball
  kStateRebound,    // goes for a loose ball
  kStateGetBack,    // runs back on defence
  kStateFastBreak,  // runs ahead on a break
  kStateBench = kOffCourtState,
};

// BALLREC::shotkind.
enum ShotKind : uint8_t { kJumpShot, kLayup, kDunk, kHook, kTipIn, kFreeThrowShot };

// The ways a dead ball is restarted when its sequence ends.
enum Restart : int16_t {
  kRestartNone,
  kRestartInbound,     // inbound by the side in possession from inboundspot
  kRestartFreeThrows,  // the free throws of MATCHGLOBALS.freethrow
  kRestartJumpBall,    // the tip-off
  kRestartCheck,       // the one-on-one check ball at the top of the key
};

struct SimState {
  int16_t offence;  // side 0 or 1 in possession, -1 none
  int16_t restart;  // Restart when the stoppage ends
  int16_t restartside;
  int16_t stoppagelength;   // ticks of the running stoppage
  int16_t frontcourt;       // the offence has had the ball over half court
  int16_t inboundticks;     // ticks the inbounder has held the ball
  int16_t backcourtticks;   // ticks the offence has taken to cross half court
  int16_t keyticks[10];     // ticks each player has stood in the key he attacks
  int16_t dribbling;        // the holder has dribbled since he caught the ball
  int16_t holdticks;        // ticks the holder has had the ball
  int16_t decisiontick;     // ticks until the holder decides again
  int16_t passtarget;       // object id the pass goes to
  int16_t passsteal;        // the defender who will steal it, -1 none
  int16_t passaway;         // the pass is thrown away, out of bounds past its man
  int16_t passticks;        // ticks of the pass's flight left
  int16_t rebounder;        // who will win the loose ball, -1 none
  int16_t shooter;          // object id of the shot in flight
  int16_t shotpoints;       // 2 or 3
  int16_t shotfouled;       // the shot was fouled: free throws after it
  int16_t shotticks;        // ticks until the shot reaches the rim
  int16_t assister;         // the passer who gets the assist, -1 none
  int16_t shotassister;     // the assister of the shot in flight, -1 none
  int16_t assistticks;      // ticks the assist stays on offer
  int16_t andone;           // the foul was on a make
  int16_t fastbreak;        // the possession began with a steal or rebound in the open
  int16_t lastshownsecond;  // of the game clock
  int16_t lastshotsecond;
  int16_t secondchance;    // the possession began with an offensive rebound
  int16_t offturnover;     // the possession began with a turnover
  int16_t pendingtimeout;  // side + 1 whose time-out is called at the next dead ball
  int16_t oneononebacks;   // the side that scored the last one-on-one basket
  int16_t oneononerun;     // and how many in a row
  int16_t refereeactive;
  int16_t clockran;         // the game clock ran this tick
  int16_t shotbonus;        // of a user's release, in 1024ths
  int16_t aimticks;         // since the aiming meter's markers started
  int16_t aimswing;         // ticks of one swing of its marker across
  int16_t latepasses;       // passes since then
  int16_t possessionticks;  // since the offence had the ball with a fresh clock
  int16_t shotmoment;       // when, in those ticks, the offence starts to look for its shot
  int16_t drivestart;       // the holder's holdticks when his drive began
  int16_t foulcall[2];      // a side's user has called for a foul on the ball
  int16_t doublecall[2];    // a side's user has called for a double team on the ball
  int32_t dunkfrom[2];      // where the dunker of the shot in flight took off
  uint32_t possessions[2];
  uint16_t calls[2][kRulingKinds];  // by the side charged and the ruling
};

inline SimState SIM;

// The on-court player of an object id 0-9, and the side's first object.
inline ACTOR& Player(int id) { return *ACTOR_Object(id); }
inline int FirstOf(int side) { return side * 5; }
inline int SideOfObject(int id) { return id < 5 ? 0 : 1; }
inline int SideWord(int side) { return side * 5; }
inline STATLINE& LineOf(const ACTOR& actor) {
  return BOXSCORE[actor.side * kMatchRosterSize + actor.rosterslot];
}

// A draw of the main stream, counted for the check of a network game; one below `range`, and a
// chance of n/1024.
inline int32_t DrawGame() {
  MP_IncCounter();
  return RAND_NextGame();
}
inline int Draw(int range) { return static_cast<uint16_t>(DrawGame()) % range; }
inline bool Chance(int n) { return Draw(1 << kChanceBits) < n; }

// The basket that a side attacks, in positions.
inline int32_t BasketX(int side) { return TEAMRECS[side].direction * (kRimX * kPositionOne); }
// Distance of an actor to the basket he attacks, in positions.
int32_t DistanceToBasket(const ACTOR& actor, int side);
inline int32_t Dist(const int32_t a[2], const int32_t b[2]) {
  return FMATH_Dist((a[0] - b[0]) >> 4, (a[1] - b[1]) >> 4) << 4;
}

// players/movement.cpp
void PLAYERS_Move();
void PLAYERS_Drain();
int PLAYERS_Rating(const ACTOR& actor, int rating);  // 0-99, with fatigue
bool PLAYERS_InKey(const ACTOR& actor, int side);
bool PLAYERS_OneOnOne();
// Turbo is held and his meter has some left: he runs a fifth faster.
bool PLAYERS_Turbo(const ACTOR& actor);
// 16.16: the scale of his model, by his height.
int32_t PLAYERS_SizeFactor(const SEPLAYER& player);
bool PLAYERS_InFrontcourt(const int32_t pos[2], int side);

// teamai/team_ai.cpp
void TEAMAI_Tick();
void TEAMAI_NewPossession(int side);
// The offence has the ball over half court, from now until the next possession.
void TEAMAI_OverHalfCourt();
// Of 1024; `closeout` counts the nearest defender that much nearer.
int TEAMAI_ShotChance(const ACTOR& shooter, int* points, int32_t closeout = 0);
void TEAMAI_SetTargets();
int TEAMAI_NearestDefender(const ACTOR& actor, int32_t* distance);
void TEAMAI_Shoot(ACTOR& holder);
void TEAMAI_PassTo(ACTOR& holder, int to);
int TEAMAI_BestReceiver(const ACTOR& holder);
void TEAMAI_SetPlay(int play);
// The defensive set 0-4 that the side plays now: its strategy's, or the team's own choice.
int TEAMAI_DefensiveSet(int side);
// When the offence, with a fresh shot clock, means to shoot.
void TEAMAI_ChooseShotMoment();

// ball/ball.cpp
// Where a user aimed a shot, off the middle of the ring, each -kAimCentre to kAimCentre.
struct ShotAim {
  int across;  // to the shooter's right
  int along;   // long, past the middle
};
void BALL_Give(int id);
// The shot's outcome is drawn from `chance`; an aimed shot that misses comes off the ring on
// the side it was aimed off to, and one aimed well off the middle that drops rattles in.
void BALL_Shoot(int id, int kind, int points, int chance, const ShotAim* aim = nullptr);
void BALL_Pass(int from, int to, int code);
void BALL_Tick();
void BALL_MakeDead(const int32_t spot[2]);
// A dead ball left in the air, through the ring or off a whistle, falls to the floor and bounces
// there; in play or in a stoppage alike.
void BALL_Fall();
// Where the dunker of the shot in flight stands at the end of this tick, gliding from his take-off
// to the rim as he rises; false for anyone else, and once the ball has left his hands.
bool BALL_DunkerPlace(int id, int32_t place[2]);

// rules/referee.cpp
void REF_Tick();
void REF_StopPlay(int stoppage, int ruling, int player, int restart, int restartside);
void REF_CallFoul(int ruling, int fouler, int fouled, int shots);
void REF_Violation(int ruling, int player);
// The referee's call of a ruling on a player (the man charged, or the man hurt): heard by the hooks
// and counted for the side.
void REF_Announce(int ruling, int player);
// The dead ball after a score: an inbound by the other side, or the one-on-one check ball.
void REF_AfterScore(int scorer, int stoppage, int ruling, int player);
void REF_ShootingFoul(int fouler, int shooter, int points, bool made);
int REF_FoulChance(int frequency);  // of 1024, for a close contest
void REF_Stoppage();
void REF_StartPeriod();
// The time left in the period that has just started, as a saved moment has it.
void REF_SetClock(int32_t gameclock);
void REF_EndPeriod();
void REF_Timeout(int side);
void REF_ScoreFreeThrow(int shooter, bool made);
// Of 1024: the free throw of a shooter who does not aim, from his rating and the moment.
int REF_FreeThrowChance(const ACTOR& shooter);
// The free throw goes up.
void REF_ShootFreeThrow(int shooter, int chance, const ShotAim* aim);

// statistics/match_stats.cpp
void STATS_Add(const ACTOR& actor, int code, int value = 1);
void STATS_FieldGoal(const ACTOR& shooter, int points, bool made);
void STATS_Score(int side, int points, const ACTOR& scorer);
void STATS_RecordShot(const ACTOR& shooter, int points, bool made);
void STATS_Rebound(const ACTOR& actor, bool offensive);
void STATS_Turnover(const ACTOR& actor);
void STATS_CountTime();
void STATS_ChangePossession(int side);

// users/user_control.cpp
void USERS_Setup();
void USERS_Read(const uint32_t input[]);
bool USERS_Controls(const ACTOR& actor);
void USERS_Tick();
void USERS_GiveBall(int id);
// The action that calls play assignment n, 0-7, with play calling held.
int USERS_CallButton(bool offence, int n);
bool USERS_Pressed(int user, int action);  // pressed on this tick, by USERS[user]
// What the controller of a user's player is set to, else the game's option; false and the
// game's skill level for the computer's players.
bool USERS_ShotControl(const ACTOR& actor);
int USERS_SkillLevel(const ACTOR& actor);

// users/free_throw_aim.cpp
// A user with shot control aims his own free throw: true when the meter has started for the
// shooter, who then shoots from USERS_AimFreeThrow.
bool USERS_StartFreeThrowAim(const ACTOR& shooter);
// One tick of the meter: the markers move until he presses shoot, or until the time for the
// throw is up, and the throw goes up with the aim they show.
void USERS_AimFreeThrow();
