// A team, as read from a row of TEAMS and as sent to peers. Upper-case members bear their columns'
// names; a flag is a 32-bit 1 or 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/statistics.h"

// SETEAM::TEAMCODE. Codes 4 and 7 are ordinary teams too, outside the league.
enum TeamCode : int32_t {
  kLeagueTeam = 0,
  kFirstAllStarTeam = 1,
  kSecondAllStarTeam = 2,
  kFreeAgentTeam = 3,
  kRetiredTeam = 5,
  kHistoricalTeam = 6,
  kCode8Team = 8,  // this and the next are left out of every list
  kCode9Team = 9,
  kLegendsPoolTeam = 10,
};

// An arena.
struct SELOCATION {
  int16_t LOCATIONID;
  char CITY[25], STATE[4], STADIUM[30];
  int16_t SHOTCLOCK;
  char model[6];  // "STA" and the letter of STADMODEL, or "HSTAD"
};

struct SETEAM {
  int16_t TEAMNUM;
  char TEAMNAME[15], CITYNAME[16], ABBREV[6];
  char SHPNAME[13];  // the logo's file
  int16_t LOCATIONID;
  int16_t SEED;

  int16_t SCORING, REBPOS, BALLCTRL, DEFENSE, OVERALL;  // ranks in the league, from 1
  uint16_t RAWSCORING, RAWREBPOS, RAWBALLCTL, RAWDEFENSE, RAWOVERALL;
  int16_t MAINPLAY[6], SUBPLAY[6], DEFPLAY[3];

  int16_t PCOLORR, PCOLORG, PCOLORB, PCOLORI;   // primary colour and its intensity
  int16_t SCOLORR, SCOLORG, SCOLORB, SCOLORI;   // secondary
  uint32_t BORDER, RIM, TXTCOLOR, TOP, BOTTOM;  // 0xFFRRGGBB
  int16_t HOMESHOE, AWAYSHOE, SUNDAYSHOE;

  int16_t HOMEADV;
  int16_t RTGADJUST;  // added to every raw rating
  int32_t EXCITEDCRD;
  int16_t CONFERENCE, DIVISION;
  SELOCATION location;
  int32_t TEAMCODE;
  char TEAMABR2[3];

  uint8_t INPLAYOFF;
  uint8_t INSEASON;  // its division in the current league, 1-4, or 0
  int32_t ISHUMAN, ISCANADIAN;

  int16_t WINSTREAK, LONGESTW, LONGESTL;  // losses count below zero
  int16_t DIVISIONW, DIVISIONL, CONFWINS, CONFLOSSES;
  int16_t LASTTEN;  // a bit a game, set for a win; bit 0 is the latest
  int16_t OFFENSEPCT;
  TeamTotals stats;  // of the bound stat level
};
static_assert(sizeof(SETEAM) == 360 && offsetof(SETEAM, stats) == 276);
