// The league set-up: which teams play in which division, and who controls them.
#pragma once

#include "game/state/feglobal.h"

// What the rules of a league answer, the first that fails.
enum LeagueCheck {
  kLeagueValid,
  kNoTeamPlaced,
  kNoUserTeam,
  kTooFewForSeason,
  kTooFewForFranchise,
  kUnevenDivisions,  // two divisions of a conference, or the two conferences, differ by more than
                     // one
};

// For a game mode (GAMEMODE).
LeagueCheck LSETUP_CheckDivisions(const DIVISIONTABLE& divisions, int mode);

// Closes the gaps that emptied slots leave, and lists the league's teams and its human teams from
// the table. The caller holds FELOCK.
void LSETUP_CompactDivisions();

// Shows why the league cannot start, or builds it in the teams' and players' tables.
bool LSETUP_Validate(int mode);

void LSETUP_Enter();
