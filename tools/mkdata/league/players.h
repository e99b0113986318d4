// data/league/players.txt, and all that follows from a player's line.
#pragma once

#include <vector>

#include "game/state/player.h"
#include "mkdata/league/dice.h"
#include "mkdata/league/teams.h"

namespace mkdata {

constexpr int kSkinTones = 6;

struct Player {
  Row source;
  SEPLAYER row{};
  bool from_abroad = false;
  int age = 0;         // as he is rated and pictured
  int born = 0;        // the year
  int first_year = 0;  // of his first and last seasons so far; a rookie's last is before his first
  int last_year = 0;

  // His own dice for one matter.
  Dice DiceFor(std::string_view matter, int number = 0) const;
};

// Names, builds, looks and ratings, in the order of the source.
std::vector<Player> ReadPlayers(const std::vector<Team>& teams);

// Adds the all-star teams' rosters: copies of each conference's best, under ids of their own.
void PickAllStars(const std::vector<Team>& teams, std::vector<Player>& players);

// Sorts the players of each position into the sixteen classes of OFFVALUE and DEFVALUE.
void ClassifyPlayers(std::vector<Player>& players);

}  // namespace mkdata
