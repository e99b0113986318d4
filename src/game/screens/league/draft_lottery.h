// The draft lottery, which fills the league's pick list.
#pragma once

#include <cstdint>

#include "game/state/feglobal.h"

constexpr int kLotteryPlaces = 13;  // at the head of the draft order
constexpr int kDrawnPicks = 3;
// Per mille, by lottery place.
constexpr int kLotteryChances[kLotteryPlaces] = {250, 200, 157, 120, 89, 64, 44,
                                                 29,  18,  11,  7,   6,  5};

// The screen: it draws afresh on every entry.
void DRAFTLOTTERY_Enter();

// These run under FELOCK. The draw fills `picklist` and answers the lottery places.
int DRAFTLOTTERY_Draw();
int DRAFTLOTTERY_DrawOne();
// The pick list without a lottery.
void DRAFTLOTTERY_DefaultOrder();
// Null for a team that has no slot in the divisions.
DivisionSlot* DRAFTLOTTERY_FindTeamSlot(int16_t team);
