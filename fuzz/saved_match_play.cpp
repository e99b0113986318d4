// A saved match, game.dat, loaded as the game resumes one, in the form that its size gives, and
// the match set up from it and played, computer against computer, for some seconds of its clock.

#include <cstring>

#include "fuzz/fuzz.h"
#include "fuzz/league_start.h"
#include "game/league/match/match_teams.h"
#include "game/match/saved/saved_match.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr char kPath[] = "C:\\GAME\\game.dat";
constexpr int kTicks = 400;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_WriteLeagueFile(kPath, input);
  GAMESETUP.scenariogame = input.size() == kScenarioMatchBytes;
  if (MATCH_LoadGame(kPath)) FUZZ_PlayMatch(kTicks);
}

// Both forms, as the game saves them between two of the league's teams, one resuming late in the
// third quarter.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  FUZZ_StartLeague();
  std::vector<std::vector<uint8_t>> seeds;
  for (const int16_t scenario : {0, 1}) {
    GAMESETUP.scenariogame = scenario;
    se_load_match_teams(2, 5);
    MATCH_ResumeMoment() =
        scenario ? MatchMoment{1, 2, 0, 1, 60 * 60, {{20, 22, 18}, {25, 19, 21}}} : MatchMoment{};
    std::vector<uint8_t>& seed =
        seeds.emplace_back(scenario ? kScenarioMatchBytes : kSavedMatchBytes);
    if (!MATCH_SaveGame(kPath) || FILE_loadatatomic(kPath, seed, 0) != std::ssize(seed))
      seeds.pop_back();
  }
  MATCH_ResumeMoment() = {};
  return seeds;
}
