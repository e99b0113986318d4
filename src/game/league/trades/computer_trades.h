// The computer's own trading. A season calls TRADEAI_Init, gives each team its turns, and calls
// TRADEAI_Shutdown. Nothing happens while `feglobal.cputrades` is off.
#pragma once

#include "game/league/trades/trade_records.h"

// What a turn or a strategy has placed in TRADEPROPOSAL.
enum TradeOutcome {
  kNoDeal = 0,
  kSigningProposed = 1,  // the caller executes it, or does not
  kDealAgreed = 2,       // a turn has executed it
  kOfferToHuman = 3,
};

// The league as of the set-up and the trades since; other changes to the tables are not seen.
struct ComputerTrading {
  int32_t initialised;
  int32_t numfreeagents;
  TRADETEAM* teams;  // in league order
  TRADETEAM freeagentteam;
  TRADECAND* freeagents;  // the most valuable first
  TRADETEAM** rndteam;    // the teams, shuffled before each strategy
};
inline ComputerTrading cputradevars;

// Answers whether the computer can trade. Leaves PLAYERS showing the free agents by value.
int TRADEAI_Init();
void TRADEAI_Shutdown();

int TRADEAI_TeamTurn(int16_t team);
// Carries out TRADEPROPOSAL, and puts it in the news.
void TRADEAI_ExecuteTrade();

// An index drawn by percentages, or -1 when they leave the draw uncovered.
int TRADEAI_PickWeighted(const int* weights, int count);
void TRADEAI_ShuffleRoster(TRADETEAM* team);

// Each answers a TradeOutcome, and changes no table.
int TRADEAI_SignFreeAgent(TRADETEAM* team);
int TRADEAI_StrategyNeedSwap(TRADETEAM* team);
int TRADEAI_StrategyWeakStarter(TRADETEAM* team);
int TRADEAI_StrategyContract(TRADETEAM* team);
int TRADEAI_StrategyAgeBalance(TRADETEAM* team);
int TRADEAI_StrategyCategorySwap(TRADETEAM* team);
