// Questions about the game mode.
#pragma once

struct GameSetup;

// On this machine, or over the network; the second asks of a set-up that is not yet the game's.
bool GAMEMODE_IsOneOnOne();
bool GAMEMODE_IsOneOnOne(const GameSetup& setup);

// The rest answer false while the game is held to exhibitions.

bool GAMEMODE_IsSeasonOrFranchise();
bool GAMEMODE_IsPlayoffs();

// A season, a franchise or playoffs.
bool GAMEMODE_IsLeague();

// A season, a franchise, or the playoffs that end one.
bool GAMEMODE_IsSeasonLike();
