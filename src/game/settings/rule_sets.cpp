#include "game/settings/rule_sets.h"

#include <vector>

#include "game/base/settings_file.h"
#include "game/state/game_setup.h"

namespace {

constexpr uint16_t kPossessionHint = 1;  // of GAMESETUP.hintsshown

constexpr GameRule kRules[] = {
    {"deffouls", &RULESET::deffouls, kOptionDefensiveFouls, 0, 4, 9},
    {"charging", &RULESET::charging, kOptionCharging, 0, 4, 9},
    {"foulout", &RULESET::foulout, kOptionFoulOut, 0, 6, 8},
    {"oob", &RULESET::oob, kOptionOutOfBounds, 0, 1},
    {"backcourt", &RULESET::backcourt, kOptionBackcourt, 0, 1},
    {"traveling", &RULESET::traveling, kOptionTraveling, 0, 1},
    {"goaltending", &RULESET::goaltending, kOptionGoaltending, 0, 1},
    {"threeinkey", &RULESET::threeinkey, kOptionThreeInKey, 0, 1},
    {"inbound", &RULESET::inbound, kOptionInbound, 0, 1},
    {"halfcourt", &RULESET::halfcourt, kOptionHalfCourt, 0, 1},
    {"shotclock", &RULESET::shotclock, kOptionShotClock, 1, 1},
    {"injuries", &RULESET::injuries, kOptionInjuries, 0, 1},
    {"fatigue", &RULESET::fatigue, kOptionFatigue, 0, 1},
    {"illegaldefense", &RULESET::illegaldefense, kOptionIllegalDefense, 0, 1},
    {"possession", &RULESET::possession, kOptionPossession, 0, 0, 2},
};

constexpr struct {
  GameStyle style;
  SettingsSection section;
} kSets[] = {{kStyleArcade, {"rules_arcade"}}, {kStyleSimulation, {"rules_simulation"}}};

RULESET& SetOf(int style) {
  return style == kStyleArcade ? feglobal.arcaderules : feglobal.simulationrules;
}

std::vector<NumberSetting> SettingsOf(int style) {
  std::vector<NumberSetting> settings;
  for (const GameRule& rule : kRules)
    settings.push_back({rule.key, &rule.ValueIn(style), rule.DefaultIn(style), rule.highest});
  return settings;
}

}  // namespace

uint8_t& GameRule::ValueIn(int style) const { return SetOf(style).*field; }

uint8_t GameRule::DefaultIn(int style) const {
  return style == kStyleArcade ? arcade_default : simulation_default;
}

std::span<const GameRule> GAMERULES_All() { return kRules; }

void GAMERULES_LoadIni() {
  for (const auto& [style, section] : kSets) section.Read(SettingsOf(style));
  GAMERULES_CopySet();
}

void GAMERULES_SaveIni() {
  for (const auto& [style, section] : kSets) section.Write(SettingsOf(style));
  kGameSetupSection.Write("style", GAMESETUP.style);
}

void GAMERULES_CopySet() {
  // A new rule of possession has to be explained again.
  if (SetOf(GAMESETUP.style).possession != GAMESETUP.possession)
    GAMESETUP.hintsshown &= ~kPossessionHint;
  for (const GameRule& rule : kRules)
    GAMEOPT_Field(rule.option)->Set(rule.ValueIn(GAMESETUP.style));
}
