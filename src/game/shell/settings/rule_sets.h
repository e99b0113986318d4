// The two sets of rules, one for each style of game, and their sections of the settings file.
#pragma once

#include <cstdint>

#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

constexpr int kHighestFoulFrequency = 9;
constexpr int kHighestFoulOut = 8;
constexpr int kPossessionRuleCount = 3;

// Any style but arcade is the simulation.
RULESET& GAMERULES_SetOf(int style);
RULESET GAMERULES_Defaults(int style);

// Loading ends with GAMERULES_CopySet. Saving also writes the style.
void GAMERULES_LoadIni();
void GAMERULES_SaveIni();

// Puts the rules of the current style into effect, in GAMESETUP.
void GAMERULES_CopySet();
