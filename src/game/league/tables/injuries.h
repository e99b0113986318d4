// INJURY: what can befall a player, in four classes of rising gravity.
#pragma once

#include "game/league/engine.h"
#include "game/state/league_rows.h"
#include "game/state/player.h"

// The descriptions are in the language of this moment.
void se_injury_open();
void se_injury_close();

int se_injury_seek(int16_t injury_id);
// 0 orders by id, 1 by class. Answers 0 for any other.
int se_injury_select_tag(int index);
// Answers the record number.
int se_injury_goto(int n);
void se_injury_read(SEINJURY* out, int count);
void se_injury_read_record(SEINJURY* out);

int16_t se_injury_roll_class();
// Draws an injury of the class, and of the type unless that is 0, for the record only, and puts it
// in the news. Answers its id. When none can be drawn the answer is 0 and the player is fit; class
// 0 changes nothing.
int16_t se_injury_assign(SEPLAYER* player, int16_t injury_class, int16_t type, const char* date);
