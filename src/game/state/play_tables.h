// The plays that teams run and the sets that they defend in, as the match runs them and the play
// diagrams draw them. The layout is that of the file "plays.bin".
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kOffensiveSets = 17;
constexpr int kChoosableOffensiveSets = 14;  // the team strategy's choice; 14 lets the team pick
constexpr int kOffensivePlays = 118;
constexpr int kDefensiveSets = 5;
constexpr int kMaxPlaySteps = 16;
constexpr int kPlayers = 5;

// PLAYSTEP::duration: in units of 6.5 ms, ten to a frame of the play diagram; this value ends the
// play, and a negative one counts as 100.
constexpr int16_t kPlayEnd = 9146;
constexpr int PLAY_DurationToTicks(int duration) { return duration * 39 / 100; }
constexpr int PLAY_TicksToDuration(int ticks) { return (ticks * 100 + 19) / 39; }
constexpr int16_t kPlayHolderMask = 0x0007;  // the ball holder of the step, player 0-4

struct PLAYSTEP {
  int16_t duration;
  int16_t flags;
};

// A player's place at the end of a step: y along the court from the half-court line towards the
// basket attacked (376 the baseline, negative the backcourt), x across it (+-200, + to the right
// of a player facing that basket); court units.
struct PLAYKEY {
  int16_t y, x;
};

// The five of a play are the positions in reverse: path 0 the centre, 4 the point guard.
struct OFFENSIVEPLAY {
  PLAYSTEP step[kMaxPlaySteps];
  PLAYKEY path[kPlayers][kMaxPlaySteps];
};

struct DEFENSIVESET {
  PLAYSTEP step[kMaxPlaySteps];
  PLAYKEY defender[kPlayers][kMaxPlaySteps];
  PLAYKEY attacker[kPlayers][kMaxPlaySteps];
};

struct OFFENSIVESET {
  int16_t first;  // its first play in PlayTables::play
  int16_t count;
};

struct PlayTables {
  OFFENSIVESET set[kOffensiveSets];
  OFFENSIVEPLAY play[kOffensivePlays];
  DEFENSIVESET defence[kDefensiveSets];
};
static_assert(sizeof(OFFENSIVEPLAY) == 384 && sizeof(DEFENSIVESET) == 704);
static_assert(sizeof(PlayTables) == 68 + 118 * 384 + 5 * 704);

inline PlayTables PLAYTABLES;
