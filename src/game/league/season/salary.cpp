#include "game/league/season/salary.h"

#include <cstdlib>

#include "game/league/dates.h"
#include "game/league/players/player_text.h"
#include "game/state/feglobal.h"
#include "game/state/game_files.h"
#include "platform/profile.h"
#include "vaun/core/diagnostics/error.h"

namespace {

const std::string kFile = std::string(".\\") + gamefile::kSalaryFile;
constexpr char kVariables[] = "SalaryCapVariables";

struct PositionKeys {
  const char* top_value;
  const char* table;
};
constexpr PositionKeys kPositionKeys[kPositionCount] = {
    {"top_c", "C_SalaryTable"},   {"top_pf", "PF_SalaryTable"}, {"top_sf", "SF_SalaryTable"},
    {"top_sg", "SG_SalaryTable"}, {"top_pg", "PG_SalaryTable"},
};

// A row of a salary table, for those worth at least this percentage of their position's best.
struct Step {
  int percent;
  const char* key;
};
constexpr Step kSteps[] = {
    {100, "100percentile"},  {99, "99percentile"},    {98, "98percentile"},
    {96, "96-97percentile"}, {94, "94-95percentile"}, {92, "92-93percentile"},
    {90, "90-91percentile"}, {85, "85-89percentile"}, {80, "80-84percentile"},
    {75, "75-79percentile"}, {70, "70-74percentile"}, {65, "65-69percentile"},
    {60, "60-64percentile"}, {55, "55-59percentile"}, {50, "50-54percentile"},
    {45, "45-49percentile"}, {40, "40-44percentile"}, {35, "35-39percentile"},
    {30, "30-34percentile"}, {25, "25-29percentile"}, {20, "20-24percentile"},
    {15, "15-19percentile"}, {10, "10-14percentile"}, {0, "<10percentile"},
};

struct {
  float canadianteampenalty, youngagemod, oldagemod, superoldagemod;
} factors;
int32_t salaries[kPositionCount][std::size(kSteps)];

int32_t ReadNumber(const char* section, const char* key) {
  return GetPrivateProfileIntA(section, key, 0, kFile.c_str());
}

float ReadFactor(const char* key) {
  char text[10];
  GetPrivateProfileStringA(kVariables, key, "0", text, sizeof text, kFile.c_str());
  return std::strtof(text, nullptr);
}

int32_t TopValue(const SEPLAYER& player) {
  return player.POSITION < kPositionCount ? feglobal.topplayervalue[player.POSITION] : 0;
}

double AgeFactor(int age) {
  if (age <= 24) return factors.youngagemod;
  if (age <= 30) return 1;
  return age <= 34 ? factors.oldagemod : factors.superoldagemod;
}

// Each year's factor applies to the salary of the year before.
double AverageOverAges(const SEPLAYER& player, double salary, int years) {
  double sum = 0;
  for (int year = 0; year < years; ++year) {
    const auto season_start = league::MakeDate(feglobal.seasonyear + year, 11, 1);
    salary = std::trunc(salary * AgeFactor(se_playr_age(season_start.data(), &player)));
    sum += salary;
  }
  return std::trunc(sum / years);
}

}  // namespace

void SALARY_LoadIni() {
  feglobal.salarycap = ReadNumber(kVariables, "salarycap");
  feglobal.minsalary = ReadNumber(kVariables, "minsalary");
  feglobal.maxsalary = ReadNumber(kVariables, "maxsalary");
  feglobal.tradepctdiff = ReadNumber(kVariables, "tradepctdiff");
  feglobal.tradefudge = ReadNumber(kVariables, "tradefudge");
  factors = {ReadFactor("canadianteampenalty"), ReadFactor("youngagemod"), ReadFactor("oldagemod"),
             ReadFactor("superoldagemod")};

  for (int position = 0; position < kPositionCount; ++position) {
    const PositionKeys& keys = kPositionKeys[position];
    feglobal.topplayervalue[position] = ReadNumber("TopPlayerValues", keys.top_value);
    for (size_t row = 0; row < std::size(kSteps); ++row)
      salaries[position][row] = ReadNumber(keys.table, kSteps[row].key);
  }
}

int32_t SALARY_PlayerValue(const SEPLAYER* player) {
  ASSERT(player);
  if (!player || player->POSITION >= kPositionCount) return 0;
  const int32_t top = TopValue(*player);
  const int percent = top > 0 ? TRADEAI_PlayerValue(player) * 100 / top : 0;
  size_t row = 0;
  while (percent < kSteps[row].percent) ++row;
  return salaries[player->POSITION][row];
}

int32_t SALARY_ContractValue(const SEPLAYER* player, int team, int contractlength) {
  ASSERT(player);
  ASSERT(contractlength >= 1);
  const int32_t minimum = feglobal.minsalary;
  if (!player || contractlength < 1) return minimum;
  if (team == player->SALARYTM2) return std::max(player->SALARY2, minimum);
  if (team == player->SALARYTM3) return std::max(player->SALARY3, minimum);
  if (feglobal.seasonphase == 0 && contractlength == 1) return minimum;

  double salary = SALARY_PlayerValue(player);
  if (salary == minimum) return minimum;
  if (player->OVERALLRTG > TopValue(*player)) salary = std::trunc(salary * 1.25);
  if (!player->ISHISTORIC && !player->ISHIDDEN)
    salary = AverageOverAges(*player, salary, contractlength);

  salary = std::trunc((salary + 50) / 100) * 100;
  return static_cast<int32_t>(std::fmin(std::fmax(salary, minimum), feglobal.maxsalary));
}
