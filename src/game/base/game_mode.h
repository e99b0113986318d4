// Questions about the game mode.
#pragma once

// On this machine, or over the network.
bool GAMEMODE_IsOneOnOne();

// The rest answer false while the game is held to exhibitions.

bool GAMEMODE_IsSeasonOrFranchise();
bool GAMEMODE_IsPlayoffs();

// A season, a franchise or playoffs.
bool GAMEMODE_IsLeague();

// A season, a franchise, or the playoffs that end one.
bool GAMEMODE_IsSeasonLike();
