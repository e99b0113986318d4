#include "game/screens/league/stats/team_choice.h"

#include <algorithm>

#include "game/base/text_table.h"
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

void TeamAndOpponent::Read(const char* filter, int16_t wanted) {
  league.clear();
  se_teams_filter("%s", filter);
  se_teams_sort(-1, kTeamsByCity, 0);
  for (const SETEAM& row : TeamsInOrder()) league.push_back({row.TEAMNUM, row.CITYNAME});
  const bool found = std::ranges::find(league, wanted, &Option::number) != league.end();
  team = {};
  if (!league.empty()) league::ReadTeam(found ? wanted : league.front().number, &team);
  opponent = {};
  opponent.TEAMNUM = kEntireLeague;
  BuildOptions();
}

void TeamAndOpponent::ChooseTeam(int place) {
  team = {};
  league::ReadTeam(teams[place].number, &team);
  BuildOptions();
}

void TeamAndOpponent::ChooseOpponent(int place) {
  const int16_t number = opponents[place].number;
  opponent = {};
  opponent.TEAMNUM = number;
  if (number != kEntireLeague) league::ReadTeam(number, &opponent);
  BuildOptions();
}

void TeamAndOpponent::BuildOptions() {
  teams.clear();
  opponents.clear();
  for (const Option& option : league) {
    if (option.number != opponent.TEAMNUM) teams.push_back(option);
    if (option.number != team.TEAMNUM) opponents.push_back(option);
  }
  opponents.push_back({kEntireLeague, TEXT_Get("TXT_ENTIRE_LEAGUE")});
  team_names.clear();
  opponent_names.clear();
  for (const Option& option : teams) team_names.push_back(option.city.c_str());
  for (const Option& option : opponents) opponent_names.push_back(option.city.c_str());
}

const char* TeamAndOpponent::CityOf(int16_t number) const {
  const auto found = std::ranges::find(league, number, &Option::number);
  return found == league.end() ? "" : found->city.c_str();
}

namespace {

int PlaceOf(const std::vector<TeamAndOpponent::Option>& options, int16_t number) {
  const auto found = std::ranges::find(options, number, &TeamAndOpponent::Option::number);
  return found == options.end() ? 0 : static_cast<int>(found - options.begin());
}

}  // namespace

Selector TeamAndOpponent::TeamButton(int object, int anchor, void (*choose)(int place)) const {
  return {object, anchor, team_names, PlaceOf(teams, team.TEAMNUM), choose, 0, VOLISTSTYLE_TEXTS};
}

Selector TeamAndOpponent::OpponentButton(int object, int anchor, void (*choose)(int place)) const {
  return {object, anchor, opponent_names,   PlaceOf(opponents, opponent.TEAMNUM),
          choose, 0,      VOLISTSTYLE_TEXTS};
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
