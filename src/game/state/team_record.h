// A side of the running match: its score, counters, line-up, strategy and shots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/actor.h"
#include "game/state/match_setup.h"

// A field-goal attempt, as the shot chart shows it.
enum ShotFlags : uint8_t { kShotThree = 0x08, kShotMade = 0x10 };
#pragma pack(push, 1)
struct SHOTRECORD {
  int16_t y, x;     // court units along and across the court, where it was taken from
  int16_t clock;    // the game clock in seconds at the shot
  int16_t shooter;  // roster index
  uint8_t period;   // 0-3, 4 overtime
  uint8_t flags;    // ShotFlags
};
#pragma pack(pop)
static_assert(sizeof(SHOTRECORD) == 10);
constexpr int kMaxShotRecords = 256;

// The line-up: the five on court in the order centre, power forward, small forward, shooting
// guard, point guard, then the bench; roster indices, -1 for an empty place.
struct LINEUP {
  int16_t index[kMatchRosterSize];
};
static_assert(sizeof(LINEUP) == 24);

// The message that changes a line-up: of the running match (kind non-zero) or the pre-match one.
struct LINEUPDATA {
  int32_t side;  // 0 home, 1 away
  int32_t kind;  // 0 the pre-match line-up; otherwise the match's, with the code of the screen
  LINEUP lineup;
};
static_assert(sizeof(LINEUPDATA) == 32);

// Team settings, as the strategy screen sends them.
struct TEAMSTRATEGY {
  int32_t side;  // 0 home, 1 away
  uint8_t autosubs;
  uint8_t subnotify;
  uint8_t reserved[2];
  int32_t playnotify;
  uint8_t crashboards;  // 0 automatic, 1 off, 2 on
  uint8_t boxout;       // likewise
  uint8_t offset;       // offensive set, or the automatic choice
  uint8_t defset;
};
static_assert(sizeof(TEAMSTRATEGY) == 16 && offsetof(TEAMSTRATEGY, playnotify) == 8);

// The strategy message: a side's settings as they travel between the machines.
struct MPSTRATEGY {
  int32_t side;  // 0 home, any other away
  uint8_t autosubs;
  uint8_t subnotify;
  uint8_t reserved[2];
  int32_t playnotify;
  uint8_t crashboards;
  uint8_t boxout;
  uint8_t unused;
  uint8_t offset;
  uint8_t defset;
  uint8_t reserved2[3];
};
static_assert(sizeof(MPSTRATEGY) == 20 && offsetof(MPSTRATEGY, playnotify) == 8 &&
              offsetof(MPSTRATEGY, offset) == 15 && offsetof(MPSTRATEGY, defset) == 16);

// The match-up message: whom each of a side's five on court guards, and how hard each of the five
// opponents is defended, both in line-up order.
#pragma pack(push, 1)
struct MPMATCHUP {
  uint8_t side;  // 0 home, any other away
  uint8_t unused;
  int16_t guardindex[5];  // the object id 0-9 of the man he guards
  uint8_t doubleteam[5];  // of the opponents: kDoubleTeamAuto, kDoubleTeamNo, kDoubleTeamYes
  uint8_t pressure[5];    // of the opponents: kPressureAuto, kPressureLow, ... kPressureHigh
};
#pragma pack(pop)
static_assert(sizeof(MPMATCHUP) == 22 && offsetof(MPMATCHUP, guardindex) == 2 &&
              offsetof(MPMATCHUP, doubleteam) == 12 && offsetof(MPMATCHUP, pressure) == 17);
enum DoubleTeam : uint8_t { kDoubleTeamAuto, kDoubleTeamNo, kDoubleTeamYes, kDoubleTeamChoices };
enum Pressure : uint8_t { kPressureAuto, kPressureLow, kPressureMedium, kPressureHigh, kPressures };

// TEAMREC::counter.
enum TeamCounter : int {
  kTeamRebounds,
  kTeamOffensiveRebounds,
  kTeamTurnovers,
  kTeamSteals,
  kTeamBlocks,
  kTeamAssists,
  kTeamFastBreakPoints,
  kTeamPaintPoints,
  kTeamSecondChancePoints,
  kTeamPointsOffTurnovers,
  kTeamLargestLead,
  kTeamCounters
};

constexpr uint16_t kRunShown = 0x8000;
constexpr uint32_t kDroughtShown = 0x80000000u;

struct TEAMREC {
  int16_t teamid;       // TEAMNUM
  int16_t side;         // 0 home, 1 away
  int16_t firstplayer;  // object id of his first on-court player: 0 home, 5 away
  int16_t score;
  int16_t periodscore[8];  // four quarters and up to four overtimes
  uint8_t timeouts;        // left
  uint8_t fulltimeouts;
  int16_t timeoutguard;  // non-zero while a time-out is being called
  int16_t fouls;         // team fouls of this period
  int16_t periodfouls[8];
  // From two minutes left in a period, the team fouls at which the other side shoots free throws
  // for the rest of it; 0 before.
  int16_t foulmark;
  int16_t counter[kTeamCounters];
  uint16_t run;        // points in a row the other side did not answer; kRunShown
  uint32_t lastscore;  // game clock at the last score; kDroughtShown
  int16_t lead;
  int32_t direction;  // the sign says which basket it attacks: + the basket at +x
  int16_t benchpoints;
  uint8_t ftattempts;
  uint8_t reserved1;
  int16_t lastonball;  // on-court index of the last player on the ball
  int16_t rostercount;
  SEPLAYER* players[kMatchRosterSize];
  ACTOR* actors[kMatchRosterSize];  // by roster index
  SETEAM* row;
  LINEUP lineup;
  TEAMSTRATEGY strategy;  // side and the team's settings
  int16_t currentplay;    // TEAMAI_SetPlay; -1 none
  int16_t playstep;
  int16_t playtime;
  int16_t humancontrollers;  // controllers on the side
  int32_t matchendrequest;   // set by a pop-up to end the match
  int16_t shotcount;
  SHOTRECORD shots[kMaxShotRecords];
};

inline TEAMREC TEAMRECS[2];  // home, away
