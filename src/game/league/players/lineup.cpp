// Putting a roster in its best order.
#include "game/league/players/rosters.h"
#include "game/league/tables/players.h"

namespace {

// By slot. Only a starter's can be null.
using Lineup = std::vector<SEPLAYER*>;

// Who may start at each position, the most fitting first.
constexpr int kCandidates[kStarterCount][kPositionCount] = {
    {0, 1, 2, 3, 4}, {1, 0, 2, 3, 4}, {2, 3, 1, 0, 4}, {3, 2, 4, 1, 0}, {4, 3, 2, 1, 0},
};
constexpr int kStarterLead = 2;  // in overall rating, that a reserve must exceed to displace him
constexpr int8_t kHighestJersey = 99;
constexpr int8_t kDoubleZero = -1;

SEPLAYER* TakeBest(Lineup& bench, int position) {
  SEPLAYER* best = nullptr;
  for (SEPLAYER* player : bench) {
    const bool fits = player->ISPLAYABLE && player->POSITION == position;
    if (fits && (!best || player->OVERALLRTG > best->OVERALLRTG)) best = player;
  }
  std::erase(bench, best);
  return best;
}

Lineup TakeStarters(Lineup& bench) {
  Lineup starters;
  for (int slot = 0; slot < kStarterCount; ++slot) starters.push_back(TakeBest(bench, slot));
  for (int slot = 0; slot < kStarterCount; ++slot) {
    for (const int position : kCandidates[slot]) {
      if (!starters[slot]) starters[slot] = TakeBest(bench, position);
    }
  }
  return starters;
}

Lineup ChooseLineup(std::span<SEPLAYER> roster) {
  Lineup bench;
  for (SEPLAYER& player : roster) bench.push_back(&player);
  Lineup lineup = TakeStarters(bench);

  for (SEPLAYER*& reserve : bench) {
    if (reserve->POSITION2 >= kStarterCount || !reserve->ISPLAYABLE) continue;
    SEPLAYER*& starter = lineup[reserve->POSITION2];
    if (starter && reserve->OVERALLRTG > starter->OVERALLRTG + kStarterLead)
      std::swap(starter, reserve);
  }
  std::ranges::stable_sort(bench, std::greater(), [](const SEPLAYER* player) {
    return std::pair(player->ISPLAYABLE, player->OVERALLRTG);
  });
  lineup.insert(lineup.end(), bench.begin(), bench.end());
  return lineup;
}

// His own number if none is free.
int8_t NextFreeJersey(std::span<const SEPLAYER> roster, int8_t own) {
  int8_t number = own;
  for (int tried = kDoubleZero; tried <= kHighestJersey; ++tried) {
    number = number >= kHighestJersey ? kDoubleZero : number + 1;
    if (std::ranges::count(roster, number, &SEPLAYER::NUMBER) == 0) return number;
  }
  return own;
}

}  // namespace

void se_playr_reorder_roster(int16_t team) {
  std::vector<SEPLAYER> roster(se_playr_read_team(team, nullptr, 0));
  se_playr_read_team(team, roster.data(), roster.size());
  const Lineup lineup = ChooseLineup(roster);

  std::vector<int8_t> worn;
  for (size_t slot = 0; slot < lineup.size(); ++slot) {
    SEPLAYER* player = lineup[slot];
    if (!player) continue;
    if (std::ranges::count(worn, player->NUMBER))
      player->NUMBER = NextFreeJersey(roster, player->NUMBER);
    worn.push_back(player->NUMBER);
    league::EditPlayer(player->PLAYERID, [&](SEPLAYER& stored) {
      stored.ROSTERPOS = slot;
      stored.NUMBER = player->NUMBER;
    });
  }
}
