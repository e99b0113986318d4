#include "game/settings/game_settings.h"

#include <climits>
#include <iterator>

#include "game/base/settings_file.h"
#include "game/league/engine.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/match_setup.h"

namespace {

constexpr int kAnyLow = INT_MIN;
constexpr int kAnyHigh = INT_MAX;
constexpr int kDefaultAutoReplay = 64;
constexpr int kDefaultSoundQuality = 101;

constexpr NumberSetting kGameSetupKeys[] = {
    {"style", &GAMESETUP.style, kStyleSimulation, kAnyHigh},
    {"skill", &GAMESETUP.skill, kSkillStarter, kAnyHigh},
    {"speedgame", &MATCHSETUP.speedgame, 0},
    {"splitscreen", &MATCHSETUP.splitscreen, 0, 2},
    {"mode", &GAMESETUP.mode, kModeExhibition, kAnyHigh},
    {"mpgamemodekey", &GAMESETUP.mpgamemodekey, 0},
    {"mpmodekey", &g_setupChoices.mpmodekey, 0, 3},
    {"oneononecourt", &GAMESETUP.oneononecourt, 1, 2, 1},
    {"soundquality", &MATCHSETUP.soundquality, kDefaultSoundQuality, kAnyHigh},
};

constexpr NumberSetting Volume(const char* key, uint8_t* volume) {
  return {key, volume, kFullVolume, kFullVolume};
}

constexpr int kCurrentLanguage = -1;

// The two signed switches keep a negative value, which counts as on.
constexpr NumberSetting kOptionKeys[] = {
    Volume("musicvol", &GAMESETUP.musicvol),
    Volume("speechvol", &GAMESETUP.speechvol),
    Volume("arenaspeechvol", &GAMESETUP.arenaspeechvol),
    Volume("colourspeechvol", &GAMESETUP.colourspeechvol),
    Volume("sfxvol", &GAMESETUP.sfxvol),
    Volume("crowdvol", &GAMESETUP.crowdvol),
    {"compassist", &GAMESETUP.compassist, 0},
    {"slowmo", &GAMESETUP.slowmo, 0},
    {"autoreplay", &GAMESETUP.autoreplay, kDefaultAutoReplay, kHighestAutoReplay},
    {"shotcontrol", &GAMESETUP.shotcontrol, 1},
    {"momentum", &GAMESETUP.momentum, 1},
    {"fastpause", &GAMESETUP.fastpause, 1},
    {"screentransitions", &MATCHSETUP.screentransitions, 1, 1, kAnyLow},
    {"portraitstyle", &feglobal.portraitstyle, 1, 1, kAnyLow},
    {"speechlanguage", &feglobal.speechlanguage, kCurrentLanguage, kLanguageCount - 1},
    {"referee", &GAMESETUP.referee, 1},
    {"movingbg", &DETAILSVARS.movingbg, 1},
    {"outofplay", &GAMESETUP.outofplay, 1},
};

constexpr SettingField kSelections[] = {&GAMESETUP.style,      &GAMESETUP.mode,
                                        &GAMESETUP.skill,      &GAMESETUP.quarter,
                                        &MATCHSETUP.exhibaway, &MATCHSETUP.exhibhome};

int g_savedOptions[std::size(kOptionKeys)];
int g_savedSelections[std::size(kSelections)];

void ChooseDefaultTeams() {
  MATCHSETUP.exhibhome = engine.default_home;
  MATCHSETUP.exhibaway = engine.default_away;
}

}  // namespace

void GSETUP_SimulationRules(int minutes) {
  GameSetup& g = GAMESETUP;
  g.style = kStyleSimulation;
  g.quarter = static_cast<uint8_t>(minutes - 2);
  g.deffouls = g.charging = 4;
  g.foulout = 6;
  for (uint8_t* rule :
       {&g.oob, &g.backcourt, &g.traveling, &g.goaltending, &g.threeinkey, &g.inbound, &g.halfcourt,
        &g.shotclock, &g.injuries, &g.fatigue, &g.illegaldefense})
    *rule = 1;
  g.referee = g.outofplay = 1;
}

void GSETUP_LoadIni() {
  kGameSetupSection.Read(kGameSetupKeys);
  ChooseDefaultTeams();
  g_setupChoices.ptstowin = 0;
  GAMESETUP.quarter = kSixMinuteQuarters;

  // Out of range, these three take their first value and not their default.
  if (GAMESETUP.mode != kModeOneOnOne) GAMESETUP.mode = kModeExhibition;
  if (GAMESETUP.style > kStyleSimulation) GAMESETUP.style = kStyleArcade;
  if (GAMESETUP.skill > kSkillSuperstar) GAMESETUP.skill = kSkillRookie;
}

// The quarter, the teams and the points are never read back.
void GSETUP_SaveIni() {
  const struct {
    const char* key;
    int value;
  } values[] = {
      {"style", GAMESETUP.style},
      {"mode", GAMESETUP.mode},
      {"skill", GAMESETUP.skill},
      {"quarter", GAMESETUP.quarter},
      {"exhibaway", MATCHSETUP.exhibaway},
      {"exhibhome", MATCHSETUP.exhibhome},
      {"speedgame", MATCHSETUP.speedgame},
      {"splitscreen", MATCHSETUP.splitscreen},
      {"ptstowin", g_setupChoices.ptstowin},
      {"mpgamemodekey", GAMESETUP.mpgamemodekey},
      {"mpmodekey", g_setupChoices.mpmodekey},
      {"oneononecourt", GAMESETUP.oneononecourt},
      {"soundquality", static_cast<int8_t>(MATCHSETUP.soundquality)},
  };
  for (const auto& [key, value] : values) kGameSetupSection.Write(key, value);
}

void OPTIONS_LoadIni() {
  kOptionsSection.Read(kOptionKeys);
  if (feglobal.speechlanguage == kCurrentLanguage) feglobal.speechlanguage = feglobal.language;
}

void OPTIONS_SaveIni() { kOptionsSection.Write(kOptionKeys); }

void OPTIONS_SaveCopy() {
  int* saved = g_savedOptions;
  for (const NumberSetting& option : kOptionKeys) *saved++ = option.field.Get();
}

void OPTIONS_RestoreCopy() {
  const int* saved = g_savedOptions;
  for (const NumberSetting& option : kOptionKeys) option.field.Set(*saved++);
}

void MUSIC_LoadIni() {
  constexpr int kAllSongs = 0x1F;
  feglobal.selectedsongs = kOptionsSection.Read("selectedsongs", kAllSongs);
}

void MUSIC_SaveIni() { kOptionsSection.Write("selectedsongs", feglobal.selectedsongs); }

void GSETUP_SaveSelections() {
  int* saved = g_savedSelections;
  for (const SettingField& selection : kSelections) *saved++ = selection.Get();
}

void GSETUP_ResetSelections() {
  for (const SettingField& selection : kSelections) selection.Set(0);
  ChooseDefaultTeams();
}

void GSETUP_RestoreSelections() {
  const int* saved = g_savedSelections;
  for (const SettingField& selection : kSelections) selection.Set(*saved++);
}
