#include "game/league/trades/trade_rules.h"

#include <functional>
#include <vector>

#include "game/base/game_mode.h"
#include "game/league/engine.h"
#include "game/league/players/player_text.h"
#include "game/state/feglobal.h"
#include "game/state/match_setup.h"

using namespace league;

namespace {

constexpr int kOrdinaryValue = 800;  // only what a player is worth beyond this counts
constexpr int kRetirementAge = 39;

// What the human offers, in percent of what he asks.
constexpr int kFairOffer = 110;
constexpr int kGoodOffer = 120;
constexpr int kIrresistibleOffer = 140;

// A team, and the players that it gives.
struct Party {
  Party(const TRADECAND* const out[], const TRADETEAM* team) : team(*team) {
    for (const TRADECAND* player : std::span(out, kMaxTradedPlayers)) {
      if (player) players.push_back(*player);
    }
  }

  template <typename Measure>
  int64_t Sum(Measure measure) const {
    int64_t sum = 0;
    for (const TRADECAND& player : players) sum += std::invoke(measure, player);
    return sum;
  }
  int64_t Salaries() const { return Sum(&TRADECAND::salary); }

  const TRADETEAM& team;
  std::vector<TRADECAND> players;
};

// ---- The rules

// Legends belong in their pool, and only they.
bool MayGiveTo(const Party& giver, const TRADETEAM& receiver) {
  const int64_t legends = giver.Sum([](const TRADECAND& player) { return player.historic != 0; });
  if (receiver.number == engine.legends_pool) return legends == std::ssize(giver.players);
  return receiver.number != engine.free_agents || legends == 0;
}

int CheckRoster(const Party& own, const Party& other, TradeVerdict too_long,
                TradeVerdict too_short) {
  if (IsPool(own.team.number)) return kTradeAllowed;
  const int count = own.team.roster_count + std::ssize(other.players) - std::ssize(own.players);
  if (count > kMaxRosterSize) return too_long;
  return count - own.team.out_of_action < kRotationSize ? too_short : kTradeAllowed;
}

bool EndsOverCap(const Party& own, const Party& other) {
  return own.team.payroll + other.Salaries() - own.Salaries() > feglobal.salarycap;
}

// A team may pass the cap if the salaries that change hands are about the same.
bool CanTakeOn(const Party& own, const Party& other) {
  const int64_t excess = other.Salaries() - std::max(own.team.cap_room, 0) - own.Salaries();
  const int64_t allowance = other.Salaries() * feglobal.tradepctdiff / 100 + feglobal.tradefudge;
  return other.Salaries() <= own.Salaries() || excess <= allowance || !EndsOverCap(own, other);
}

int CheckSalaries(const Party& first, const Party& second) {
  if (IsPool(first.team.number)) return EndsOverCap(second, first) ? kFirstOverCap : kTradeAllowed;
  if (IsPool(second.team.number)) return EndsOverCap(first, second) ? kFirstOverCap : kTradeAllowed;
  if (!CanTakeOn(second, first)) return kSecondOverCap;
  return CanTakeOn(first, second) ? kTradeAllowed : kFirstOverCap;
}

// ---- The computer's judgement

int64_t ValueExcess(const Party& party) {
  return party.Sum(
      [](const TRADECAND& player) { return std::max(0, player.value - kOrdinaryValue); });
}

// The position of a player that it would give, with nobody left to play it; or -1.
int UncoveredPosition(const Party& computer, const Party& human) {
  const auto rotation =
      computer.team.Players().first(std::min(kRotationSize, computer.team.roster_count));
  for (const TRADECAND& player : computer.players) {
    const auto among = [&](const auto& players) {
      return std::ranges::count(players, player.position, &TRADECAND::position);
    };
    if (among(rotation) - among(computer.players) + among(human.players) < 1)
      return player.position;
  }
  return -1;
}

bool MeetsNeed(const Party& computer, const Party& human) {
  const auto gains = [&](TradeNeed need, auto measure) {
    return computer.team.needs & need && computer.Sum(measure) < human.Sum(measure);
  };
  return gains(kNeedsOffence, &TRADECAND::offence) || gains(kNeedsDefence, &TRADECAND::defence);
}

// The least of the players offered is a younger man for the place of the least that it gives.
bool BringsProspect(const Party& computer, const Party& human) {
  const TRADECAND given = std::ranges::min(computer.players, {}, &TRADECAND::value);
  const TRADECAND offered = std::ranges::min(human.players, {}, &TRADECAND::value);
  return offered.position == given.position && offered.age < given.age &&
         offered.value < given.value;
}

bool BalancesAges(const Party& computer, const Party& human) {
  const int64_t more_young = human.Sum(&TRADECAND::IsYoung) - computer.Sum(&TRADECAND::IsYoung);
  const int64_t more_old = human.Sum(&TRADECAND::IsOld) - computer.Sum(&TRADECAND::IsOld);
  if (computer.team.needs & kYoungRoster) return more_old > 0 || more_young < 0;
  if (computer.team.needs & kOldRoster) return more_old < 0 || more_young > 0;
  return false;
}

int Judge(const Party& computer, const Party& human, TradeVerdict wants_more,
          TradeVerdict needs_position) {
  const int64_t asked = ValueExcess(computer);
  const int64_t offered = ValueExcess(human);
  if (asked >= offered) return wants_more;
  if (asked == 0) return kTradeAllowed;

  const int64_t percent = offered * 100 / asked;
  if (const int position = UncoveredPosition(computer, human);
      position >= 0 && percent < kIrresistibleOffer) {
    TRADEPROPOSAL.missing_position = position;
    return needs_position;
  }
  const bool accepts = percent >= kGoodOffer || MeetsNeed(computer, human) ||
                       BringsProspect(computer, human) ||
                       computer.team.team_class >= kMiddlingTeam || percent > kFairOffer ||
                       BalancesAges(computer, human);
  return accepts ? kTradeAllowed : wants_more;
}

// One side of a screen's proposal, in the records of the trade logic.
struct Offer {
  Offer(const SEPLAYER* const players[], const SETEAM* row) {
    TRADEAI_FillTeamRecord(&team, row);
    for (int i = 0; i < kMaxTradedPlayers; ++i) {
      if (players[i]) TRADEAI_FillCandidate(out[i] = &candidates[i], players[i]);
    }
  }
  Offer(const Offer&) = delete;

