// PLAYERS. Its operations are those of league::Table, and the pattern for every other table.
#pragma once

#include "game/league/engine.h"
#include "game/state/player.h"
#include "vaun/core/diagnostics/error.h"

// Which of a player's four sets of counters is read and sorted by.
enum PlayerStatLevel { kPastLevel, kSeasonLevel, kPlayoffLevel, kSpareLevel };

// Some of the sort columns.
enum PlayerSort {
  kPlayersUnsorted = 0,
  kPlayersByName = 1,
  kPlayersByFirstRating = 12,  // the 22 follow in their order
  kPlayersByRosterPlace = 34,
  kPlayersByValue = 36,
  kPlayersByOverall = 40,
  kPlayersById = 46,
  kPlayersByTeamAndPlace = 47,
  kPlayersBySalary = 57,
  kPlayersByFirstStat = 61,
};

void se_playr_open();
void se_playr_close();

// Move TEAMS, INJURY or SCHOOLS to the current player's row.
void se_playr_relate_team();
void se_playr_relate_injury();
void se_playr_relate_school();

// The rows of the order if `walk`, else of the file.
int se_playr_count(int walk);
int se_playr_goto_nth(int n);
int se_playr_position();

void se_playr_read(SEPLAYER* out, int count);
void se_playr_read_record(SEPLAYER* out);
// Fills at most `count` records in roster order, whatever the filter, and answers the size of the
// whole roster. `out` may be null.
int se_playr_read_team(int team, SEPLAYER* out, int count);

// These two see every player; the other three search the current order.
int se_playr_seek(int player_id);
int se_playr_seek_speech(const char* name);
int se_playr_seek_scan(int player_id);
int se_playr_seek_key(const char* key, int first);
int se_playr_seek_value(int value, int first);

int se_playr_sort(int level, int column, int descending);
void se_playr_get_sort(int* level, int* column, int* descending);
// Answers the level's field of games started.
FIELD4* se_playr_bind_level(int level);
// Null shows every row.
int se_playr_filter(const char* format, ...) VAUN_PRINTF(1);

namespace league {

// Seeks and reads. Without such a player: false, and `out` is untouched.
bool ReadPlayer(int player_id, SEPLAYER* out);

// Stores what edit(record) makes of a player. Answers the result of the search, and does not move.
template <typename Edit>
int EditPlayer(int player_id, Edit edit) {
  Excursion by_id(engine.players, "PLAYERID");
  const int result = se_playr_seek(player_id);
  if (result != 0) return result;
  SEPLAYER player;
  se_playr_read_record(&player);
  edit(player);
  engine.players.WriteRow(&player);
  return result;
}

// Calls visit(table) on every row, whatever the filter, and then returns to the current one. The
// visit may change any column, since the walk is in record order.
template <typename Visit>
void ForEveryPlayer(Visit visit) {
  Excursion in_record_order(engine.players, nullptr);
  engine.players.ForEachRow([&] { visit(engine.players); });
}

}  // namespace league
