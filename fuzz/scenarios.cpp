// A scenario slot of the scen folder: the input's first bytes as its scenario.dat, the rest as
// its game.dat. The slots are listed and sorted by each column as the scenario screen shows them,
// and the slot loaded as the screen starts it, its teams and options and then its match, which is
// played for some seconds.

#include <algorithm>
#include <string>

#include "fuzz/fuzz.h"
#include "fuzz/league_start.h"
#include "game/base/vpath.h"
#include "game/league/match/match_teams.h"
#include "game/match/saved/saved_match.h"
#include "game/screens/after/scenario_slots.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/file/loading/whole_file.h"

namespace {

// A slot of its own, after the shipped ones.
constexpr int16_t kSlot = 901;
constexpr int kTicks = 200;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_StartLeague();
  const FuzzSplit split = FUZZ_Split(input, kScenarioFileBytes);
  char folder[kPathSize];
  const std::string scen = VPATH_Resolve(folder, "scen");
  const std::string slot = scen + "\\" + std::to_string(kSlot) + "\\";
  FUZZ_WriteLeagueFile(slot + "scenario.dat", split.head);
  FUZZ_WriteLeagueFile(slot + "game.dat", split.rest);
  std::vector<ScenarioSlot> slots = SCENARIO_ListSlots(scen);
  ScenarioOrder order;
  for (const int column : {0, 1, 1, 2}) {
    SCENARIO_ChooseSort(order, column);
    SCENARIO_Sort(slots, order);
  }
  GAMESETUP.scenariogame = 1;
  if (SCENARIO_Load(kSlot)) FUZZ_PlayMatch(kTicks);
}

// A scenario of the league's teams in each game mode, as the game saves one: its file and its
// match.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  FUZZ_StartLeague();
  std::vector<std::vector<uint8_t>> seeds;
  for (const int16_t mode : {0, 1}) {
    GAMESETUP = {};
    GAMESETUP.scenariogame = 1;
    GAMESETUP.mode = mode;
    se_load_match_teams(4, 9);
    std::vector<uint8_t> seed = SCENARIO_Format(
        1, "Down by three", "The Harbour Gulls trail late.\nOne stop and a basket ties it.");
    std::vector<uint8_t> match(kScenarioMatchBytes);
    const std::string path = std::string("C:\\GAME\\") + "seed.dat";
    if (!MATCH_SaveGame(path.c_str()) ||
        FILE_loadatatomic(path.c_str(), match, 0) != std::ssize(match))
      continue;
    seed.insert(seed.end(), match.begin(), match.end());
    seeds.push_back(seed);
  }
  GAMESETUP = {};
  return seeds;
}
