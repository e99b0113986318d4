// A player, as read from a row of PLAYERS and as sent to peers. Upper-case members bear their
// columns' names; a flag is a 32-bit 1 or 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/statistics.h"

enum PlayerPosition : uint8_t {
  kCentre,
  kPowerForward,
  kSmallForward,
  kShootingGuard,
  kPointGuard,
  kPositionCount
};

struct SESCHOOL {
  int16_t SCHOOLID;
  char name[40];  // in the current language
  int16_t SCHOOLFREQ;
};

struct SEPLAYER {
  PlayerCounters stats;  // like GAMES, EJECT, points and GAMESSTART: of the bound stat level
  int8_t GAMES, EJECT;

  char NAME[20], FNAME[20], NICKNAME[25];
  int16_t PLAYERID;
  int8_t NUMBER;  // negative for the jersey "00"
  uint8_t POSITION, POSITION2;
  uint8_t HEIGHT;    // inches
  int16_t WEIGHT;    // pounds
  uint8_t YEARSEXP;  // 0 for a rookie

  // Looks. HAND is 0 for the right.
  uint8_t COLOR, BODYTYPE, HAND, FACE, HAIRSTYLE, FACIALHAIR, EYEWEAR, HEADWEAR;
  uint8_t HEADGEO, NOSEGEO, EYESGEO, SHOES, SOCKS;
  uint8_t LELBOWPADS, RELBOWPADS, LWRISTBAND, RWRISTBAND, LKNEEPADS, RKNEEPADS;

  uint8_t OVERALLRTG;
  int32_t PLAYRVALUE;
  int16_t points;
  PlayerRatings ratings;
  uint8_t PRIMACY, SCOREAREA, FACIALCTRL;

  int16_t ORIGTEAM;  // kept when he is released or retires
  int16_t TEAM;
  int8_t ROSTERPOS;

  char BIRTHDATE[kDateSize], BIRTHTOWN[25], BIRTHSTATE[25];
  int16_t DPLACE;  // the draft
  int8_t DROUND, DOVERALL;
  int16_t DRAFTYEAR;
  char DRAFTEDBY[5];

  int8_t DUNKPACK, PREFDUNK;
  uint8_t IS50TEAM;
  char CAREERPKG;
  int16_t ENVELOPE;
  int8_t GAMESSTART;

  int16_t INJURYID;    // 0 for none
  int32_t ISPLAYABLE;  // always 1 without an injury
  char INJURYDATE[kDateSize], RECOVRDATE[kDateSize];

  int32_t ISCREATED;
  int32_t ISROM;  // the commentator can say his name
  int32_t ISHIDDEN, ISFEMALE, ISGENERATE, ISHISTORIC, ACTIVEHIST, CUSTOMFACE, TRADEABLE;
  int16_t PLRSUBID;  // not 0: he is deleted with his team
  int16_t DUPECOUNT;
  char ID7[13], L_PORT[13], PLAYERPKG[13];
  SESCHOOL school;  // reading a player fills only the id, from SCHOOLNUM
  int32_t INSEASON, INPLAYOFF;

  int8_t ROOKIEPKG;
  int16_t ROOKVALUE, ROOKIERANK, ROOKIERNK2;
  int16_t ROOKSTR1, ROOKSTR2, ROOKSTR3, ROOKWEAK1, ROOKWEAK2, ROOKWEAK3;
  int16_t GRADCLASS;

  // Three contract slots.
  int32_t SALARY, SALARY2, SALARY3;
  int16_t SALARYTEAM, SALARYTM2, SALARYTM3;
  int16_t YRSSIGNED, YRSSIGNED2, YRSSIGNED3;
  int16_t YRSREMAIN, YRSREMAIN2, YRSREMAIN3;
  int16_t RETIREYEAR;
  int32_t TMREFUSAL;

  int32_t WEEKLYMVP, MONTHLYMVP, ALLSTARMVP;
  int16_t RAWOFFVAL, RAWDEFVAL, OFFVALUE, DEFVALUE;
};
static_assert(sizeof(SEPLAYER) == 484 && offsetof(SEPLAYER, PLAYERID) == 96);
