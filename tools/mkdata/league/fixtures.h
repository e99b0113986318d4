// Who plays whom, and when.
#pragma once

#include <vector>

#include "mkdata/league/teams.h"

namespace mkdata {

enum class SeasonLength { kShort, kMedium, kLong };  // 28, 56 and 82 games a team

struct Fixture {
  int home = 0;
  int away = 0;
  int day = 0;  // julian
};

// The regular season that begins in `year`, by date. Every team has half of its games at home,
// and never two on a day.
std::vector<Fixture> DrawFixtures(const std::vector<Team>& teams, SeasonLength length, int year);

bool IsSunday(int julian_day);

}  // namespace mkdata
