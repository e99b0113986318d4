// The computer's view of the league, a team's turn, and carrying a deal out.
#include "game/league/trades/computer_trades.h"

#include "game/league/dates.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "game/state/random.h"
#include "vaun/core/memory/memory.h"

using namespace league;

namespace {

constexpr int kClassCount = kPoorTeam + 1;

// In thousandths, by month and class.
constexpr int kTradeChances[12][kClassCount] = {
    {30, 45, 60, 80}, {30, 45, 60, 80}, {5, 15, 30, 50}, {0, 10, 20, 20}, {}, {}, {}, {}, {}, {},
    {0, 0, 5, 10},    {10, 15, 20, 25},
};

constexpr int (*kStrategies[])(TRADETEAM*) = {TRADEAI_StrategyNeedSwap, TRADEAI_StrategyWeakStarter,
                                              TRADEAI_StrategyContract, TRADEAI_StrategyAgeBalance,
                                              TRADEAI_StrategyCategorySwap};
constexpr int kUsualWeights[] = {20, 40, 10, 10, 20};
constexpr int kPoorTeamWeights[] = {15, 40, 15, 15, 15};

template <typename Element>
Element* Allocate(const char* name, int count) {
  return static_cast<Element*>(MEM_alloc(name, count * sizeof(Element), MEM_defaultflags));
}

std::span<TRADETEAM> Teams() {
  return std::span(cputradevars.teams, cputradevars.teams ? feglobal.numgmteams : 0);
}

SETEAM TeamRow(int16_t number) {
  SETEAM row = {number};
  ReadTeam(number, &row);
  return row;
}

void Refill(TRADETEAM& team, int16_t number) {
  const SETEAM row = TeamRow(number);
  TRADEAI_FillTeamRecord(&team, &row);
}

// Without memory for the list, nobody is signed.
void ListFreeAgents() {
  Refill(cputradevars.freeagentteam, engine.free_agents);
  MEM_free(cputradevars.freeagents);
  se_playr_filter("TEAM = %d", engine.free_agents);
  se_playr_sort(kKeep, kPlayersByValue, true);
  const int count = se_playr_count(true);
  cputradevars.freeagents = count ? Allocate<TRADECAND>("cputradevars.freeagents", count) : nullptr;
  cputradevars.numfreeagents = 0;
  if (!cputradevars.freeagents) return;
  engine.players.ForEachRow([] {
    SEPLAYER player;
    se_playr_read_record(&player);
    TRADEAI_FillCandidate(&cputradevars.freeagents[cputradevars.numfreeagents++], &player);
  });
}

void Release() {
  MEM_free(cputradevars.teams);
  MEM_free(cputradevars.rndteam);
  MEM_free(cputradevars.freeagents);
  cputradevars = {};
}

template <typename Element>
void Shuffle(Element* elements, int count) {
  for (int i = 0; i < count; ++i) std::swap(elements[i], elements[RAND_Below(count)]);
}

bool FeelsLikeTrading(const TRADETEAM& team) {
  const int month = se_sched_month(feglobal.curdate);
  const int chance = month >= 1 && month <= 12 ? kTradeChances[month - 1][team.team_class] : 0;
  return RAND_Below(1000) < chance;
}

void HandOver(const TradeProposal::Side& giver, int16_t receiver, bool signs) {
  for (const TRADECAND& player : std::span(giver.players, giver.count)) {
    if (signs) {
      se_playr_sign_contract(player.id, receiver, feglobal.minsalary, 1);
    } else {
      se_playr_move_to_team(player.id, receiver, kEndOfRoster);
    }
  }
}

void Announce(const TradeProposal& deal) {
  TransactionNews news = {deal.first.team.number, deal.second.team.number, deal.first.count,
                          deal.second.count};
  for (int i = 0; i < deal.first.count; ++i) news.players1[i] = deal.first.players[i].id;
  for (int i = 0; i < deal.second.count; ++i) news.players2[i] = deal.second.players[i].id;
  se_dailynews_add(kTransactionNews, &news, feglobal.curdate);
}

void Refresh(int16_t first, int16_t second) {
  for (TRADETEAM& team : Teams()) {
    if (team.number == first || team.number == second) {
      Refill(team, team.number);
    } else {
      team.ranks = RanksOf(TeamRow(team.number));
    }
  }
  if (first == engine.free_agents || second == engine.free_agents) ListFreeAgents();
}

}  // namespace

int TRADEAI_Init() {
  if (!feglobal.cputrades) return false;
  if (cputradevars.initialised) return true;
  const int count = feglobal.numgmteams;
  cputradevars = {.teams = Allocate<TRADETEAM>("cputradevars.teams", count),
                  .rndteam = Allocate<TRADETEAM*>("cputradevars.rndteam", count)};
  if (!cputradevars.teams || !cputradevars.rndteam) {
    Release();
    return false;
  }
  for (int i = 0; i < count; ++i) {
    cputradevars.rndteam[i] = &cputradevars.teams[i];
    Refill(cputradevars.teams[i], feglobal.divisionteams[i]->team);
  }
  ListFreeAgents();
  cputradevars.initialised = true;
  return true;
}

void TRADEAI_Shutdown() {
  if (feglobal.cputrades && cputradevars.initialised) Release();
}

int TRADEAI_TeamTurn(int16_t number) {
  const std::span<TRADETEAM> teams = Teams();
  const auto team = std::ranges::find(teams, number, &TRADETEAM::number);
  if (!feglobal.cputrades || team == teams.end() || team->human) return kNoDeal;
  if (const int outcome = TRADEAI_SignFreeAgent(&*team)) return outcome;
  if (!FeelsLikeTrading(*team)) return kNoDeal;

  Shuffle(cputradevars.rndteam, teams.size());
  const int* weights = team->team_class == kPoorTeam ? kPoorTeamWeights : kUsualWeights;
  const int outcome = kStrategies[TRADEAI_PickWeighted(weights, std::size(kStrategies))](&*team);
  if (outcome == kDealAgreed) TRADEAI_ExecuteTrade();
  return outcome;
}

void TRADEAI_ExecuteTrade() {
  if (!feglobal.cputrades) return;
  const TradeProposal& deal = TRADEPROPOSAL;
  const int16_t first = deal.first.team.number;
  const int16_t second = deal.second.team.number;
  HandOver(deal.first, second, first == engine.free_agents);
  HandOver(deal.second, first, false);
  for (const int16_t team : {first, second}) {
    if (team != engine.free_agents) se_playr_reorder_roster(team);
  }
  se_teams_recalc();
  Announce(deal);
  if (cputradevars.initialised) Refresh(first, second);
}

int TRADEAI_PickWeighted(const int* weights, int count) {
  int draw = RAND_Below(100);
  for (int i = 0; i < count; ++i) {
    if ((draw -= weights[i]) < 0) return i;
  }
  return -1;
}

void TRADEAI_ShuffleRoster(TRADETEAM* team) {
  ASSERT(team);
  if (team) Shuffle(team->order, team->roster_count);
}
