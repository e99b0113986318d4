// The application's global record: language, folders, rule sets and the state of the league.
#pragma once

#include <cstdint>

#include "game/state/shared_word.h"
#include "game/state/statistics.h"

enum Language : int16_t { kEnglish, kGerman, kFrench, kSpanish, kItalian, kLanguageCount };

// The rules of one game style. Each is copied to the GAMESETUP field of its name.
struct RULESET {
  uint8_t deffouls;
  uint8_t charging;
  uint8_t foulout;
  uint8_t oob;
  uint8_t backcourt;
  uint8_t traveling;
  uint8_t goaltending;
  uint8_t threeinkey;
  uint8_t inbound;
  uint8_t halfcourt;
  uint8_t shotclock;
  uint8_t injuries;
  uint8_t fatigue;
  uint8_t illegaldefense;
  uint8_t possession;
};
static_assert(sizeof(RULESET) == 15);

constexpr int kDivisionCount = 4;  // 0 and 1 are the first conference
constexpr int kDivisionSlots = 8;
constexpr int kMaxLeagueTeams = kDivisionCount * kDivisionSlots;

struct DivisionSlot {
  int16_t team;  // negative in an empty slot, which ends its division
  int32_t usercontrolled;
};
using DIVISIONTABLE = DivisionSlot[kDivisionCount][kDivisionSlots];

struct PlayoffEntry {
  int16_t team;
  uint8_t usercontrolled;
};

// Rounds of 16, 8, 4, 2 and 1 entries, one after the other: the last entry is the champion.
constexpr int kPlayoffEntryCount = 31;

enum LeagueKind : int32_t { kLeaguePlayoffsOnly = 1, kLeagueSeason = 2, kLeagueFranchise = 3 };
enum SeasonLength : int16_t { kSeasonShort, kSeasonMedium, kSeasonLong };

constexpr int kFirstSeasonYear = 1999;
constexpr int kFolderSize = 256;

struct FrontEndGlobals {
  int16_t language;  // Language
  int16_t speechlanguage;
  char programfolder[kFolderSize];  // both end in a backslash
  char basefolder[kFolderSize];     // of the virtual folders that are not local

  SharedWord<int32_t> quit;            // ends the top loop
  SharedWord<int32_t> exhibitiononly;  // no game mode counts as a league's while it is set
  int32_t scenario;                    // a scenario changed the league: reload it after the match
  int32_t networkgame;

  int8_t portraitstyle;
  SharedWord<int32_t> selectedsongs;  // bit n lets song n play
  RULESET arcaderules;
  RULESET simulationrules;

  // From salary.ini.
  int32_t salarycap;
  int32_t minsalary;
  int32_t maxsalary;
  int32_t tradepctdiff;
  int32_t tradefudge;
  int32_t topplayervalue[5];  // by position, the centre first

  // The league's settings.
  int16_t customleague;
  int16_t seasonlength;  // SeasonLength
  int16_t randomoption;
  int32_t keepinseason;
  int32_t freeagentoption;
  int32_t cpuacceptance;
  int32_t cputrades;
  int32_t teamrefusal;  // players may refuse the teams that they have marked
  int32_t keephistory;
  int32_t offseason;
  int32_t editcputeams;
  int16_t lastplayoffround;
  int32_t leaguekind;  // LeagueKind: what the playoffs belong to

  // Where the league stands.
  int16_t seasonyear;
  int16_t seasonindex;  // seasons completed
  int32_t seasonphase;  // 0 in the regular season, then 1 to 5
  int16_t gamesperteam;
  int16_t totalgames;
  char curdate[kDateSize];
  char allstardate[kDateSize];
  char deadlinedate[kDateSize];  // 105 days after the first Thursday of November
  int32_t tradedeadline;         // trading is closed while both are set
  int32_t deadlinepassed;
  int32_t hasleaders;    // enough has been played to list leaders
  int16_t playoffround;  // 4 after the finals
  PlayoffEntry playoffbracket[kPlayoffEntryCount];
  int32_t lotteryon;
  int32_t draftdepth;  // 0 to 3
  int32_t freeagencyopen;
  int16_t specialteam;

  // Its teams. The lists point into `divisions`, and have `numgmteams` entries.
  DIVISIONTABLE divisions;
  int16_t numgmteams;
  int16_t numhumanteams;
  DivisionSlot* divisionteams[kMaxLeagueTeams];  // in league order
  DivisionSlot* picklist[kMaxLeagueTeams];       // in draft order
  DivisionSlot* defaultteam;

  int32_t showtips;
  int32_t tradetipshown;
  int32_t releasetipshown;
  int32_t glanceoffseason;  // the at-a-glance screen next opens on the off-season
};

inline FrontEndGlobals feglobal;
