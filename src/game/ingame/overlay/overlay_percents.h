// The users' career shooting percentages that the user statistic captions show beside tonight's.
#pragma once

#include <cstdint>

#include "game/state/user_record.h"

enum OverlayPercent { kOverlayFieldGoals, kOverlayFreeThrows, kOverlayThreePointers };

// Made x 100 / attempted of each user's career totals, 0 when nothing was attempted.
inline int32_t OVERLAYUSERPERCENTS[kMatchUsers][3];

// Takes them afresh from the user records; at the start of a match and when the pause menu
// returns to it.
void OVERLAY_CachePercents();
