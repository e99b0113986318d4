#include "mkdata/league/history.h"

#include <algorithm>
#include <cmath>

#include "game/league/player_value.h"

namespace mkdata {
namespace {

constexpr int kRosterSize = 12;
constexpr int kRotation = 8;
constexpr int kPlayoffSeeds[] = {0, 7, 3, 4, 2, 5, 1, 6};  // neighbours meet
constexpr int kLongestSeries = 7;
constexpr int kChampion = 29;
constexpr int kForgotten = -1;

// A player as he was in one season.
struct Member {
  int player;  // index, or kForgotten for one who has left the game's tables
  PlayerRatings ratings;
  int overall;
};
using Roster = std::vector<Member>;

// Points of every rating that a player is off his best.
int Rust(int age) { return age < 26 ? 2 * (26 - age) : std::max(0, 3 * (age - 30) / 2); }

Member AtAge(const Player& player, int index, int age) {
  SEPLAYER then = player.row;
  const int change = Rust(player.age) - Rust(age);
  for (int rating = 0; rating < then.ratings.kCount; ++rating)
    then.ratings[rating] = std::clamp(then.ratings[rating] + change, 1, 99);
  return {index, then.ratings, se_playr_overall_rating(&then)};
}

// Walks back from where he is today. Who has no team today ended his career anywhere.
int TeamInYear(const Player& player, int year) {
  Dice dice = player.DiceFor("moves");
  int team = player.row.INSEASON ? player.row.TEAM : dice.Between(0, kLeagueTeams - 1);
  for (int later = player.last_year; later > year; --later)
    if (dice.Chance(player.row.OVERALLRTG > 75 ? 6 : 18)) team = dice.Between(0, kLeagueTeams - 1);
  return team;
}

std::vector<Roster> RostersOf(const std::vector<Player>& players, int year, Dice& dice) {
  std::vector<Roster> rosters(kLeagueTeams);
  for (int index = 0; const Player& player : players) {
    if (year >= player.first_year && year <= player.last_year)
      rosters[TeamInYear(player, year)].push_back(AtAge(player, index, year - player.born));
    ++index;
  }
  for (Roster& roster : rosters) {
    // Last season's gaps are small, and were filled from the end of the bench.
    const int best_filler = year == kSeasonYear - 1 ? 40 : 85;
    for (int tries = 0; roster.size() < kRosterSize; ++tries) {
      const Player& model = dice.Pick(players);
      if (model.row.OVERALLRTG <= best_filler + tries / 100)
        roster.push_back(AtAge(model, kForgotten, model.age));
    }
    std::ranges::stable_sort(roster, std::greater(), &Member::overall);
  }
  return rosters;
}

class SeasonPlayer {
 public:
  SeasonPlayer(const std::vector<Team>& teams, const std::vector<Player>& players, int year)
      : teams_(teams), dice_("season", year), rosters_(RostersOf(players, year, dice_)) {
    season_.year = year;
    season_.teams.resize(kLeagueTeams);
    for (const Roster& roster : rosters_) {
      double sum = 0;
      for (int rank = 0; rank < kRotation; ++rank) sum += roster[rank].overall;
      strengths_.push_back(0.7 * sum / kRotation + dice_.Spread(3));
    }
  }

  Season Play() {
    for (const Fixture& game : DrawFixtures(teams_, SeasonLength::kLong, season_.year))
      PlayGame(game, kRegularSeason);
    PlayPlayoffs();
    std::ranges::stable_sort(season_.games, {}, &PastGame::day);
    for (int team = 0; team < kLeagueTeams; ++team) CreditPlayers(team);
    return std::move(season_);
  }

 private:
  // Answers the winner.
  int PlayGame(const Fixture& fixture, Stage stage) {
    PastGame game{fixture, stage};
    const double edge =
        strengths_[game.home] - strengths_[game.away] + teams_[game.home].row.HOMEADV;
    const double pace = 97 + dice_.Spread(20);
    const double margin = std::clamp(edge, -13.0, 15.0) + dice_.Spread(34);
    game.home_score = std::lround(pace + margin / 2);
    game.away_score = std::lround(pace - margin / 2);
    game.overtime = game.home_score == game.away_score;
    if (game.overtime) {
      game.home_score = game.away_score += dice_.Between(5, 11);
      (dice_.Chance(55) ? game.home_score : game.away_score) += dice_.Between(1, 7);
    }
    game.home_count = Record(game, true);
    game.away_count = Record(game, false);
    season_.games.push_back(game);
    return game.home_score > game.away_score ? game.home : game.away;
  }

