// The options that the players of a game share, by number. Every change takes one road, through
// the window thread, and is announced to the open screen with kMsgOptionChanged.
#pragma once

#include <cstdint>

class SettingField;

// The numbers are sent to peers. Each is the field of GAMESETUP that it is named for.
enum GameOption : int {
  kOptionInjuries = 0,
  kOptionShotControl = 1,
  kOptionOutOfBounds = 2,
  kOptionBackcourt = 3,
  kOptionTraveling = 4,
  kOptionGoaltending = 5,
  kOptionThreeInKey = 6,
  kOption7 = 7,
  kOptionFoulOut = 8,
  kOptionFatigue = 9,
  kOptionMode = 10,
  kOptionStyle = 11,
  kOptionMusicVolume = 12,
  kOptionSpeechVolume = 13,
  kOptionEffectsVolume = 14,
  kOptionQuarter = 15,
  kOptionSkill = 16,
  kOptionDefensiveFouls = 17,
  kOptionCharging = 18,
  kOptionSlowMotion = 19,
  kOptionShotClock = 20,
  kOptionInbound = 21,
  kOptionHalfCourt = 22,
  kOptionComputerAssist = 23,
  kOptionMomentum = 24,
  kOption25 = 25,
  kOptionCrowdVolume = 26,
  kOptionUnused = 27,
  kOptionHomeTeam = 28,
  kOptionAwayTeam = 29,
  kOptionControllerSide = 30,  // these four are a controller slot's, and may be refused
  kOptionControllerPosition = 31,
  kOptionNextPosition = 32,
  kOptionPreviousPosition = 33,
  kOptionCamera = 34,
  kOptionHomePick = 35,
  kOptionAwayPick = 36,
  kOption37 = 37,
  kOptionReverseAngle = 38,
  kOptionZoomIntoKey = 39,
  kOptionZoom = 40,
  kOptionAutoReplay = 41,
  kOptionIllegalDefense = 42,
  kOptionFastPause = 43,
  kOptionSeed = 44,  // the slot carries its high 16 bits
  kOptionReferee = 45,
  kOptionFirstPlayer = 46,
  kOptionSecondPlayer = 47,
  kOptionPossession = 48,
  kOptionPointsToWin = 49,
  kOptionCourt = 50,
  kOptionNetworkGameKind = 51,
  kOptionRematch = 52,
  kOptionOutOfPlay = 53,
  kOptionCount = 54,
};

// 0 for a number that is no option.
int GAMEOPT_Get(int option, int slot = 0);
// Returns once the window thread has applied it, so no other thread may hold FELOCK.
bool GAMEOPT_Set(int option, int value, int slot = 0);

// Where an option is stored, past its rules and unannounced. Null for those of the controllers.
const SettingField* GAMEOPT_Field(int option);

// Makes the main window answer kMsgSetOption, and undoes that.
void GAMEOPT_InstallHandler();
void GAMEOPT_RemoveHandler();

enum ControllerCommand : int {
  kControllerToHome,
  kControllerToAway,
  kControllerToNoSide,
  kControllerToNoPosition,
  kControllerToPointGuard,
  kControllerToSmallForward,
  kControllerToCentre,
  kControllerToPowerForward,
  kControllerToShootingGuard,
  kControllerToNextPosition,
  kControllerToPreviousPosition,
};
constexpr int kAllControllers = -1;
void GAMEOPT_SetControllers(int command, int slot);

// How many controllers play a side: of all eight slots, or of this machine's four.
int16_t CONTSET_CountSide(bool home, bool all_slots);

// Whether a controller of that side plays the court position; the second leaves `slot` out.
bool GAMEOPT_PositionTaken(int position, bool home);
bool GAMEOPT_PositionTakenByOther(int position, bool home, int slot);

// The rules of network games, in the section for one-on-one or for five on five.
void MP_LoadRulesIni();
void MP_SaveRulesIni();
