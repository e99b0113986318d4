// The team that a statistics screen shows, chosen on a multi-button whose arrows step round the
// teams and whose middle lists them by city.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/frontend/screen/selector.h"
#include "game/state/team.h"

struct TeamChoice {
  std::vector<int16_t> numbers;
  std::vector<std::string> cities;
  std::vector<const char*> names;  // the cities, for the list
  int current = 0;
  SETEAM team{};  // the current one

  // Under FELOCK: the teams under the filter, in the order of the sort column at the bound level.
  // It stays on `wanted` when that is among them, else on the first. False without a team.
  bool Read(const char* filter, int column, int16_t wanted);
  // Under FELOCK: reads the team at this place.
  void Choose(int place);

  bool Empty() const { return numbers.empty(); }
  int16_t Number() const { return team.TEAMNUM; }
  // The place of a team, or -1.
  int Find(int16_t number) const;
  Selector Button(int object, int anchor, void (*choose)(int place)) const;
};

// Under FELOCK: the teams of the table's order, from the first.
std::vector<SETEAM> TeamsInOrder();

// The screens' share of the rows of the engine's own teams: the all-stars and the free agents.
bool IsSpecialTeam(int16_t number);
