// Two made-up sides of twelve, of the league's ratings by position, for matches without a league.
#pragma once

#include <algorithm>
#include <cstdio>

#include "game/state/game_setup.h"
#include "game/state/match_setup.h"

// Ratings by position, centre first, as the league makes them.
constexpr uint8_t kLines[5][22] = {
    {47, 1, 34, 60, 34, 42, 56, 61, 36, 53, 63, 50, 45, 54, 34, 77, 67, 10, 14, 61, 61, 50},
    {56, 4, 38, 62, 39, 26, 50, 59, 42, 60, 62, 60, 55, 65, 44, 75, 71, 13, 17, 67, 65, 52},
    {65, 42, 51, 58, 45, 21, 36, 47, 55, 65, 61, 71, 65, 71, 58, 67, 75, 18, 22, 70, 60, 56},
    {68, 52, 54, 50, 48, 17, 25, 39, 62, 68, 64, 75, 73, 72, 67, 57, 71, 20, 24, 69, 54, 58},
    {65, 55, 60, 25, 55, 15, 21, 37, 77, 72, 69, 79, 77, 65, 79, 51, 72, 19, 23, 71, 55, 58},
};

inline void MakeSide(MatchSide& side, int boost) {
  side.player_count = 12;
  for (int i = 0; i < 12; ++i) {
    SEPLAYER& p = side.players[i];
    p = {};
    const int position = i % 5;
    std::snprintf(p.NAME, sizeof p.NAME, "Player%d", i);
    p.PLAYERID = static_cast<int16_t>(100 + i);
    p.NUMBER = static_cast<int8_t>(i + 3);
    p.POSITION = p.POSITION2 = static_cast<uint8_t>(position);
    p.HEIGHT = static_cast<uint8_t>(84 - position * 2);
    p.WEIGHT = 220;
    const int bench = i >= 5 ? -6 : 0;
    for (int r = 0; r < 22; ++r) {
      int value = kLines[position][r];
      if (r != 17 && r != 18) value += boost + bench;
      p.ratings[r] = static_cast<uint8_t>(std::clamp(value, 1, 99));
    }
    p.OVERALLRTG = static_cast<uint8_t>(70 + boost + bench);
  }
}

// A match between two made-up sides, with the rules of the simulation style.
inline void SetUpMatch(int home_boost = 0, int away_boost = 0, uint32_t seed = 1234) {
  MATCHSETUP = {};
  GAMESETUP = {};
  MakeSide(MATCHSETUP.home, home_boost);
  MakeSide(MATCHSETUP.away, away_boost);
  for (int i = 0; i < 12; ++i)
    MATCHSETUP.home_lineup[i] = MATCHSETUP.away_lineup[i] = static_cast<int16_t>(i);
  MATCHSETUP.exhibhome = 3;
  MATCHSETUP.exhibaway = 7;
  GAMESETUP.quarter = 10;  // twelve minutes
  GAMESETUP.style = kStyleSimulation;
  GAMESETUP.deffouls = GAMESETUP.charging = 4;
  GAMESETUP.foulout = 6;
  for (uint8_t* rule :
       {&GAMESETUP.oob, &GAMESETUP.backcourt, &GAMESETUP.traveling, &GAMESETUP.goaltending,
        &GAMESETUP.threeinkey, &GAMESETUP.inbound, &GAMESETUP.halfcourt, &GAMESETUP.shotclock,
        &GAMESETUP.injuries, &GAMESETUP.fatigue, &GAMESETUP.illegaldefense})
    *rule = 1;
  GAMESETUP.outofplay = 1;
  GAMESETUP.referee = 1;
  GAMESETUP.seed = seed;
  GAMESETUP.seed2 = seed * 7 + 1;
}
