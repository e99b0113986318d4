// "game.dat", a saved match: the rules and options, the two teams with their rosters, line-ups,
// arena and court, and the controllers' profiles. A scenario slot keeps the short form; the full
// form also has room for the running match. Game thread.
#pragma once

#include <cstdint>
#include <span>

constexpr int kSavedMatchBytes = 245768;
constexpr int kScenarioMatchBytes = 38434;

// Loads the form that GAMESETUP's scenario word asks for into GAMESETUP and MATCHSETUP, and sets
// up the match's teams from the league with them. A file of another size, or with a count, a name
// or a file name that the match cannot use, is refused and changes nothing.
bool MATCH_LoadGame(const char* path);

// Writes the form that GAMESETUP's scenario word asks for. A failed save leaves the last good one.
bool MATCH_SaveGame(const char* path);

// The checks of MATCH_LoadGame on a file's bytes, without loading it.
bool MATCH_IsSavedGame(std::span<const uint8_t> bytes, bool scenario);
