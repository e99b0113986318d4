#include "mkdata/league/contracts.h"

#include <array>

#include "mkdata/league/fields.h"

namespace mkdata {
namespace {

constexpr const char* kSections[kPositionCount] = {"C", "PF", "SF", "SG", "PG"};
constexpr const char* kTopKeys[kPositionCount] = {"top_c", "top_pf", "top_sf", "top_sg", "top_pg"};
constexpr int kMostMoney = 1'000'000'000;
constexpr int kRoundSum = 10'000;

struct Step {
  int percent;  // from
  int salary;
};

struct PayScale {
  int cap = 0;
  int minimum = 0;
  std::vector<Step> steps;  // best first
  std::string settings_text;
  std::string steps_text;
};

PayScale ReadPayScale() {
  constexpr std::string_view kKinds[] = {"setting", "step"};
  PayScale scale;
  for (const Row& row : ReadRows("league/salaries.txt")) {
    row.ExpectSize(3);
    if (Choice(row, 0, kKinds, "a setting or step") == 0) {
      if (row.Real(2) < 0) row.Fail("a setting cannot be negative");
      if (row[1] == "salarycap") scale.cap = row.Int(2, 0, kMostMoney);
      if (row[1] == "minsalary") scale.minimum = row.Int(2, 0, kMostMoney);
      scale.settings_text += row[1] + "=" + row[2] + "\r\n";
    } else {
      const int percent = row[1].starts_with('<') ? 0 : Words(row, 1, '-').Int(0, 0, 100);
      scale.steps.push_back({percent, row.Int(2, 0, kMostMoney)});
      scale.steps_text += row[1] + "percentile=" + row[2] + "\r\n";
    }
  }
  return scale;
}

int AskingPrice(const PayScale& scale, int percent) {
  for (const Step& step : scale.steps)
    if (percent >= step.percent) return step.salary;
  return scale.minimum;
}

// Everyone gives up the same share of what he earns above the minimum.
void FitUnderCap(const Team& team, std::vector<Player>& players, const PayScale& scale) {
  int64_t budget = int64_t{scale.cap} * Dice(team.row.TEAMNAME).Between(90, 99) / 100;
  int64_t asked = 0;
  for (const Player& player : players) {
    if (player.row.TEAM != team.row.TEAMNUM) continue;
    budget -= scale.minimum;
    asked += player.row.SALARY - scale.minimum;
  }
  if (budget < 0) team.source.Fail("even minimum salaries break the cap");
  if (asked <= budget) return;
  for (Player& player : players) {
    if (player.row.TEAM != team.row.TEAMNUM) continue;
    const int64_t extra = (player.row.SALARY - scale.minimum) * budget / asked;
    player.row.SALARY = scale.minimum + extra / kRoundSum * kRoundSum;
  }
}

}  // namespace

std::string SignContracts(const std::vector<Team>& teams, std::vector<Player>& players) {
  const PayScale scale = ReadPayScale();
  std::array<int, kPositionCount> top = {1, 1, 1, 1, 1};
  for (const Player& player : players)
    if (player.row.INSEASON)
      top[player.row.POSITION] = std::max(top[player.row.POSITION], player.row.PLAYRVALUE);

  // A contract slot that names the free agents is empty.
  const int nobody = TeamOfKind(teams, kFreeAgentTeam).row.TEAMNUM;
  for (Player& player : players) {
    SEPLAYER& row = player.row;
    row.SALARY = AskingPrice(scale, row.PLAYRVALUE * 100 / top[row.POSITION]);
    row.SALARYTEAM = row.TEAM;
    row.SALARYTM2 = row.SALARYTM3 = nobody;
    if (!row.INSEASON) continue;
    Dice dice = player.DiceFor("contract");
    row.YRSSIGNED = dice.Between(1, 2) + (player.age < 33 ? row.OVERALLRTG / 20 : 0);
    row.YRSREMAIN = std::max(1, row.YRSSIGNED - dice.Between(0, std::min<int>(row.YEARSEXP, 3)));
  }
  for (const Team& team : teams)
    if (team.row.TEAMCODE == kLeagueTeam) FitUnderCap(team, players, scale);

  std::string text = "[SalaryCapVariables]\r\n" + scale.settings_text + "\r\n[TopPlayerValues]\r\n";
  for (int position = 0; position < kPositionCount; ++position)
    text += kTopKeys[position] + ("=" + std::to_string(top[position])) + "\r\n";
  for (const char* section : kSections)
    text += std::string("\r\n[") + section + "_SalaryTable]\r\n" + scale.steps_text;
  return text;
}

}  // namespace mkdata
