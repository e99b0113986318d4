// What a player is worth. This header needs no library, so the data tool rates the shipped players
// exactly as the game does.
#pragma once

#include <algorithm>
#include <cmath>

#include "game/state/player.h"

namespace league {

// Each point of a rating above the position's base is worth the weight.
struct RatingWorth {
  uint8_t PlayerRatings::*rating;
  struct {
    int base, weight;
  } at[kPositionCount];
};

inline constexpr RatingWorth kRatingWorths[] = {
    {&PlayerRatings::FATIGUE, {{51, 15}, {57, 15}, {60, 15}, {59, 15}, {61, 15}}},
    {&PlayerRatings::FGPBASE, {{37, 13}, {46, 15}, {55, 20}, {58, 20}, {55, 20}}},
    {&PlayerRatings::THREEPTBAS, {{1, 1}, {4, 2}, {32, 13}, {42, 16}, {45, 15}}},
    {&PlayerRatings::FTPBASE, {{24, 9}, {28, 9}, {41, 10}, {44, 8}, {50, 11}}},
    {&PlayerRatings::STLABILITY, {{24, 6}, {29, 7}, {35, 12}, {38, 15}, {45, 18}}},
    {&PlayerRatings::BLKABILITY, {{32, 14}, {16, 11}, {11, 9}, {7, 6}, {5, 3}}},
    {&PlayerRatings::OREABILITY, {{46, 16}, {40, 13}, {26, 12}, {15, 7}, {11, 5}}},
    {&PlayerRatings::DREABILITY, {{51, 15}, {49, 14}, {37, 13}, {29, 9}, {27, 10}}},
    {&PlayerRatings::BALABILITY, {{26, 4}, {32, 6}, {45, 9}, {52, 12}, {69, 19}}},
    {&PlayerRatings::OFFABILITY, {{43, 8}, {50, 9}, {55, 12}, {58, 12}, {64, 16}}},
    {&PlayerRatings::DEFABILITY, {{53, 14}, {52, 14}, {51, 15}, {54, 25}, {61, 16}}},
    {&PlayerRatings::SPEED, {{40, 6}, {50, 7}, {61, 10}, {67, 13}, {71, 14}}},
    {&PlayerRatings::QUICK, {{35, 5}, {45, 6}, {55, 10}, {63, 13}, {69, 16}}},
    {&PlayerRatings::JUMP, {{44, 6}, {55, 7}, {61, 10}, {62, 9}, {55, 9}}},
    {&PlayerRatings::DRIBBLE, {{24, 4}, {34, 6}, {48, 8}, {57, 10}, {71, 17}}},
    {&PlayerRatings::DSTRENGTH, {{67, 11}, {67, 9}, {57, 9}, {47, 8}, {41, 7}}},
    {&PlayerRatings::DHARDY, {{57, 10}, {61, 10}, {67, 10}, {61, 10}, {62, 10}}},
    {&PlayerRatings::INSIDESC, {{51, 19}, {55, 17}, {50, 16}, {44, 14}, {45, 14}}},
};

}  // namespace league

// At least 0; exactly 0 without a valid position.
inline int TRADEAI_PlayerValue(const SEPLAYER* player) {
  if (player->POSITION >= kPositionCount) return 0;
  int value = 0;
  for (const league::RatingWorth& worth : league::kRatingWorths) {
    const auto [base, weight] = worth.at[player->POSITION];
    value += std::max(0, player->ratings.*worth.rating - base) * weight;
  }
  return value;
}

// From 0 to 99.
inline int se_playr_overall_rating(const SEPLAYER* player) {
  return std::min(99, static_cast<int>(std::sqrt(TRADEAI_PlayerValue(player)) * 1.1 + 0.5));
}
