// The changes that both machines of a network game share, and that a local game makes the same way:
// a line-up, a strategy, a time-out and the match-ups; and the main window's handlers that apply
// them, on the window thread. In a network game the host applies each change at once and sends
// it; the other machine sends it and applies it when the host's echo comes back.
#pragma once

#include "game/state/team_record.h"

// The line-up of a side (0 home, 1 away): of the running match, with kind 1, or the pre-match one
// of MATCHSETUP, with kind 0. Another side leaves the record as it is.
void MP_GetLineup(int side, LINEUPDATA* record);

// Posts a copy of the record to the main window, which applies it and then posts
// kMsgLineupChanged (wparam the side, lparam the kind) to the screen.
void MP_PostLineupData(const LINEUPDATA& record);

// Sets a side's strategy: the main window writes it into the side's TEAMREC before this returns,
// and then posts kMsgStrategyChanged (wparam the side). Window thread.
void MP_PostStrategy(const MPSTRATEGY& record);

// Calls a time-out for a side (0 home, 1 away) before this returns. It is taken only when the
// match allows one; then kMsgTimeoutCalled (wparam the side, lparam the time-outs left) is posted.
// Window thread.
void MP_CallTimeout(int side);

// Sets a side's match-ups in the running match before this returns; kMsgMatchupChanged (wparam
// the side) is posted after. Window thread.
void MP_SendPlayerSetup(const MPMATCHUP& record);
// Reads a side's match-ups from the running match.
MPMATCHUP MP_GetMatchup(int side);

// Makes the main window answer the messages above, and undoes that.
void MP_InstallHandlers();
void MP_RemoveHandlers();
