// What the front end leaves for the next match, and the running match's mode flags. Saved matches
// store the record, so its layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/shared_word.h"

enum GAMEMODE : uint8_t {
  kModeExhibition,
  kModeSeason,
  kModePlayoffs,
  kModeFranchise,
  kModeThreePoint,
  kModePractice,
  kModeOneOnOne,
  kModeMultiplayer,
  kModeScenario,
};

enum GameStyle : uint8_t { kStyleArcade, kStyleSimulation };
enum SkillLevel : uint8_t { kSkillRookie, kSkillStarter, kSkillAllStar, kSkillSuperstar };
enum ControllerSide : uint8_t { kSideNone, kSideAway, kSideHome };

enum AttractState : int16_t {
  kAttractOff = 0,
  kAttractRunning = 1,
  kAttractEnding = 2,  // every switch of screens leads to the game set-up
  kAttractMatchOver = 99,
};

// GameSetup::matchend: the player ends the match from a screen over it.
constexpr int16_t kMatchEndRequested = 98;

constexpr int kControllerSlotCount = 8;
constexpr int kCameraCount = 7;
constexpr int kFullVolume = 127;

// A byte without a comment is a switch, 0 or 1. Volumes run up to kFullVolume.
struct GameSetup {
  uint8_t injuries;
  uint8_t shotcontrol;
  uint8_t oob;
  uint8_t backcourt;
  uint8_t traveling;
  uint8_t goaltending;
  uint8_t threeinkey;
  uint8_t option7;
  uint8_t foulout;  // 0 to 8 personal fouls
  uint8_t fatigue;
  uint8_t mode;   // GAMEMODE
  uint8_t style;  // GameStyle
  uint8_t musicvol;
  uint8_t speechmixvol;  // speechvol, or arenaspeechvol when that is 0
  uint8_t colourspeechvol;
  uint8_t arenaspeechvol;
  uint8_t speechvol;
  uint8_t speechmaxvol;
  uint8_t sfxvol;
  uint8_t quarter;   // n is n + 2 minutes, but 11 is 30 seconds
  uint8_t skill;     // SkillLevel
  uint8_t deffouls;  // 0 to 9
  uint8_t charging;  // 0 to 9
  uint8_t reserved23;
  uint8_t slowmo;
  uint8_t shotclock;
  uint8_t inbound;
  uint8_t halfcourt;
  uint8_t possession;  // after a one-on-one score: 0 loser's ball, 1 winner's, 2 after three
  uint8_t ptstowin;    // 11, 15 or 21
  uint8_t matchreserved;
  uint8_t compassist;
  uint8_t momentum;
  uint8_t option25;
  uint8_t crowdvol;
  uint8_t hometeam;  // the low bytes of the team ids
  uint8_t awayteam;
  uint8_t ctrlside[kControllerSlotCount];  // ControllerSide
  int8_t ctrlpos[kControllerSlotCount];    // court position 0 to 4, or -1
  uint8_t currentcamera;
  int8_t homepick;  // roster indexes, or -1
  int8_t awaypick;
  uint8_t option37;
  uint8_t reverseangle;
  uint8_t zoomintokey;
  uint8_t currentzoom;  // camzoom of the current camera
  uint8_t camzoom[kCameraCount];
  uint8_t reserved67[4];
  uint8_t camflip;
  uint8_t camreserved;
  uint8_t autoreplay;  // 0 to 127
  uint8_t illegaldefense;
  uint8_t fastpause;
  uint16_t hintsshown;   // a bit for each help hint
  int16_t oneononeplr1;  // player ids: away, then home
  int16_t oneononeplr2;
  uint16_t oneononebits;
  uint32_t seed;  // of the two random streams
  uint32_t seed2;
  int32_t legalframes;
  uint8_t referee;
  uint8_t oneononecourt;  // 1 or 2
  uint8_t mpgamemodekey;  // 0 five on five, 1 one-on-one
  uint8_t rematch;        // 0 winner's ball, 1 shoot for it, 2 new players
  uint8_t outofplay;
  uint8_t reserved101[27];

  // From here on, the running match's.
  SharedWord<int16_t> attractstate;  // AttractState
  int16_t pausedby;                  // the user who paused the match, -1 none
  int16_t paused;
  int16_t restart;  // the match is entered again when it ends
  int16_t oneonone;
  int16_t oneononeball;  // first possession: 0 home, 5 away, -1 shoot for it, -2 new game
  int16_t practice;
  int16_t threepoint;
  int16_t restoredmatch;  // a saved match is being loaded
  int16_t matchend;       // a request to end the match: 98, or 99 to leave an attract match
  int16_t quit;           // how the match was left; -1 when a one-on-one match is quit
  int16_t playhalted;     // play stands still
  int16_t viewports;      // 1, or 2 for a split screen
  int16_t scenariogame;   // the match is a scenario's
  uint8_t refereeactive;  // the referee's actor: 5 when he is on the court, 11 when not
  uint8_t headtracking;   // players look at the ball
  uint8_t reserved158[2];
  int32_t playground;  // the next match is played on the outdoor court
  uint8_t reserved164[4];
  int16_t cameralocked;  // the function keys choose no camera
  uint8_t reserved170[14];
  SharedWord<int32_t> secretflag;  // toggled by a typed word
  int32_t courtflag;               // the match is on the outdoor court
  int32_t historicarena;
};

static_assert(sizeof(GameSetup) == 196);
static_assert(offsetof(GameSetup, mode) == 10 && offsetof(GameSetup, ctrlside) == 37);
static_assert(offsetof(GameSetup, camzoom) == 60 && offsetof(GameSetup, hintsshown) == 76);
static_assert(offsetof(GameSetup, seed) == 84 && offsetof(GameSetup, outofplay) == 100);
static_assert(offsetof(GameSetup, attractstate) == 128 && offsetof(GameSetup, oneonone) == 136);
static_assert(offsetof(GameSetup, pausedby) == 130 && offsetof(GameSetup, matchend) == 146);
static_assert(offsetof(GameSetup, refereeactive) == 156 && offsetof(GameSetup, playground) == 160 &&
              offsetof(GameSetup, cameralocked) == 168);
static_assert(offsetof(GameSetup, secretflag) == 184 && offsetof(GameSetup, courtflag) == 188);

inline GameSetup GAMESETUP;

// From entering a match to leaving it, its pauses included.
extern std::atomic<bool> g_bInMatch;
// While the pause menu runs over a match: a screen opened from it goes back to it.
inline std::atomic<bool> g_bPauseMenu;
