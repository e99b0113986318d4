// A league is the table files of "dbdata". These calls copy them to and from the folder "saves",
// all of a set or none of it. They close every table and open the main ones again, so orders and
// filters are lost.
#pragma once

#include <cstdint>

enum SaveType {
  kSaveWithSchedule = 1,
  kSaveTablesOnly = 2,
  kSaveDefault = 3,  // the league that the game starts with; the slot is ignored
};

// Both answer 1, or 0 with nothing changed. But where no default league was ever saved, loading it
// takes the shipped tables and answers 0. Loading starts the engine.
int se_save_league(int16_t slot, int type);
int se_load_league(int16_t slot, int type);

// A copy to undo a screen's changes by. Each answers whether it worked. Restoring uses the snapshot
// up, unless it fails.
bool se_snapshot_save(int n);
bool se_snapshot_restore(int n);
bool se_snapshot_delete(int n);

// Copies a table of the shipped folder over one of the working folder, as their file names give.
// A damaged shipped table ends the game, by its name. Answers whether the copy was made.
bool se_copy_shipped_table(const char* shipped, const char* working);

// Brings back the shipped tables, except the users. The caller closes and opens the tables.
bool se_reset_from_origdb();
// On the way back to the game set-up: leaves a season, playoffs or franchise for the default
// league.
void se_reset_mode_database();
