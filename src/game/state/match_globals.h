// The running match: clocks, periods, stoppages, the calls of the rules and what the viewers show
// of them. Cleared when a match starts.
#pragma once

#include <cstdint>

#include "game/state/team_record.h"

// MATCHGLOBALS::period.
constexpr int16_t kOvertimePeriod = 4;
constexpr int16_t kGameOverPeriod = 5;

// MATCHGLOBALS::matchstop: the end of a period just reached.
enum MatchStop : int16_t {
  kStopNone = 0,
  kStopFirstQuarter = 1,
  kStopHalfTime = 2,
  kStopThirdQuarter = 3,
  kStopTiedPeriod = 4,  // a tied fourth quarter or overtime: another overtime follows
  kStopEndOfGame = 5,
};

// MATCHGLOBALS::stoppage: the dead-ball sequence that runs, 0 while the ball is live.
enum DeadBall : int16_t {
  kLiveBall = 0,
  kDeadAfterScore = 1,  // inbound from the baseline
  kDeadOutOfBounds = 2,
  kDeadViolation = 3,
  kDeadFoul = 4,
  kDeadFreeThrows = 5,
  kDeadTimeout = 6,
  kDeadSubstitution = 7,
  kDeadPeriodEnd = 8,
  kDeadJumpBall = 9,
  kDeadInjury = 10,
  kDeadScene = 11,  // a scripted scene plays
};

// The calls of the rules: the foul record's ruling type, and the stoppage kind that it gives.
enum Ruling : int16_t {
  kRulingNone = 0,
  kRulingDefensiveFoul = 1,
  kRulingCharge = 2,
  kRulingOffensiveFoul = 3,
  kRulingBallClearing = 4,
  kRulingOutOfBounds = 5,
  kRulingBackcourt = 6,
  kRulingTravelling = 7,
  kRulingGoaltendingTwo = 8,  // points awarded
  kRulingGoaltendingThree = 9,
  kRulingThreeSeconds = 10,
  kRulingShotClock = 11,
  kRulingFiveSeconds = 12,
  kRulingTenSeconds = 13,  // the ball not brought past half court
  kRulingIllegalDefence = 14,
  kRulingTechnical = 15,
  kRulingFlagrant = 16,
  kRulingTechnicalFoul = 17,  // a technical given as a player's foul
  kRulingFouledOut = 18,
  kRulingInjuredForGame = 19,
  kRulingInjuredForQuarter = 20,
  kRulingKinds,
};

// MATCHGLOBALS::situation: a special moment in which a user aims, or the overlay explains the
// play. 0 none.
enum Situation : int16_t {
  kSituationNone = 0,
  kSituationJumpBall = 5,
  kSituationInbound = 6,     // one aim: across
  kSituationCheck = 7,       // the one-on-one check ball; one aim
  kSituationShotAim = 8,     // user shot control; two aims
  kSituationDunkAim = 14,    // likewise
  kSituationFreeThrow = 15,  // count: the shots left
};

constexpr int kAimSpan = 56;
constexpr int kAimCentre = kAimSpan / 2;

struct FREETHROWREC {
  int16_t shooter;  // object id, -1 none
  int16_t shot;     // 1 for the first
  int16_t count;    // 1, 2 or 3
  int16_t made;
};

struct FOULREC {
  int16_t ruling;        // Ruling
  int16_t player;        // object id of the player charged
  int16_t fouled;        // object id of the player fouled, -1 none
  int16_t teamfouls[2];  // home, away: this period's, at the call
};

constexpr int kMaxShootoutCompetitors = 8;
struct SHOOTOUTREC {
  int16_t player;    // index in the contestant list
  int16_t score[3];  // by round
  int16_t rack;
  int16_t ball;
};

struct MatchGlobals {
  // The clocks, in match ticks.
  int32_t gameclock;    // counts down
  int32_t shotclock;    // negative when off
  int32_t periodstart;  // the game clock when the period began
  int32_t periodlength;
  uint32_t tick;           // simulation ticks since tip-off
  uint32_t checkvalue;     // of the simulation state after the last tick
  int16_t period;          // 0-3 quarters, kOvertimePeriod, kGameOverPeriod
  int16_t periodatchange;  // the period recorded when it last changed
  int16_t overtimes;
  int16_t lastperiod;  // the period just played
  int16_t matchstop;   // MatchStop
  int16_t periodover;
  int32_t matchover;     // a screen asked to end the match
  int16_t introstage;    // the pre-game introduction's, 0 outside it
  int16_t stoppage;      // DeadBall: non-zero during dead-ball sequences and scenes
  int16_t stoppagekind;  // the Ruling that stopped play, 0 for none
  int16_t stoppagetime;  // ticks into the stoppage
  int16_t statsoff;      // the box score does not count
  int16_t situation;     // Situation
  int16_t situationplayer;
  int16_t situationcount;
  int16_t lategame;  // the last two minutes of a close fourth quarter or overtime
  // The aiming meter's two markers, across and up: 0-kAimSpan, kAimCentre the middle.
  int16_t aim[2];
  int16_t aiming;  // a user is setting the aim now: the overlay shows the meter
  TEAMREC* team;   // in possession
  TEAMREC* other;
  int16_t possessionarrow;  // the side of the next alternating possession: 0 home, 1 away
  int16_t inbounder;        // object id, -1 none
  int32_t inboundspot[2];
  FREETHROWREC freethrow;
  FOULREC foul;
  int16_t foullimit;       // team fouls before the penalty this period, 0 unset
  int16_t crowdlevel;      // 0-127, how loud the arena is
  int16_t ballselect;      // the ball record selected, in the shoot-out
  int16_t framelength;     // ticks a drawn frame stands for: 1, 5 in a single step
  int16_t ticksincedraw;   // cleared after each drawn frame
  int16_t markeroff;       // no player markers
  int32_t targetpoint[2];  // the camera's explicit target
  int16_t drawflag;        // the loop ran its simulation step; the viewports may be drawn
  int16_t keylock;         // non-zero: the function keys change no camera
  int16_t shake;           // ticks left that the screen shakes: a dunk has rattled the rim
  uint8_t whistle[2];      // 1, or 3 for a foul, when play is whistled dead; cleared bit by bit
  uint8_t mainmenu;        // return to the main menu after the match
  uint8_t reserved1;
  int16_t network;  // a network match
  int16_t networkcount;
  int16_t shootoutcount;
  SHOOTOUTREC shootout[kMaxShootoutCompetitors];
};

inline MatchGlobals MATCHGLOBALS;