  TRADETEAM team;
  TRADECAND candidates[kMaxTradedPlayers];
  TRADECAND* out[kMaxTradedPlayers] = {};
};

}  // namespace

int TRADEAI_CheckTrade(const TRADECAND* const out1[], const TRADETEAM* team1,
                       const TRADECAND* const out2[], const TRADETEAM* team2) {
  if (team1->number == team2->number) return kTradeAllowed;
  const Party first(out1, team1), second(out2, team2);
  if (IsPool(team1->number) && IsPool(team2->number)) return kAgainstPoolRules;
  if (!MayGiveTo(first, *team2) || !MayGiveTo(second, *team1)) return kAgainstPoolRules;
  if (const int refusal = CheckRoster(second, first, kSecondRosterTooLong, kSecondRosterTooShort))
    return refusal;
  if (const int refusal = CheckRoster(first, second, kFirstRosterTooLong, kFirstRosterTooShort))
    return refusal;
  return SalaryRulesApply() ? CheckSalaries(first, second) : kTradeAllowed;
}

int TRADEAI_JudgeProposal(const TRADECAND* const out1[], const TRADETEAM* team1,
                          const TRADECAND* const out2[], const TRADETEAM* team2) {
  const Party first(out1, team1), second(out2, team2);
  if (team1->number == team2->number || !team1->human == !team2->human) return kTradeAllowed;
  if (first.players.empty() && second.players.empty()) return kTradeAllowed;
  if (IsPool(team1->number) || IsPool(team2->number) || !GAMEMODE_IsSeasonLike())
    return kTradeAllowed;
  return team1->human ? Judge(second, first, kSecondWantsMore, kSecondNeedsPosition)
                      : Judge(first, second, kFirstWantsMore, kFirstNeedsPosition);
}

int TRADEAI_ValidateUserTrade(const SEPLAYER* const out1[], const SETEAM* team1,
                              const SEPLAYER* const out2[], const SETEAM* team2) {
  const Offer first(out1, team1), second(out2, team2);
  return TRADEAI_CheckTrade(first.out, &first.team, second.out, &second.team);
}

int TRADEAI_EvaluateUserTrade(const SEPLAYER* const out1[], const SETEAM* team1,
                              const SEPLAYER* const out2[], const SETEAM* team2) {
  const Offer first(out1, team1), second(out2, team2);
  return TRADEAI_JudgeProposal(first.out, &first.team, second.out, &second.team);
}

int TRADEAI_ValuesClose(int mine, int theirs, int theirs_human) {
  return mine - theirs < 500 && theirs - mine < (theirs_human ? 500 : 800);
}

int TRADEAI_RefusesContract(const SEPLAYER* player, const int16_t* team, int years, int salary) {
  if (years == 1 && (player->YEARSEXP == 0 || !feglobal.teamrefusal)) return false;
  const int index = TRADEAI_TeamIndex(*team);
  if (feglobal.teamrefusal && index >= 0 && player->TMREFUSAL >> index & 1) return true;
  if (years >= 2 && years + se_playr_age(feglobal.curdate, player) >= kRetirementAge) return true;

  // A negative remainder is a demand for a long contract.
  if (player->YRSREMAIN == -2) return years < 3;
  if (player->YRSREMAIN == -3) return years < 5;

  if (*team == player->SALARYTM2) return years != player->YRSREMAIN2 || salary < player->SALARY2;
  const bool outbids = *team != player->SALARYTM3 && salary >= player->SALARY3;
  return !outbids && years != player->YRSREMAIN3;
}

int TRADEAI_TeamIndex(int team) {
  const auto order = std::span(MATCHSETUP.draftorder).first(feglobal.numgmteams);
  const auto found = std::ranges::find(order, team);
  return found == order.end() ? -1 : found - order.begin();
}
