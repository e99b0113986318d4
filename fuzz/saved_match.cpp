// A saved match, game.dat, in its full and its scenario form.

#include <cstring>

#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"
#include "game/match/saved/saved_match.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr char kPath[] = "C:\\GAME\\game.dat";

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  if (MATCH_IsSavedGame(input, input.size() == kScenarioMatchBytes)) FUZZ_Touch(input);
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  FUZZ_UseBaseFolder();
  MATCHSETUP.home.player_count = 1;
  std::strcpy(MATCHSETUP.home.players[0].NAME, "Brask");
  std::strcpy(MATCHSETUP.home.players[0].PLAYERPKG, "brask.fsh");
  std::strcpy(MATCHSETUP.court_model, "staa.bin");
  MATCHSETUP.away_team.TEAMNUM = 1;
  std::vector<std::vector<uint8_t>> seeds;
  for (const int16_t scenario : {0, 1}) {
    GAMESETUP.scenariogame = scenario;
    std::vector<uint8_t>& seed =
        seeds.emplace_back(scenario ? kScenarioMatchBytes : kSavedMatchBytes);
    if (!MATCH_SaveGame(kPath) || FILE_loadatatomic(kPath, seed, 0) != std::ssize(seed))
      seeds.pop_back();
  }
  return seeds;
}
