// data/league/teams.txt
#pragma once

#include <string>
#include <vector>

#include "game/state/team.h"
#include "mkdata/draw/colour.h"
#include "mkdata/source.h"

namespace mkdata {

constexpr int kLeagueTeams = 29;   // they are the first of the list
constexpr int kSeasonYear = 1999;  // in which the coming season begins
// The arena of the historic teams, which the game knows by this number and dresses by decade.
constexpr int kHistoricArena = -1;

enum Conference { kWest, kEast };

struct Team {
  Row source;
  SETEAM row{};      // with its arena, if it has one of its own
  std::string city;  // in UTF-8, for lettering
  std::string name;
  Colour primary;
  Colour secondary;
  std::string badge;
  std::string emblem;

  // As the names of its pictures have it.
  std::string FileCode() const;
};

// In the order of their numbers.
std::vector<Team> ReadTeams();
// The one team of a special kind.
const Team& TeamOfKind(const std::vector<Team>& teams, TeamCode kind);

}  // namespace mkdata
