// The ways in which a computer team looks for a deal. Saved seeds depend on the order of the draws.
#include <bit>
#include <vector>

#include "game/league/trades/computer_trades.h"
#include "game/league/trades/trade_rules.h"
#include "game/state/feglobal.h"
#include "game/state/random.h"
#include "vaun/core/diagnostics/error.h"

namespace {

constexpr int kTooOldToTake = 38;

bool IsGiven(const TRADETEAM* team) {
  ASSERT(team);
  return team;
}

// Null beyond a short roster.
const TRADECAND* PlayerAt(const TRADETEAM& team, int place) {
  return place < team.roster_count ? &team.roster[place] : nullptr;
}

std::span<const TRADECAND> Bench(const TRADETEAM& team) {
  return team.Players().subspan(std::min(kStarterCount, team.roster_count));
}

std::vector<TRADETEAM*> OtherTeams(const TRADETEAM& team) {
  const int count = cputradevars.rndteam ? feglobal.numgmteams : 0;
  std::vector<TRADETEAM*> others(cputradevars.rndteam, cputradevars.rndteam + count);
  std::erase_if(others, [&](const TRADETEAM* other) { return other->number == team.number; });
  return others;
}

// The computer's contenders leave a winning team alone.
std::vector<TRADETEAM*> WillingTeams(const TRADETEAM& team) {
  std::vector<TRADETEAM*> others = OtherTeams(team);
  std::erase_if(others, [](const TRADETEAM* other) {
    return !other->human && other->team_class == kContender;
  });
  return others;
}

// `own` is null for a signing.
bool MayTake(const TRADETEAM& team, const TRADECAND* own, const TRADETEAM& from,
             const TRADECAND& wanted) {
  const TRADECAND* const taken[kMaxTradedPlayers] = {&wanted};
  const TRADECAND* const given[kMaxTradedPlayers] = {own};
  return wanted.age < kTooOldToTake &&
         TRADEAI_CheckTrade(taken, &from, given, &team) == kTradeAllowed;
}

// Proposes the best free agent who suits, and answers whether there is one.
template <typename Suits>
bool ProposeSigning(const TRADETEAM& team, Suits suits) {
  for (const TRADECAND& agent : std::span(cputradevars.freeagents, cputradevars.numfreeagents)) {
    if (!suits(agent) || !MayTake(team, nullptr, cputradevars.freeagentteam, agent)) continue;
    TRADEPROPOSAL.first = {{agent}, cputradevars.freeagentteam, 1};
    TRADEPROPOSAL.second = {{}, team, 0};
    return true;
  }
  return false;
}

TradeOutcome ProposeTrade(const TRADETEAM& team, const TRADECAND& own, const TRADETEAM& partner,
                          const TRADECAND& wanted) {
  if (!TRADEAI_ValuesClose(own.value, wanted.value, partner.human) ||
      !MayTake(team, &own, partner, wanted))
    return kNoDeal;
  TRADEPROPOSAL.first = {{own}, team, 1};
  TRADEPROPOSAL.second = {{wanted}, partner, 1};
  return partner.human ? kOfferToHuman : kDealAgreed;
}

// Shuffles each partner's players in turn, and asks for the first at the position of `own` for whom
// suits(partner, player) holds.
template <typename Suits>
TradeOutcome ShopAround(const TRADETEAM& team, const TRADECAND& own,
                        const std::vector<TRADETEAM*>& partners, Suits suits) {
  for (TRADETEAM* partner : partners) {
    TRADEAI_ShuffleRoster(partner);
    for (const int place : std::span(partner->order, partner->roster_count)) {
      const TRADECAND& wanted = partner->roster[place];
      if (wanted.position != own.position || !suits(*partner, wanted)) continue;
      if (const TradeOutcome outcome = ProposeTrade(team, own, *partner, wanted)) return outcome;
    }
  }
  return kNoDeal;
}

bool Outclasses(const TRADECAND& newcomer, const TRADECAND& own) {
  return newcomer.position == own.position && newcomer.value > own.value;
}

// A reserve who would start for the partner, for one of the partner's who would start here.
TradeOutcome SwapReserves(const TRADETEAM& team, const TRADECAND& weak, const TRADETEAM& partner) {
  for (const TRADECAND& own : Bench(team)) {
    const TRADECAND* rival = PlayerAt(partner, own.position);
    if (own.value <= weak.value || !rival || rival->value >= own.value) continue;
    for (const TRADECAND& wanted : Bench(partner)) {
      if (!Outclasses(wanted, weak)) continue;
      if (const TradeOutcome outcome = ProposeTrade(team, own, partner, wanted)) return outcome;
    }
  }
  return kNoDeal;
}

bool IsRebuilding(const TRADETEAM& team) { return team.team_class >= kMiddlingTeam; }

bool HasBurdensomeContract(const TRADECAND& player) {
  const bool reserve = player.roster_place >= kStarterCount;
  return player.years_remaining > 1 && (player.IsOld() || (player.age > 26 && reserve));
}

bool IsInLastYear(const TRADECAND& player) { return player.years_remaining == 1; }

// The last two are crosswise to their names; swapping them would change every season. A team
// without a weak category sees nothing to gain in anybody.
int CategorySum(const TRADETEAM& team, const TRADECAND& player) {
  const PlayerRatings& r = player.ratings;
  switch (team.needs & kWeakCategory) {
    case kWeakScoring: return r.FGPBASE + r.THREEPTBAS + r.FTPBASE + r.INSIDESC;
    case kWeakRebounding: return r.OREABILITY + r.DREABILITY + r.JUMP + r.DSTRENGTH;
    case kWeakBallControl: return r.STLABILITY + r.BLKABILITY + r.DEFABILITY + r.QUICK;
    case kWeakDefence: return r.BALABILITY + r.OFFABILITY + r.SPEED + r.DRIBBLE;
    default: return 0;
  }
}

}  // namespace

