#include "game/league/trades/trade_records.h"

#include <numeric>

#include "game/base/game_mode.h"
#include "game/league/players/health.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/players.h"
#include "game/state/feglobal.h"
#include "platform/text.h"

using namespace league;

namespace {

constexpr int kAgeProfileSize = 10;

TeamClass ClassOf(int rank) {
  const int teams = feglobal.numgmteams;
  if (5 * rank < teams) return kContender;
  if (5 * rank < 2 * teams) return kGoodTeam;
  return 5 * rank < 4 * teams ? kMiddlingTeam : kPoorTeam;
}

std::span<const TRADECAND> FirstPlayers(const TRADETEAM& team, int count) {
  return team.Players().first(std::min(count, team.roster_count));
}

int WeakStarterNeed(const TRADETEAM& team) {
  const TRADECAND* weakest = nullptr;
  for (const TRADECAND& starter : FirstPlayers(team, kStarterCount)) {
    const int threshold = weakest ? weakest->value : TopValueAt(starter.position) * 3 / 4;
    if (starter.value < threshold && starter.position < kPositionCount) weakest = &starter;
  }
  return weakest ? kWeakCentre << weakest->position : 0;
}

int AgeNeed(const TRADETEAM& team) {
  const auto core = FirstPlayers(team, kAgeProfileSize);
  const bool young = std::ranges::count_if(core, &TRADECAND::IsYoung) >= kAgeProfileSize / 2;
  const bool old = std::ranges::count_if(core, &TRADECAND::IsOld) >= kAgeProfileSize / 2;
  if (young == old) return 0;
  return young ? kYoungRoster : kOldRoster;
}

// The worst of the four ranks, unless even that is in the league's top quarter.
int CategoryNeed(const TeamRanks& ranks) {
  const int16_t categories[] = {ranks.scoring, ranks.rebounding, ranks.ball_control, ranks.defence};
  const int16_t* worst = std::ranges::max_element(categories);
  return 4 * *worst > feglobal.numgmteams ? kWeakScoring << (worst - categories) : 0;
}

void FillRoster(TRADETEAM& team) {
  SEPLAYER players[kMaxRosterSize];
  team.roster_count =
      std::min(se_playr_read_team(team.number, players, kMaxRosterSize), kMaxRosterSize);
  std::iota(std::begin(team.order), std::end(team.order), 0);
  for (int place = 0; place < team.roster_count; ++place) {
    TRADEAI_FillCandidate(&team.roster[place], &players[place]);
    team.offence += players[place].OFFVALUE;
    team.defence += players[place].DEFVALUE;
    team.out_of_action += IsOutOfAction(players[place]);
  }
}

}  // namespace

bool league::IsPool(int team) { return team == engine.free_agents || team == engine.legends_pool; }

TeamRanks league::RanksOf(const SETEAM& team) {
  return {team.SCORING, team.REBPOS, team.BALLCTRL, team.DEFENSE, team.OVERALL};
}

int league::TopValueAt(int position) {
  return position < kPositionCount ? feglobal.topplayervalue[position] : 0;
}

void TRADEAI_FillCandidate(TRADECAND* out, const SEPLAYER* player) {
  *out = {
      .id = player->PLAYERID,
      .position = player->POSITION,
      .roster_place = static_cast<uint8_t>(player->ROSTERPOS),
      .ratings = player->ratings,
      .overall = player->OVERALLRTG,
      .injury = player->INJURYID,
      .playable = player->ISPLAYABLE,
      .historic = player->ISHISTORIC,
      .salary = player->SALARY,
      .years_signed = player->YRSSIGNED,
      .years_remaining = player->YRSREMAIN,
      .offence = player->OFFVALUE,
      .defence = player->DEFVALUE,
      .both = static_cast<int16_t>(player->OFFVALUE + player->DEFVALUE),
      .value = TRADEAI_PlayerValue(player),
      .age = GAMEMODE_IsSeasonLike() ? se_playr_age(feglobal.curdate, player) : 0,
  };
  platform::CopyText(out->name, player->NAME);
  platform::CopyText(out->first_name, player->FNAME);
}

void TRADEAI_FillTeamRecord(TRADETEAM* out, const SETEAM* team) {
  *out = {.number = team->TEAMNUM, .human = team->ISHUMAN};
  platform::CopyText(out->city, team->CITYNAME);
  if (IsPool(team->TEAMNUM)) return;

  FillRoster(*out);
  se_playr_filter_salaryteam(out->number, &out->current_salaries, &out->other_salaries, nullptr, 0);
  out->payroll = out->current_salaries + out->other_salaries;
  out->cap_room = feglobal.salarycap - out->payroll;
  out->offence_share = team->OFFENSEPCT;
  out->expected_offence = out->offence_share * (out->offence + out->defence) / 100;
  out->expected_defence = (100 - out->offence_share) * (out->offence + out->defence) / 100;
  out->ranks = RanksOf(*team);
  out->team_class = ClassOf(team->OVERALL);
  TRADEAI_SetNeeds(out);
}

void TRADEAI_SetNeeds(TRADETEAM* team) {
  team->needs = WeakStarterNeed(*team) | AgeNeed(*team) | CategoryNeed(team->ranks);
  if (team->offence < team->expected_offence) team->needs |= kNeedsOffence;
  if (team->defence < team->expected_defence) team->needs |= kNeedsDefence;
}
