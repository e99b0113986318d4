#include "game/screens/league/stats/team_choice.h"

#include <algorithm>

#include "game/frontend/layout/lists.h"
#include "game/league/engine.h"
#include "game/league/tables/teams.h"

bool TeamChoice::Read(const char* filter, int column, int16_t wanted) {
  numbers.clear();
  cities.clear();
  names.clear();
  se_teams_filter("%s", filter);
  se_teams_sort(-1, column, 0);
  for (const SETEAM& row : TeamsInOrder()) {
    numbers.push_back(row.TEAMNUM);
    cities.emplace_back(row.CITYNAME);
  }
  for (const std::string& city : cities) names.push_back(city.c_str());
  if (numbers.empty()) {
    team = {};
    return false;
  }
  Choose(std::max(Find(wanted), 0));
  return true;
}

void TeamChoice::Choose(int place) {
  current = std::clamp(place, 0, static_cast<int>(numbers.size()) - 1);
  team = {};
  league::ReadTeam(numbers[current], &team);
}

int TeamChoice::Find(int16_t number) const {
  const auto found = std::ranges::find(numbers, number);
  return found == numbers.end() ? -1 : static_cast<int>(found - numbers.begin());
}

Selector TeamChoice::Button(int object, int anchor, void (*choose)(int place)) const {
  return {object, anchor, names, current, choose, 0, VOLISTSTYLE_TEXTS};
}

std::vector<SETEAM> TeamsInOrder() {
  std::vector<SETEAM> teams(se_teams_count());
  for (int place = 0; place < std::ssize(teams); ++place) {
    se_teams_goto_nth(place);
    se_teams_read(&teams[place], 1);
  }
  return teams;
}

bool IsSpecialTeam(int16_t number) {
  return number == engine.first_all_stars || number == engine.second_all_stars ||
         number == engine.free_agents;
}
