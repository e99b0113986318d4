#include "game/league/season/divisions.h"

#include "game/league/tables/teams.h"

void league::SeatDefaultDivisions() {
  constexpr int kFullSeasonGames = 82;
  if (feglobal.numgmteams > 0) return;
  feglobal.gamesperteam = kFullSeasonGames;
  for (auto& slots : feglobal.divisions) std::ranges::fill(slots, DivisionSlot{-1});

  for (int16_t number = 0; number < kMaxLeagueTeams; ++number) {
    SETEAM team;
    if (!ReadTeam(number, &team) || team.DIVISION < 0 || team.DIVISION >= kDivisionCount) continue;
    const size_t seated = Division(team.DIVISION).size();
    if (seated == kDivisionSlots) continue;
    DivisionSlot& slot = feglobal.divisions[team.DIVISION][seated];
    slot.team = number;
    feglobal.divisionteams[feglobal.numgmteams++] = &slot;
  }
}
