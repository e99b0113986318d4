// GMRESULT: the games of past seasons. It opens when it is first used.
#pragma once

#include "game/league/engine.h"
#include "game/league/tables/stat_text.h"
#include "game/state/league_rows.h"
#include "vaun/core/diagnostics/error.h"

void se_gmresult_open();
void se_gmresult_close();

int se_gmresult_goto(int n);
int se_gmresult_position();
// The rows of the order if `walk`, else of the file.
int se_gmresult_count(int walk);
void se_gmresult_read(SEGMRESULT* out, int count);
void se_gmresult_read_record(SEGMRESULT* out);
// Leaves the table in record order.
int16_t se_gmresult_append(const SEGMRESULT* result);

int se_gmresult_filter(const char* format, ...) VAUN_PRINTF(1);
int se_gmresult_sort(int column, int descending);
void se_gmresult_get_sort(int* column, int* descending);

const char* se_gmresult_header(int id);
// As the side that ISHOME names sees the game.
league::StatValue se_gmresult_text(int id, const SEGMRESULT* row, char* out, int length);

namespace league {
// `engine.gmresult`, open.
Table& GameResults();
}  // namespace league
