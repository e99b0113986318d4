// The simulation of a match: ten players, a ball, a referee, the clocks and the rules, one tick at
// a time. It reads no clock, draws nothing and plays nothing, so the same set-up, seeds and input
// give the same match, bit for bit. Game thread.
#pragma once

#include <cstdint>

#include "game/state/actor.h"
#include "game/state/user_record.h"

// A controller's input for one tick, as the input service gives it: bit n for each InputAction n
// pressed, and the stick's deflection in the top byte. 0 for a controller that nobody holds.
using MatchInput = uint32_t;

// Fills the actors, teams, users and box score from MATCHSETUP and GAMESETUP, clears MATCHGLOBALS
// and sets up the tip-off.
void MATCH_Setup();

// Plays 1/60 s of game clock with one input word for each of the eight controllers.
void MATCH_Tick(const MatchInput input[kMatchUsers]);

// Puts the five of each side's TEAMREC line-up on court in their places, after the line-up has
// been changed from outside the simulation; each newcomer raises a substitution. Under FELOCK,
// while the match waits.
void MATCH_RebuildLineups();

// Starts the time-out of the home side (code 0) or the away side (5); the count is the caller's.
void MATCH_TimeoutStoppage(int code);
// Whether the side may call a time-out now: it has one left, and the ball is dead with no time-out
// running.
bool MATCH_TimeoutMayBeCalled(int side);

// Who may call a time-out or substitute now: -1 nobody, 0 the home side, 5 the away side, or
// kEitherSideMayCall at a dead ball. The match gives the window to both sides or to neither.
constexpr int kEitherSideMayCall = 16;
int SUBS_OpenWindow();

// How often the referee has made a call of a ruling on the side (0 home, 1 away) this match.
int MATCH_Calls(int side, int ruling);

// The final buzzer has gone, or a one-on-one game is won.
bool MATCH_IsOver();

// A dunk is on its way through the rim.
bool MATCH_DunkInFlight();

// A check value of the whole simulation state after the last tick; peers in lock-step and the
// tests compare it.
uint32_t MATCH_CheckValue();

// Puts the ball at its holder's hand after the poses are built; a loose ball stays.
void BALL_PlaceInHand(int ball);

// The three-point shoot-out; it has nothing to play yet.
void THREEPOINT_Run();

// Sets how a player moves (a front-end figure is reset with it) and stops him.
void PLAYER_SetMoveMode(ACTOR* actor, int mode);
