#include "mkdata/league/fixtures.h"

#include <algorithm>
#include <bitset>

#include "database/database.h"
#include "mkdata/league/dice.h"
#include "mkdata/league/fields.h"

namespace mkdata {
namespace {

// Two teams have at most 162 other games, so a day is always free for both.
constexpr int kSeasonDays = 170;
constexpr int kTriesForRest = 200;

using BusyDays = std::bitset<kSeasonDays>;

// The team after `team` in the ring of its conference.
int Neighbour(const std::vector<Team>& teams, int team) {
  int next = team;
  do next = (next + 1) % kLeagueTeams;
  while (teams[next].row.CONFERENCE != teams[team].row.CONFERENCE);
  return next;
}

int HomeGames(const std::vector<Team>& teams, SeasonLength length, int home, int away) {
  if (home == away) return 0;
  if (length == SeasonLength::kShort)
    return (away - home + kLeagueTeams) % kLeagueTeams <= kLeagueTeams / 2;
  const int conference = teams[home].row.CONFERENCE;
  if (length == SeasonLength::kMedium || conference != teams[away].row.CONFERENCE) return 1;
  // The East has a team more, so each of its teams drops a game at home and one away.
  return conference == kEast && away == Neighbour(teams, home) ? 1 : 2;
}

bool PlaysThreeNightsRunning(BusyDays days, int day) {
  days.set(day);
  return (days & days << 1 & days << 2).any();
}

int AllStarDay(int year) {
  int day = JulianDay(year + 1, 2, 8);
  while (!IsSunday(day)) ++day;
  return day;
}

}  // namespace

bool IsSunday(int julian_day) { return date4dayOfWeek(DateText(julian_day).c_str()) == 1; }

std::vector<Fixture> DrawFixtures(const std::vector<Team>& teams, SeasonLength length, int year) {
  std::vector<Fixture> fixtures;
  for (int home = 0; home < kLeagueTeams; ++home)
    for (int away = 0; away < kLeagueTeams; ++away)
      fixtures.insert(fixtures.end(), HomeGames(teams, length, home, away), {home, away});
  Dice dice("fixtures", year);
  dice.Shuffle(fixtures);

  const int opening_day = JulianDay(year, 11, 2);
  BusyDays holidays;
  for (int day : {JulianDay(year, 12, 24), JulianDay(year + 1, 1, 1), AllStarDay(year)})
    holidays.set(day - opening_day);

  BusyDays busy[kLeagueTeams];
  for (Fixture& game : fixtures) {
    const BusyDays taken = holidays | busy[game.home] | busy[game.away];
    for (int tries = 0; game.day == 0; ++tries) {
      const int day = dice.Between(0, kSeasonDays - 1);
      if (taken[day]) continue;
      if (tries < kTriesForRest && (PlaysThreeNightsRunning(busy[game.home], day) ||
                                    PlaysThreeNightsRunning(busy[game.away], day)))
        continue;
      busy[game.home][day] = busy[game.away][day] = true;
      game.day = opening_day + day;
    }
  }
  std::ranges::stable_sort(fixtures, {}, &Fixture::day);
  return fixtures;
}

}  // namespace mkdata
