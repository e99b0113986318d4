// "game.dat", a saved match: the rules and options, the two teams with their rosters, line-ups,
// arena and court, the controllers' profiles and the moment the match resumes at. A scenario slot
// keeps the short form; the full form also has room for the running match. Game thread.
#pragma once

#include <cstdint>
#include <span>

constexpr int kSavedMatchBytes = 245768;
constexpr int kScenarioMatchBytes = 38434;

// A moment of a match: the period, the time left in it, the points each side scored in each
// period, and the side whose ball it is.
struct MatchMoment {
  int16_t set;                // non-zero: a match resumes here
  int16_t period;             // 0-3 the quarters, 4 overtime
  int16_t overtimes;          // in overtime, 1 for the first
  int16_t ball;               // the side that inbounds after a quarter's start: 0 home, 1 away
  int32_t gameclock;          // match ticks left in the period
  int16_t periodscore[2][5];  // home, away: four quarters and the overtimes
};
static_assert(sizeof(MatchMoment) == 32);

// The moment that the next match starts at: MATCH_LoadGame sets it, MATCH_SaveGame saves it, and
// the match's set-up takes it and clears it. A match that starts afresh has none.
MatchMoment& MATCH_ResumeMoment();

// Loads the form that GAMESETUP's scenario word asks for into GAMESETUP and MATCHSETUP, and sets
// up the match's teams from the league with them. A file of another size, or with a count, a name
// or a file name that the match cannot use, is refused and changes nothing.
bool MATCH_LoadGame(const char* path);

// Writes the form that GAMESETUP's scenario word asks for. A failed save leaves the last good one.
bool MATCH_SaveGame(const char* path);

// The checks of MATCH_LoadGame on a file's bytes, without loading it.
bool MATCH_IsSavedGame(std::span<const uint8_t> bytes, bool scenario);
