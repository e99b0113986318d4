// Signing, releasing and retiring players, and what a team pays.
#include <utility>

#include "game/league/players/rosters.h"
#include "game/league/tables/players.h"

using namespace league;

namespace {

// A new salary counts against what a former team still owes him.
void SettleDebt(SEPLAYER& player) {
  if (player.SALARYTM2 == engine.free_agents) return;
  if (player.SALARY2 > player.SALARY) {
    player.SALARY2 -= player.SALARY;
    return;
  }
  player.SALARYTM2 = std::exchange(player.SALARYTM3, engine.free_agents);
  player.SALARY2 = std::exchange(player.SALARY3, 0);
  player.YRSSIGNED2 = std::exchange(player.YRSSIGNED3, 0);
  player.YRSREMAIN2 = std::exchange(player.YRSREMAIN3, 0);
}

}  // namespace

int se_playr_sign_contract(int16_t player_id, int16_t team, int salary, int16_t years) {
  return EditPlayer(player_id, [&](SEPLAYER& player) {
    player.SALARY = salary;
    player.YRSSIGNED = player.YRSREMAIN = years;
    player.TEAM = player.SALARYTEAM = team;
    SettleDebt(player);
  });
}

int se_playr_release(int16_t player_id) {
  return EditPlayer(player_id, [](SEPLAYER& player) {
    player.ORIGTEAM = player.TEAM;
    player.TEAM = player.SALARYTEAM = engine.free_agents;
  });
}

int se_playr_retire(int16_t player_id, int16_t year) {
  return EditPlayer(player_id, [&](SEPLAYER& player) {
    player.ROSTERPOS = 0;
    player.ORIGTEAM = player.TEAM;
    player.TEAM = player.SALARYTEAM = player.SALARYTM2 = player.SALARYTM3 = engine.retired;
    player.TRADEABLE = player.INSEASON = player.INPLAYOFF = false;
    player.RETIREYEAR = year;
  });
}

void se_playr_filter_salaryteam(int16_t team, int* current, int* other, const int16_t* excluded,
                                int count) {
  const std::span left_out(excluded, excluded ? std::max(count, 0) : 0);
  const FIELD4* payers[] = {engine.players.Field("SALARYTEAM"), engine.players.Field("SALARYTM2"),
                            engine.players.Field("SALARYTM3")};
  constexpr const char* kSalaries[] = {"SALARY", "SALARY2", "SALARY3"};
  int sums[std::size(kSalaries)] = {};
  ForEveryPlayer([&](Table& players) {
    const auto payer = std::ranges::find(payers, team, f4int);
    if (payer == std::end(payers) || std::ranges::count(left_out, players.Int("PLAYERID"))) return;
    sums[payer - payers] += players.Int(kSalaries[payer - payers]);
  });
  if (current) *current = sums[0];
  if (other) *other = sums[1] + sums[2];
}
