// The small tables that other tables point into, each as a whole file.
#pragma once

#include "mkdata/bytes.h"
#include "mkdata/league/players.h"

namespace mkdata {

Bytes InjuryTable();
Bytes LocationTable(const std::vector<Team>& teams);
// Also sends every player to one of the schools.
Bytes SchoolTable(std::vector<Player>& players);
// A season's counters for each value of the ratings.
Bytes RatingTable();

}  // namespace mkdata
