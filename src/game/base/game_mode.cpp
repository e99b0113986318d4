#include "game/base/game_mode.h"

#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

namespace {

bool IsPlaying(GAMEMODE mode) { return !feglobal.exhibitiononly && GAMESETUP.mode == mode; }

}  // namespace

bool GAMEMODE_IsSeasonOrFranchise() { return IsPlaying(kModeSeason) || IsPlaying(kModeFranchise); }

bool GAMEMODE_IsPlayoffs() { return IsPlaying(kModePlayoffs); }

bool GAMEMODE_IsLeague() { return GAMEMODE_IsSeasonOrFranchise() || GAMEMODE_IsPlayoffs(); }

bool GAMEMODE_IsSeasonLike() {
  const bool had_season =
      feglobal.leaguekind == kLeagueSeason || feglobal.leaguekind == kLeagueFranchise;
  return GAMEMODE_IsSeasonOrFranchise() || (GAMEMODE_IsPlayoffs() && had_season);
}

bool GAMEMODE_IsOneOnOne() { return GAMEMODE_IsOneOnOne(GAMESETUP); }

bool GAMEMODE_IsOneOnOne(const GameSetup& setup) {
  return setup.mode == kModeOneOnOne || (setup.mode == kModeMultiplayer && setup.mpgamemodekey);
}
