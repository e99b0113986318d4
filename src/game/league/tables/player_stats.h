// PLAYSTAT: a work table. A screen empties it, appends the players that it lists, and sorts them.
#pragma once

#include "game/league/engine.h"
#include "game/league/tables/stat_text.h"
#include "game/state/league_rows.h"
#include "game/state/player.h"
#include "game/state/team.h"
#include "vaun/core/diagnostics/error.h"

void se_playerstats_open();
void se_playerstats_close();

int se_playerstats_goto(int n);
int se_playerstats_position();
int se_playerstats_count();
void se_playerstats_read(SEPLAYSTAT* out, int count);
void se_playerstats_read_record(SEPLAYSTAT* out);

int se_playerstats_filter(const char* format, ...) VAUN_PRINTF(1);
int se_playerstats_sort(int column, int descending);
void se_playerstats_get_sort(int* column, int* descending);

int se_playerstats_clear();
// The counters are those of `career` if it is not null, else the player's own. The new row becomes
// the current one.
int se_playerstats_append(const SEPLAYER* player, const SECAREER* career, const SETEAM* team,
                          int16_t in_game_strength, int home);

// The dBase expression for CUSTOM in the rows appended from now on. 0 if it does not compile; there
// is then none.
int se_playerstats_set_custom(const char* expression);
const char* se_playerstats_custom_text();
// The `engine.custom_stat_count` statistics that a screen offers for it. Empty for another index.
const char* se_playerstats_custom_name(int16_t index);
const char* se_playerstats_custom_short_name(int16_t index);
const char* se_playerstats_custom_expression(int16_t index);

const char* se_playerstats_header(int id);
league::StatValue se_playerstats_text(int id, const SEPLAYSTAT* row, char* out, int length);
