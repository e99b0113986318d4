// The league's money, from salary.ini.
#pragma once

#include <cstdint>

#include "game/state/player.h"

// Fills the salary settings of feglobal, and the tables below. A missing file gives zeros.
void SALARY_LoadIni();

// The going salary for a player of his position and value.
int32_t SALARY_PlayerValue(const SEPLAYER* player);
// What he asks of the team for each year of a contract of at least one year.
int32_t SALARY_ContractValue(const SEPLAYER* player, int team, int contractlength);
