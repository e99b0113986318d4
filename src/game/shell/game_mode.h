// Questions about the game mode. All answer false while the game is held to exhibitions.
#pragma once

bool GAMEMODE_IsSeasonOrFranchise();
bool GAMEMODE_IsPlayoffs();

// A season, a franchise or playoffs.
bool GAMEMODE_IsLeague();

// A season, a franchise, or the playoffs that end one.
bool GAMEMODE_IsSeasonLike();
