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

constexpr int16_t kEntireLeague = -1;

// A team and its opponent, each chosen among the teams but the other; the opponent may also be the
// entire league, which its button offers last.
struct TeamAndOpponent {
  struct Option {
    int16_t number;
    std::string city;
  };
  std::vector<Option> league;  // by city
  SETEAM team{}, opponent{};   // the opponent's number is kEntireLeague for none
  std::vector<Option> teams, opponents;
  std::vector<const char*> team_names, opponent_names;

  // Under FELOCK: the teams under the filter, by city. The team is `wanted` when that is among
  // them, else the first; there is no opponent.
  void Read(const char* filter, int16_t wanted);
  // Under FELOCK: the team, or the opponent, at that place of its button's list.
  void ChooseTeam(int place);
  void ChooseOpponent(int place);

  bool HasOpponent() const { return opponent.TEAMNUM != kEntireLeague; }
  const char* CityOf(int16_t number) const;
  Selector TeamButton(int object, int anchor, void (*choose)(int place)) const;
  Selector OpponentButton(int object, int anchor, void (*choose)(int place)) const;

 private:
  void BuildOptions();
};

// Under FELOCK: the teams of the table's order, from the first.
std::vector<SETEAM> TeamsInOrder();

// The screens' share of the rows of the engine's own teams: the all-stars and the free agents.
bool IsSpecialTeam(int16_t number);
