#include "mkdata/league/biography.h"

#include <algorithm>
#include <map>

#include "mkdata/league/fields.h"

namespace mkdata {
namespace {

constexpr int kDraftRounds = 2;

void SetBirthplace(Player& player, const std::vector<Team>& teams) {
  if (player.from_abroad) return SetText(player.row.BIRTHSTATE, "?");
  const SELOCATION& town = teams[player.DiceFor("town").Between(0, kLeagueTeams - 1)].row.location;
  SetText(player.row.BIRTHTOWN, town.CITY);
  SetText(player.row.BIRTHSTATE, town.STATE);
}

// The better men of a year went earlier, with gaps for those who have since left the game.
void Draft(std::vector<Player*> entrants, int year) {
  std::ranges::stable_sort(entrants, std::greater(),
                           [](const Player* player) { return player->row.PLAYRVALUE; });
  Dice dice("draft", year);
  int pick = 0;
  for (Player* player : entrants) {
    SEPLAYER& row = player->row;
    pick = std::max(pick + 1, (90 - row.OVERALLRTG) * dice.Between(40, 80) / 100);
    if (pick > kDraftRounds * kLeagueTeams || row.ISHIDDEN) {
      SetText(row.DRAFTEDBY, "-");
      continue;
    }
    row.DRAFTYEAR = year;
    row.DOVERALL = pick;
    row.DROUND = (pick - 1) / kLeagueTeams + 1;
    row.DPLACE = (pick - 1) % kLeagueTeams + 1;
  }
}

}  // namespace

void WriteBiographies(const std::vector<Team>& teams, const std::vector<Season>& seasons,
                      std::vector<Player>& players) {
  std::map<int, std::vector<Player*>> entrants;
  for (Player& player : players) {
    SetBirthplace(player, teams);
    SetText(player.row.DRAFTEDBY, teams[player.row.TEAM].row.ABBREV);
    entrants[player.first_year].push_back(&player);
  }
  for (const Season& season : seasons) {
    for (const PlayerSeason& played : season.players) {
      Player& player = players[played.player];
      SEPLAYER& row = player.row;
      if (season.year == player.first_year) SetText(row.DRAFTEDBY, teams[played.team].row.ABBREV);
      // A legend is shown at the age of his ratings, anyone else as he last played.
      if (row.ISHISTORIC && season.year > player.born + player.age) continue;
      const StatLine& line = played.lines[kRegularSeason];
      row.ORIGTEAM = played.team;
      row.stats = line.counters;
      row.GAMES = line.games;
      row.GAMESSTART = line.starts;
      row.EJECT = line.ejections;
    }
  }
  for (const auto& [year, players_of_year] : entrants) Draft(players_of_year, year);
}

}  // namespace mkdata
