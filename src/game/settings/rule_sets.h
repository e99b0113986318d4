// The two sets of rules, one for each style of game, and their sections of the settings file.
#pragma once

#include <cstdint>
#include <span>

#include "game/settings/game_options.h"
#include "game/state/feglobal.h"

// One of the fifteen rules.
struct GameRule {
  const char* key;
  uint8_t RULESET::*field;
  GameOption option;  // that puts it into effect
  uint8_t arcade_default;
  uint8_t simulation_default;
  uint8_t highest = 1;

  // Any style but arcade is the simulation.
  uint8_t& ValueIn(int style) const;
  uint8_t DefaultIn(int style) const;
};

// In the order of their keys.
std::span<const GameRule> GAMERULES_All();

// Loading ends with GAMERULES_CopySet. Saving also writes the style.
void GAMERULES_LoadIni();
void GAMERULES_SaveIni();

// Puts the rules of the current style into effect, in GAMESETUP, without announcing them.
void GAMERULES_CopySet();
