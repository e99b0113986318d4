// The balls of a match. One is in play; the three-point shoot-out has a ball on each rack.
#pragma once

#include <cstdint>

#include "game/state/actor.h"

// BALLREC::state: below kBallShot the ball is in play (held, passed, loose).
enum BallState : uint8_t {
  kBallHeld = 0,
  kBallPassed = 1,
  kBallLoose = 2,
  kBallShot = 129,  // a shot in flight
  kBallDead = 130,
  kBallSet = 131,  // set for a free throw or an inbound
};

// BALLREC::scorestate: the kind of the last score, or of the shot in flight.
enum ScoreKind : uint8_t { kScoreNone = 0, kScoreFreeThrow = 1, kScoreTwo = 2, kScoreThree = 3 };

constexpr int16_t kNobody = -1;

struct BALLREC {
  uint8_t state;       // BallState
  uint8_t scorestate;  // ScoreKind
  uint8_t aftershot;   // the shot ball has dropped below the rim; cleared at each shot
  uint8_t drive;       // the holder is driving at the basket; the commentary reads it at the shot
  int16_t holder;      // object id 0-4 home, 5-9 away, negative nobody
  int16_t lastholder;
  int16_t passer;       // the last passer, for assists; kNobody
  int16_t shooter;      // object id of the last shooter
  int16_t possession;   // the side in possession: 0 home, 5 away, -1 none
  int16_t shooterside;  // 0 home, 5 away
  int16_t receiver;     // the pass's target
  int16_t touches;      // rim and board contacts of the shot in flight
  ACTOR* actor;         // the ball's actor: its place and spin
  int16_t vel[3];       // 16-bit velocity: court units per tick with 8 fraction bits
  int16_t spin;
  int32_t flighttime;  // ticks since the shot or pass left the hand
  int32_t aim[3];      // where a shot or pass is to arrive
  uint8_t
      shotresult;    // decided at the release: 0 miss, 1 make, 2 make off the rim, 3 off the glass
  uint8_t shotkind;  // jump shot, layup, dunk, hook, tip-in: the simulation's codes
  uint8_t blocked;
  uint8_t goaltended;
};

inline BALLREC BALLS[kMaxBalls];
// The ball in play, or the one selected for an actor.
inline BALLREC* CURRENTBALL = &BALLS[0];
