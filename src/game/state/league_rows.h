// The rows of the league's smaller tables. Upper-case members bear their columns' names; a flag is
// a 32-bit 1 or 0.
#pragma once

#include <cstdint>

#include "game/state/statistics.h"

// One season of one player, at the bound stat level.
struct SECAREER {
  int16_t YEAR, TEAMNUM;
  char TEAM[25];
  int16_t PLAYERID;
  int8_t GAMES, START;
  int16_t MINUTES, FGMADE, FGATTEMPT, THREEPTMA, THREEPTAT, FTMADE, FTATTEMPT;
  int16_t OFFREB, DEFREB, ASSISTS, STEALS, TURNOVERS, BLOCKS;  // -1: not counted in those days
  int8_t EJECT;
  int16_t PERFOUL;
};

// One season of one team.
struct SETMCAREER {
  int16_t YEAR, TEAMNUM;
  int16_t LONGESTW, LONGESTL;  // the losing streak is negative
  int16_t PORESULT;  // 0 did not qualify; 7 x (round - 1) + games, out in a round; 29 champion
  TeamTotals stats;  // of the bound stat level
};

// A line of a statistics screen.
struct SEPLAYSTAT {
  char NAME[20], FNAME[20], TEAMABBREV[6];
  int16_t PLAYERID, TEAMNUM;
  int8_t NUMBER;
  uint8_t POSITION, HEIGHT;
  int16_t WEIGHT;
  uint8_t YEARSEXP;
  char SCHOOL[40];
  PlayerRatings ratings;
  uint8_t OVERALLRTG;
  int32_t ACTIVEHIST;
  PlayerCounters stats;
  int8_t GAMES, EJECT, GAMESSTART;
  int16_t IGSTRENGTH;  // or an InGameAbsence
  double CUSTOM;
};
enum InGameAbsence : int16_t { kFouledOut = -3, kInjuredForGame = -2, kInjuredForQuarter = -1 };

// A past game.
struct SEGMRESULT {
  int32_t GAMEID;
  char DATE[15];
  int16_t YEARIDX;
  int16_t AWAYTEAM;
  char ATEAMNAME[15], ACITYNAME[16];
  int16_t HOMETEAM;
  char HTEAMNAME[15], HCITYNAME[16];
  int32_t ISHOME;  // the row is seen from the home side
  int16_t AWAYSCORE, HOMESCORE;
  int32_t SEASON;  // or else the playoffs
  int32_t AFTERROAD, A2NDGAME, H2NDGAME;
  int16_t AGAMECOUNT, HGAMECOUNT;
  int32_t OVERTIME;
};

struct SEINJURY {
  int16_t INJURYID, INJCLASS;
  int32_t INJTYPE;
  char description[41];  // in the current language
  int16_t MINDAYS, MAXDAYS;
  int32_t PLAYABLE;
  int16_t LIKELYHOOD;          // within its class, in thousandths
  Ratings<int16_t> penalties;  // RANGE2 has no column and reads as 0
};

// The counters that go with a set of ratings.
struct SERTGXREF {
  int16_t XREFID;
  int16_t FGPBASE, THREEPTBAS, FTPBASE, STLABILITY, BLKABILITY, OREABILITY, DREABILITY, BALABILITY;
  int16_t FGATTEMPT, FGMADE, THREEPTAT, THREEPTMA, FTATTEMPT, FTMADE, BLOCKS, OFFREB, ASSISTS;
  int16_t PERFOUL, STEALS, DEFREB, TURNOVERS, MINUTES, GAMES, EJECT;
};

// A game of the season.
struct SESCHED {
  int16_t HOME_TEAM, AWAY_TEAM, HOME_SCORE, AWAY_SCORE, LOCATION;
  int32_t PLAYED, OVERTIME;
  int16_t TIME_H, TIME_M;
  char DATE[kDateSize];
  int16_t reserved;
};

enum NewsType : int32_t {
  kTransactionNews = 0,
  kInjuryNews = 1,
  kStreakNews = 4,
  kMonthlyAwardNews = 6,
  kWeeklyAwardNews = 7,
};

// Each team's players go to the other.
struct TransactionNews {
  int16_t TEAMNUM1, TEAMNUM2, NUMPLYRS1, NUMPLYRS2;
  int16_t players1[3], players2[3];
  int32_t SALARY1, SALARY2;
  int16_t YRSSIGNED1, YRSSIGNED2;
};

struct InjuryNews {
  int16_t PLAYERID1, INJURYID;
  int32_t RECOVERED;
  char INJURYDATE[kDateSize], RECOVRDATE[kDateSize];
};

struct StreakNews {
  int16_t TEAMNUM1;
  int32_t WIN;
  int16_t NUMGAMES;
};

struct AwardNews {
  int16_t PLAYERID1;
  int16_t PLAYERID2;  // a second winner, or -1
};

// A news item. Only the part of its type is filled.
struct SENEWS {
  int32_t TYPE;
  char DATE[kDateSize];
  TransactionNews transaction;
  InjuryNews injury;
  StreakNews streak;
  AwardNews monthly_award, weekly_award;
};
