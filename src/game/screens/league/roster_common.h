// What the screens that move players between and within teams share: the team multi-button that
// steps round the listed teams and opens a list of them, and the look of a player's cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "controls/records.h"
#include "game/frontend/layout/layout.h"
#include "game/state/player.h"
#include "game/state/team.h"

namespace roster {

// An unplayable player's row.
constexpr uint32_t kUnplayableColour = 0xFFAA0000;

// A grid column's id is a player text, or this plus a rating.
constexpr int kFirstRatingColumn = 64;

// The ratings in the order in which the tables of players show them.
inline constexpr std::array<int, 17> kShownRatings = {0, 1,  2,  3,  4,  5,  6,  7, 8,
                                                      9, 10, 15, 11, 12, 13, 14, 17};

// The columns `before`, one made by `rating_column` for each shown rating, then `after`.
template <typename Column, size_t kBefore, size_t kAfter>
constexpr std::array<Column, kBefore + kShownRatings.size() + kAfter> WithShownRatings(
    const std::array<Column, kBefore>& before, Column (*rating_column)(int rating),
    const std::array<Column, kAfter>& after) {
  std::array<Column, kBefore + kShownRatings.size() + kAfter> columns{};
  size_t next = 0;
  for (const Column& column : before) columns[next++] = column;
  for (const int rating : kShownRatings) columns[next++] = rating_column(rating);
  for (const Column& column : after) columns[next++] = column;
  return columns;
}

// How the pools of players are coded in the teams' table.
constexpr int kFreeAgentCode = 3;
constexpr int kRetiredCode = 5;
constexpr int kHistoricalCode = 10;

// The texts of positions 0-4, and what a player of another position shows.
const char* PositionName(int position);

// Outside a league the default league keeps what a screen changed. A save that fails says so,
// and answers false: the screen stays, and its snapshot with it, so that cancel still undoes.
bool SaveDefaultLeague();

// The rest run under FELOCK, as the tables do.

// Reads the current team with its arena.
void ReadCurrentTeam(SETEAM* out);
// Reads the team before (-1) or after (1) `current` in the present order, going round; the first
// when `current` is not listed. False when no team is.
bool StepTeam(int16_t current, int direction, SETEAM* out);
// The n-th listed team. False when there is none.
bool ReadNthTeam(int n, SETEAM* out);
// The listed team of that number, or else the first. False when no team is listed.
bool FindTeamOrFirst(int16_t number, SETEAM* out);

// The players of every team of that code.
int PlayersOfCode(int code);

// A player text or, from kFirstRatingColumn on, a rating; the column's title likewise.
const char* PlayerCell(int id, SEPLAYER* player, std::span<char> text);
const char* PlayerColumnTitle(int id);

// Over some matches the player screens show the match's own rosters, which the tables do not
// hold: side 0 is the home side, 1 the away side. A slot out of the roster has no player.
const SETEAM& MatchTeam(int side);
int MatchRosterCount(int side);
const SEPLAYER* MatchPlayer(int side, int index);
// Whether the match's rosters stand in for the tables: over a multiplayer match, and over an
// all-star game of a league.
bool UsesMatchRosters();

// Opens the listed teams' cities under an anchor. `prepare` (may be null) puts the list's order in
// place before each reading; `on_pick` gets the chosen row.
void OpenTeamList(lminst* layout, int anchor, int count, void (*prepare)(),
                  void (*on_pick)(int anchor, int row));

}  // namespace roster
