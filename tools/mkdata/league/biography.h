// Where the players were born, how they were drafted and what they did last season.
#pragma once

#include "mkdata/league/history.h"

namespace mkdata {

void WriteBiographies(const std::vector<Team>& teams, const std::vector<Season>& seasons,
                      std::vector<Player>& players);

}  // namespace mkdata