int TRADEAI_SignFreeAgent(TRADETEAM* team) {
  const auto is_bargain = [](const TRADECAND& agent) {
    return agent.value > league::TopValueAt(agent.position) * 3 / 5;
  };
  return IsGiven(team) && ProposeSigning(*team, is_bargain) ? kSigningProposed : kNoDeal;
}

int TRADEAI_StrategyNeedSwap(TRADETEAM* team) {
  if (!IsGiven(team) || !(team->needs & (kNeedsOffence | kNeedsDefence))) return kNoDeal;
  const TRADECAND* own = PlayerAt(*team, RAND_Below(kRotationSize));
  if (!own) return kNoDeal;

  const TradeNeed opposite = team->needs & kNeedsOffence ? kNeedsDefence : kNeedsOffence;
  std::vector<TRADETEAM*> partners = WillingTeams(*team);
  std::erase_if(partners, [&](const TRADETEAM* partner) { return !(partner->needs & opposite); });
  return ShopAround(*team, *own, partners, [&](const TRADETEAM&, const TRADECAND& wanted) {
    const int offence = wanted.offence - own->offence;
    const int defence = wanted.defence - own->defence;
    return (team->needs & kNeedsOffence && offence > 0 && defence < 0) ||
           (team->needs & kNeedsDefence && defence > 0 && offence < 0);
  });
}

int TRADEAI_StrategyWeakStarter(TRADETEAM* team) {
  if (!IsGiven(team) || !(team->needs & kWeakStarter)) return kNoDeal;
  const unsigned weak_places = (team->needs & kWeakStarter) / kWeakCentre;
  const TRADECAND* weak = PlayerAt(*team, std::countr_zero(weak_places));
  if (!weak) return kNoDeal;

  if (ProposeSigning(*team, [&](const TRADECAND& agent) { return Outclasses(agent, *weak); }))
    return kSigningProposed;
  for (const TRADETEAM* partner : WillingTeams(*team)) {
    if (const TradeOutcome outcome = SwapReserves(*team, *weak, *partner)) return outcome;
  }
  return kNoDeal;
}

int TRADEAI_StrategyContract(TRADETEAM* team) {
  if (!IsGiven(team)) return kNoDeal;
  TRADEAI_ShuffleRoster(team);  // only for its draws
  const bool rebuilding = IsRebuilding(*team);
  const std::span<const TRADECAND> players = team->Players();
  const auto own = std::ranges::find_if(players, rebuilding ? HasBurdensomeContract : IsInLastYear);
  if (own == players.end()) return kNoDeal;

  return ShopAround(
      *team, *own, OtherTeams(*team), [&](const TRADETEAM& partner, const TRADECAND& wanted) {
        if (IsRebuilding(partner) == rebuilding) return false;
        if (rebuilding)
          return wanted.value < own->value && wanted.age < own->age && IsInLastYear(wanted);
        return wanted.value > own->value && wanted.age > own->age && wanted.years_remaining > 1;
      });
}

int TRADEAI_StrategyAgeBalance(TRADETEAM* team) {
  if (!IsGiven(team) || !(team->needs & (kYoungRoster | kOldRoster))) return kNoDeal;
  const bool young = team->needs & kYoungRoster;
  const auto is_plentiful = young ? &TRADECAND::IsYoung : &TRADECAND::IsOld;
  const auto is_scarce = young ? &TRADECAND::IsOld : &TRADECAND::IsYoung;

  int to_skip = RAND_Below(5);
  const std::span<const TRADECAND> players = team->Players();
  const auto own = std::ranges::find_if(
      players, [&](const TRADECAND& player) { return (player.*is_plentiful)() && to_skip-- == 0; });
  if (own == players.end()) return kNoDeal;

  const auto improves = [&](const TRADECAND& agent) {
    return Outclasses(agent, *own) && (agent.*is_scarce)();
  };
  if (ProposeSigning(*team, improves)) return young ? kSigningProposed : kDealAgreed;
  return ShopAround(
      *team, *own, WillingTeams(*team), [&](const TRADETEAM& partner, const TRADECAND& wanted) {
        return partner.needs & (young ? kOldRoster : kYoungRoster) && (wanted.*is_scarce)();
      });
}

int TRADEAI_StrategyCategorySwap(TRADETEAM* team) {
  if (!IsGiven(team) || !(team->needs & kWeakCategory)) return kNoDeal;
  const TRADECAND* own = PlayerAt(*team, RAND_Below(kRotationSize));
  if (!own) return kNoDeal;

  std::vector<TRADETEAM*> partners = WillingTeams(*team);
  std::erase_if(partners, [&](const TRADETEAM* partner) {
    return partner->needs & team->needs & kWeakCategory;
  });
  return ShopAround(*team, *own, partners, [&](const TRADETEAM& partner, const TRADECAND& wanted) {
    return CategorySum(*team, wanted) > CategorySum(*team, *own) &&
           CategorySum(partner, *own) > CategorySum(partner, wanted);
  });
}
