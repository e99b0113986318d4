// The standings: the league's teams in order, with who has clinched what.
#pragma once

#include <cstdint>

#include "game/state/feglobal.h"
#include "game/state/team.h"

enum StandingMark : uint16_t {
  STANDMARK_OUT = 0x01,  // below the playoff places
  STANDMARK_CLINCHED = 0x02,
  STANDMARK_ELIMINATED = 0x04,
  STANDMARK_DIVISION = 0x08,   // has clinched its division
  STANDMARK_LASTPLACE = 0x10,  // holds the last playoff place
  STANDMARK_DIVLOWEST = 0x20,  // the lowest of its division inside the playoff places
  STANDMARK_IN = 0x40,
};

// Views 0 to 3 are the divisions.
enum StandingView : int16_t { kViewWest = kDivisionCount, kViewEast, kViewLeague };

struct STANDINGENTRY {
  SETEAM team;  // with its season's totals
  int32_t divleader;
  int16_t wins;
  int16_t pct;  // in thousandths
  int16_t played, remaining;
  int16_t diff;    // wins less losses
  uint16_t marks;  // StandingMark
  int16_t division;
  // Where its run of teams with the same `diff` begins in the list, and whether it has company.
  int16_t confgroup, divgroup;
  int32_t conftie, divtie;
  int16_t h2hindex;
  int32_t isuser;
  int16_t divwins, divlosses, confwins, conflosses;
  int16_t lastten;
};

struct STANDINGVARS {
  STANDINGENTRY* viewlist[kMaxLeagueTeams];             // in order; null from `numview` on
  STANDINGENTRY entries[kMaxLeagueTeams];               // by slot of the division table
  int16_t teamids[kMaxLeagueTeams];                     // by h2hindex
  int8_t headtohead[kMaxLeagueTeams][kMaxLeagueTeams];  // [a][b]: a's wins over b, less its losses
  int16_t gamesperteam;
  int16_t numteams, numview;
  int16_t view;
  int16_t playoffplaces;  // in each conference
  uint32_t clinchedcolour, normalcolour, eliminatedcolour;
};

// Opens on the division of `team`. Leaves the teams' season level bound and the schedule
// unfiltered. Null when memory has run out.
STANDINGVARS* STANDING_Compute(int16_t team);
void STANDING_Release(STANDINGVARS* standings);
// Lists the teams of `view`, and answers how many.
int STANDING_SelectView(STANDINGVARS* standings);

// Fills the seeds, the draft order and the playoff places of MATCHSETUP. A seed without a team is
// -1.
void STANDING_UpdatePlayoffLists();
// An output that is null, or whose team is not in the league, is left alone.
void STANDING_GetEntries(int16_t team1, int16_t team2, STANDINGENTRY* out1, STANDINGENTRY* out2);
