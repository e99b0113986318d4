// Changing who plays where, and for what. Each call finds its players whatever the filter, and
// keeps the order and the current row unless it says otherwise.
#pragma once

#include <cstdint>

constexpr int kStarterCount = 5;
constexpr int kMaxRosterSize = 15;

constexpr int16_t kSameTeam = -1;
constexpr int16_t kEndOfRoster = -1;

// Within a team he swaps with whoever holds the place; in another team, he pushes the rest down.
// Answers 1. An unknown player is fatal.
int se_playr_move_to_team(int16_t player_id, int16_t team, int16_t place);
// Picks the best five, sorts the bench, and settles clashes of jersey numbers.
void se_playr_reorder_roster(int16_t team);
// Closes the gaps. Answers the number of players.
int se_playr_renumber_roster(int16_t team);

// These answer the result of the search for the player. They leave the roster places alone.
int se_playr_sign_contract(int16_t player_id, int16_t team, int salary, int16_t years);
int se_playr_release(int16_t player_id);
int se_playr_retire(int16_t player_id, int16_t year);

// Sums what the team pays its players, and what it still owes to others. The outputs may be null.
void se_playr_filter_salaryteam(int16_t team, int* current, int* other, const int16_t* excluded,
                                int count);

// These answer 1 if they deleted anything, and go to the top. The list spares players without a
// PLRSUBID, and so does a team: they become free agents.
int se_playr_delete(int16_t player_id);
int se_playr_delete_list(const int16_t* psnPlayerIds, int nNumPlayers);
int se_teams_delete(int16_t team);

// For a new player: at least 1000.
int16_t se_playr_next_id();

namespace league {
// Whether contracts bind and the salary cap counts: in a franchise and its playoffs.
bool SalaryRulesApply();
}  // namespace league
