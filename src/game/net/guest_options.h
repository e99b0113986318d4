// What the other machine of a network game may ask the host to set: only an option that one of its
// screens can change at that moment, and only to a value that the screen offers. Before the match
// those are the network set-up's, of the kind of game that the host chose; during it those of the
// screens over the match (the options, the rules but the style, the controllers and the end of
// the game). The mode, the teams, the style, the period length and the players stay as the match
// began.
#pragma once

#include <cstdint>

// Whether the host takes the other machine's request to set the option. Any thread.
bool MP_GuestMaySet(int option, int32_t value, int32_t slot);

// The host notes the teams that its set-up offers, those of the league's list, before it sends
// its first block. The window thread's, with the league's tables open.
void MP_NoteTeamChoices();