  // Answers how many games that side has now played.
  int Record(const PastGame& game, bool at_home) {
    TeamSeason& team = season_.teams[at_home ? game.home : game.away];
    TeamTotals& totals = team.totals[game.stage];
    const bool won = (game.home_score > game.away_score) == at_home;
    totals.PTSFOR += at_home ? game.home_score : game.away_score;
    totals.PTSAGST += at_home ? game.away_score : game.home_score;
    totals.MINS += 5 * (game.overtime ? 53 : 48);
    ++(at_home ? (won ? totals.HWINS : totals.HLOSSES) : (won ? totals.AWINS : totals.ALOSSES));
    if (game.stage == kRegularSeason) {
      team.streak = won ? std::max(team.streak, 0) + 1 : std::min(team.streak, 0) - 1;
      team.best_streak = std::max(team.best_streak, team.streak);
      team.worst_streak = std::min(team.worst_streak, team.streak);
    }
    return ++totals.GAMES;
  }

  int Wins(int team) const { return season_.teams[team].totals[kRegularSeason].Wins(); }

  std::vector<int> Bracket() const {
    std::vector<int> bracket;
    for (int conference : {kWest, kEast}) {
      std::vector<int> table;
      for (int team = 0; team < kLeagueTeams; ++team)
        if (teams_[team].row.CONFERENCE == conference) table.push_back(team);
      std::ranges::stable_sort(table, std::greater(), [this](int team) { return Wins(team); });
      for (int seed : kPlayoffSeeds) bracket.push_back(table[seed]);
    }
    return bracket;
  }

  // Answers the winner.
  int PlaySeries(int host, int guest, int round, int day) {
    if (Wins(guest) > Wins(host)) std::swap(host, guest);
    const int needed = round == 0 ? 3 : 4;
    int host_wins = 0;
    int games = 0;
    for (; host_wins < needed && games - host_wins < needed; ++games, day += 2) {
      const bool travels = games == 2 || games == 3 || games == 5;
      const Fixture game = travels ? Fixture{guest, host, day} : Fixture{host, guest, day};
      host_wins += PlayGame(game, kPlayoffs) == host;
    }
    if (host_wins < needed) std::swap(host, guest);
    season_.teams[guest].playoff_result = kLongestSeries * round + games;
    return host;
  }

  void PlayPlayoffs() {
    int day = season_.games.back().day + 3;
    std::vector<int> alive = Bracket();
    for (int round = 0; alive.size() > 1; ++round, day += 2 * kLongestSeries + 1) {
      std::vector<int> winners;
      for (size_t pair = 0; pair < alive.size(); pair += 2)
        winners.push_back(PlaySeries(alive[pair], alive[pair + 1], round, day + pair / 2 % 2));
      alive = winners;
    }
    season_.teams[alive[0]].playoff_result = kChampion;
  }

  void CreditPlayers(int team) {
    const Roster& roster = rosters_[team];
    std::vector<PlayerRatings> ratings;
    for (const Member& member : roster) ratings.push_back(member.ratings);
    std::vector<StatLine> lines[kStageCount];
    for (Stage stage : {kRegularSeason, kPlayoffs}) {
      TeamTotals& totals = season_.teams[team].totals[stage];
      lines[stage].resize(roster.size());
      if (totals.GAMES > 0) ShareOut(ratings, totals, lines[stage], dice_);
    }
    for (size_t rank = 0; rank < roster.size(); ++rank)
      if (roster[rank].player != kForgotten)
        season_.players.push_back(
            {roster[rank].player, team, {lines[kRegularSeason][rank], lines[kPlayoffs][rank]}});
  }

  const std::vector<Team>& teams_;
  Dice dice_;
  std::vector<Roster> rosters_;
  std::vector<double> strengths_;  // in points a game
  Season season_;
};

}  // namespace

std::vector<Season> PlayHistory(const std::vector<Team>& teams, const std::vector<Player>& players,
                                int fewest) {
  int year = kSeasonYear - fewest;
  for (const Player& player : players) year = std::min(year, player.first_year);
  std::vector<Season> seasons;
  for (; year < kSeasonYear; ++year) seasons.push_back(SeasonPlayer(teams, players, year).Play());
  return seasons;
}

}  // namespace mkdata
