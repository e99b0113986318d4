// Whether a trade is allowed, and whether the computer wants it. `out1` is what `team1` gives and
// `out2` what `team2` gives: kMaxTradedPlayers entries each, null where there is no player.
#pragma once

#include "game/league/trades/trade_records.h"

enum TradeVerdict {
  kTradeAllowed = 0,
  kFirstRosterTooLong = -1,
  kFirstRosterTooShort = -2,
  kSecondRosterTooLong = -3,
  kSecondRosterTooShort = -4,
  kFirstOverCap = -5,  // also the second team, when the first is a pool
  kSecondOverCap = -6,
  kAgainstPoolRules = -7,
  kSecondWantsMore = -8,
  kFirstWantsMore = -9,
  kFirstNeedsPosition = -10,  // see TRADEPROPOSAL.missing_position
  kSecondNeedsPosition = -11,
};

// The rules: a verdict down to kAgainstPoolRules.
int TRADEAI_CheckTrade(const TRADECAND* const out1[], const TRADETEAM* team1,
                       const TRADECAND* const out2[], const TRADETEAM* team2);
int TRADEAI_ValidateUserTrade(const SEPLAYER* const out1[], const SETEAM* team1,
                              const SEPLAYER* const out2[], const SETEAM* team2);

// The computer's answer to a human: kTradeAllowed, or a verdict from kSecondWantsMore down.
int TRADEAI_JudgeProposal(const TRADECAND* const out1[], const TRADETEAM* team1,
                          const TRADECAND* const out2[], const TRADETEAM* team2);
int TRADEAI_EvaluateUserTrade(const SEPLAYER* const out1[], const SETEAM* team1,
                              const SEPLAYER* const out2[], const SETEAM* team2);

// Whether two players are worth about the same. A human is never asked for much more.
int TRADEAI_ValuesClose(int mine, int theirs, int theirs_human);

int TRADEAI_RefusesContract(const SEPLAYER* player, const int16_t* team, int years, int salary);
// The team's place in the draft order, or -1.
int TRADEAI_TeamIndex(int team);
