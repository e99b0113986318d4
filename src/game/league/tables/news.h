// DAILYNWS: the events of the season, by date and then as they were added. It opens when it is
// first used.
#pragma once

#include "game/league/engine.h"
#include "game/state/league_rows.h"
#include "vaun/core/diagnostics/error.h"

void se_dailynews_open();
void se_dailynews_close();

// Sets the filter; null shows every row.
int se_dailynews_sort(const char* format, ...) VAUN_PRINTF(1);
int se_dailynews_count();
void se_dailynews_read(SENEWS* out, int count);
void se_dailynews_read_record(SENEWS* out);

// `item` is the part of SENEWS for that type. The current row stays. 0 when it was added.
int16_t se_dailynews_add(int type, const void* item, const char* date);
int se_dailynews_clear();

namespace league {
// `engine.dailynews`, open.
Table& News();
}  // namespace league
