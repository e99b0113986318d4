// data/league/salaries.txt
#pragma once

#include <string>

#include "mkdata/league/players.h"

namespace mkdata {

// Gives every player his contract, within his team's cap, and answers the text of salary.ini.
std::string SignContracts(const std::vector<Team>& teams, std::vector<Player>& players);

}  // namespace mkdata
