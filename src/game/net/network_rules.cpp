// The rules of network games, which are kept apart from those of the two styles.

#include <algorithm>
#include <vector>

#include "game/base/settings_file.h"
#include "game/league/tables/teams.h"
#include "game/settings/game_options.h"
#include "game/settings/game_settings.h"
#include "game/settings/rule_sets.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"

namespace {

constexpr int kLastQuarterLength = 11;

SettingsSection Section() {
  return {GAMESETUP.mpgamemodekey ? "Multiplayer_1on1" : "Multiplayer_5on5"};
}

std::vector<NumberSetting> SavedSettings() {
  std::vector<NumberSetting> settings;
  for (const GameRule& rule : GAMERULES_All()) {
    if (rule.option == kOptionPossession) continue;
    settings.push_back(
        {rule.key, *GAMEOPT_Field(rule.option), rule.simulation_default, rule.highest});
  }
  settings.insert(settings.end(),
                  {{"slowmodunk", &GAMESETUP.slowmo, 0},
                   {"shotcontrol", &GAMESETUP.shotcontrol, 1},
                   {"momentum", &GAMESETUP.momentum, 1},
                   {"cpuassist", &GAMESETUP.compassist, 0},
                   {"autoreplay", &GAMESETUP.autoreplay, 0, kHighestAutoReplay},
                   {"gamestyle", &GAMESETUP.style, kStyleSimulation},
                   {"skilllevel", &GAMESETUP.skill, kSkillStarter, kSkillSuperstar},
                   {"quarterlen", &GAMESETUP.quarter, 0, kLastQuarterLength},
                   {"hometeam", &GAMESETUP.hometeam, engine.default_home, UINT8_MAX},
                   {"awayteam", &GAMESETUP.awayteam, engine.default_away, UINT8_MAX},
                   {"referee", &GAMESETUP.referee, 0},
                   {"outofplay", &GAMESETUP.outofplay, 1}});
  return settings;
}

constexpr NumberSetting kReadOnlySettings[] = {
    {"possession", &GAMESETUP.possession, 0, 2},
    {"ptstowin", &GAMESETUP.ptstowin, kPointsToWin[0], UINT8_MAX},
    {"help1on1", &GAMESETUP.hintsshown, 0, UINT16_MAX},
    {"oneononecourt", &GAMESETUP.oneononecourt, 1, 2, 1},
};

bool IsTeam(int number) {
  const ScopedLock lock(FELOCK);
  return se_teams_seek(number) == 0;
}

}  // namespace

void MP_LoadRulesIni() {
  Section().Read(SavedSettings());
  Section().Read(kReadOnlySettings);
  if (!IsTeam(GAMESETUP.hometeam)) GAMESETUP.hometeam = engine.default_home;
  if (!IsTeam(GAMESETUP.awayteam)) GAMESETUP.awayteam = engine.default_away;
  if (!std::ranges::count(kPointsToWin, GAMESETUP.ptstowin)) GAMESETUP.ptstowin = kPointsToWin[0];
}

void MP_SaveRulesIni() { Section().Write(SavedSettings()); }
