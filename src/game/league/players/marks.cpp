#include "game/league/players/marks.h"

#include "game/league/tables/players.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

using namespace league;

namespace {

constexpr int kPlayersByTeam = 3;

// The free agents, and the teams that have `flag` set.
std::vector<int> TeamsTakingPart(const char* flag) {
  std::vector<int> numbers = {engine.free_agents};
  Excursion unfiltered(engine.teams, "TEAMID");
  engine.teams.ForEachRow([&] {
    if (engine.teams.Int(flag) != 0) numbers.push_back(engine.teams.Int("TEAMNUM"));
  });
  return numbers;
}

bool PlaysForOneOf(const std::vector<int>& teams) {
  return std::ranges::count(teams, engine.players.Int("TEAM")) > 0;
}

void CopyFlagFromTeams(const char* flag) {
  se_playr_filter(nullptr);
  const std::vector<int> teams = TeamsTakingPart(flag);
  ForEveryPlayer([&](Table& players) { players.SetFlag(flag, PlaysForOneOf(teams)); });
}

// The playoffs that end a season count as that season.
int EffectiveMode() {
  if (feglobal.exhibitiononly) return kModeExhibition;
  if (GAMESETUP.mode == kModePlayoffs && feglobal.leaguekind == kLeagueSeason) return kModeSeason;
  if (GAMESETUP.mode == kModePlayoffs && feglobal.leaguekind == kLeagueFranchise)
    return kModeFranchise;
  return GAMESETUP.mode;
}

}  // namespace

void se_playr_clear_awards(int weekly, int monthly, int allstar) {
  ForEveryPlayer([&](Table& players) {
    if (weekly) players.SetInt("WEEKLYMVP", 0);
    if (monthly) players.SetInt("MONTHLYMVP", 0);
    if (allstar) players.SetInt("ALLSTARMVP", 0);
  });
}

void se_playr_fix_orphans() {
  std::vector<int> teams = {engine.free_agents, engine.first_all_stars, engine.second_all_stars};
  for (const DivisionSlot* slot : std::span(feglobal.divisionteams, feglobal.numgmteams))
    teams.push_back(slot->team);
  ForEveryPlayer([&](Table& players) {
    if (!PlaysForOneOf(teams)) players.SetInt("TEAM", engine.free_agents);
  });
  d4top(engine.players.d4);
}

void se_playr_mark_created() {
  Table& players = engine.players;
  se_playr_filter("(ISCREATED = .TRUE.) .AND. (PLRSUBID = 0)");
  se_playr_sort(kKeep, kPlayersByTeam, kKeep);
  const int mode = EffectiveMode();
  if (mode > kModeFranchise) return;
  const std::vector<int> teams = TeamsTakingPart(mode == kModePlayoffs ? "INPLAYOFF" : "INSEASON");
  players.ForEachRow(
      [&] { players.SetInt("SCRATCH1", mode == kModeExhibition || PlaysForOneOf(teams)); });
}

void se_playr_mark_inseason() { CopyFlagFromTeams("INSEASON"); }
void se_playr_mark_inplayoff() { CopyFlagFromTeams("INPLAYOFF"); }
