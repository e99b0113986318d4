// The sections "gamesetup" and "options" of the settings file.
#pragma once

#include <cstdint>

constexpr int kSixMinuteQuarters = 4;  // of GAMESETUP.quarter
constexpr int kHighestAutoReplay = 127;
constexpr int kPointsToWin[] = {11, 15, 21};

// The choices of the game set-up that neither GAMESETUP nor MATCHSETUP holds.
struct SetupChoices {
  int32_t ptstowin;   // an index of kPointsToWin
  int32_t mpmodekey;  // 0 modem, 1 network, 2 Internet, 3 matchmaker
};
inline SetupChoices g_setupChoices;

// Loading also resets the teams, the length of a quarter and the points to win.
void GSETUP_LoadIni();
void GSETUP_SaveIni();

// Without the keys of the cameras and the songs.
void OPTIONS_LoadIni();
void OPTIONS_SaveIni();
// Put those same options aside, and bring them back.
void OPTIONS_SaveCopy();
void OPTIONS_RestoreCopy();

// Which songs may play.
void MUSIC_LoadIni();
void MUSIC_SaveIni();

// The simulation style's rules, as the rules screen makes them by default, for quarters of so
// many minutes. The mode, the skill and the seeds stay as they were.
void GSETUP_SimulationRules(int minutes);

// Keep the player's style, mode, skill, quarters and teams across a demonstration match.
void GSETUP_SaveSelections();
void GSETUP_ResetSelections();
void GSETUP_RestoreSelections();
