// Three tables that are only looked things up in: LOCATION, SCHOOLS and RTGXREF.
#pragma once

#include "game/league/engine.h"
#include "game/state/league_rows.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "vaun/core/diagnostics/error.h"

void se_location_open();
void se_location_close();
int se_location_seek(int16_t location_id);
void se_location_read(SELOCATION* out, int count);
void se_location_read_record(SELOCATION* out);

// The names are in the language of the moment of opening. Open, close, sort and read answer 1.
int se_schools_open();
int se_schools_close();
// Index 0 orders by id, and any other by name.
int se_schools_sort(int index, int descending);
// Also makes the order ascending.
int se_schools_filter(const char* format, ...) VAUN_PRINTF(1);
int se_schools_seek(int16_t school_id);
int se_schools_count();
int se_schools_goto(int n);
int se_schools_position();
int se_schools_read(SESCHOOL* out, int count);
void se_schools_read_record(SESCHOOL* out);

void se_rtgxref_open();
void se_rtgxref_close();
// 0, or kDbEof with `out` untouched.
int se_rtgxref_find(int16_t xref_id, SERTGXREF* out);

namespace league {
// Fills the school part of the record from its id. An unknown school has no name.
void ReadSchool(SEPLAYER* player);
}  // namespace league
