// The changes that both machines of a network game share, and that a local game makes the same way:
// a line-up, and the main window's handlers that apply them. The senders may be called on any
// thread; the handlers run on the window thread.
#pragma once

#include "game/state/team_record.h"

// The line-up of a side (0 home, 1 away): of the running match, with kind 1, or the pre-match one
// of MATCHSETUP, with kind 0. Another side leaves the record as it is.
void MP_GetLineup(int side, LINEUPDATA* record);

// Posts a copy of the record to the main window, which applies it and then posts
// kMsgLineupChanged (wparam the side, lparam the kind) to the screen.
void MP_PostLineupData(const LINEUPDATA& record);

// Makes the main window answer the messages above, and undoes that.
void MP_InstallHandlers();
void MP_RemoveHandlers();
