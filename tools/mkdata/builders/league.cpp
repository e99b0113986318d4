// The league's tables, and salary.ini.

#include <algorithm>

#include "game/league/schema.h"
#include "game/state/game_files.h"
#include "mkdata/league/biography.h"
#include "mkdata/league/contracts.h"
#include "mkdata/league/fields.h"
#include "mkdata/league/reference.h"
#include "mkdata/league/table_writer.h"
#include "mkdata/output.h"

namespace mkdata {
namespace {

namespace schema = league::schema;

constexpr int kTeamSeasonsKept = 18;  // the statistics screen counts on this many
constexpr int kGameSeasonsKept = 3;

constexpr const char* kOffences[] = {
    "PBOX",     "PMOTION",    "PONEFOURHI", "PZIPPER",   "PHIGHPOST", "PWINGS",   "PDOUBLEHI",
    "PSIDETRI", "PINSIDETRI", "PQHITTER",   "PPICKROLL", "PFLEX",     "PTURNOUT", "PTHREEPNT"};
constexpr const char* kDefences[] = {"FULLCOURT", "THREEQMAN", "HALFTRAP", "HALFCOURT",
                                     "QUARTERCOURT"};

void PutPlays(TableWriter& table, const std::string& column, int count,
              std::span<const char* const> book, Dice& dice) {
  std::vector<const char*> plays(book.begin(), book.end());
  dice.Shuffle(plays);
  for (int play = 0; play < count; ++play)
    table.PutText(column + std::to_string(play + 1), plays[play]);
}

// Ratings and ranks stay 0: the game works them out whenever it loads a league.
Bytes TeamTable(const std::vector<Team>& teams) {
  TableWriter table(schema::kTeams);
  for (const Team& team : teams) {
    Dice dice(team.row.CITYNAME);
    table.Append(team.source.Place()).Put(team.row);
    PutPlays(table, "MAINPLAY", std::size(team.row.MAINPLAY), kOffences, dice);
    PutPlays(table, "DEFPLAY", std::size(team.row.DEFPLAY), kDefences, dice);
  }
  return table.Finish();
}

Bytes PlayerTable(const std::vector<Player>& players) {
  TableWriter table(schema::kPlayers);
  for (const Player& player : players) table.Append(player.source.Place()).Put(player.row);
  return table.Finish();
}

SECAREER CareerRow(int year, const SETEAM& team, int player_id, const StatLine& line) {
  SECAREER row{};
  row.YEAR = year;
  row.TEAMNUM = team.TEAMNUM;
  SetText(row.TEAM, team.ABBREV);
  row.PLAYERID = player_id;
  row.GAMES = line.games;
  row.START = line.starts;
  row.EJECT = line.ejections;
  const PlayerCounters& did = line.counters;
  row.MINUTES = did.MINUTES;
  row.FGMADE = did.FGMADE;
  row.FGATTEMPT = did.FGATTEMPTS;
  row.THREEPTMA = did.THREEPTMAD;
  row.THREEPTAT = did.THREEPTATT;
  row.FTMADE = did.FTMADE;
  row.FTATTEMPT = did.FTATTEMPTS;
  row.OFFREB = did.OFFREB;
  row.DEFREB = did.DEFREB;
  row.ASSISTS = did.ASSISTS;
  row.STEALS = did.STEALS;
  row.TURNOVERS = did.TURNOVERS;
  row.BLOCKS = did.BLOCKS;
  row.PERFOUL = did.PERFOUL;
  return row;
}

Bytes CareerTable(const std::vector<Team>& teams, const std::vector<Player>& players,
                  const std::vector<Season>& seasons) {
  TableWriter table(schema::kCareer);
  for (const Season& season : seasons) {
    for (const PlayerSeason& played : season.players) {
      const Player& player = players[played.player];
      table.Append(player.source.Place());
      for (Stage stage : {kRegularSeason, kPlayoffs})
        table.Put(CareerRow(season.year, teams[played.team].row, player.row.PLAYERID,
                            played.lines[stage]),
                  stage);
    }
  }
  return table.Finish();
}

Bytes TeamCareerTable(const std::vector<Team>& teams, std::span<const Season> seasons) {
  TableWriter table(schema::kTmCareer);
  for (const Season& season : seasons) {
    for (int team = 0; const TeamSeason& played : season.teams) {
      SETMCAREER row{};
      row.YEAR = season.year;
      row.TEAMNUM = team;
      row.LONGESTW = played.best_streak;
      row.LONGESTL = played.worst_streak;
      row.PORESULT = played.playoff_result;
      table.Append(teams[team++].source.Place());
      for (Stage stage : {kRegularSeason, kPlayoffs}) {
        row.stats = played.totals[stage];
        table.Put(row, stage);
      }
    }
  }
  return table.Finish();
}

// The flags that depend on whose side a game is seen from are set by the screen that shows it.
Bytes ResultTable(const std::vector<Team>& teams, std::span<const Season> seasons) {
  TableWriter table(schema::kGmResult);
  SEGMRESULT row{};
  for (const Season& season : seasons) {
    for (const PastGame& game : season.games) {
      ++row.GAMEID;
      SetText(row.DATE, DateText(game.day));
      row.YEARIDX = season.year - seasons.front().year;
      row.HOMETEAM = game.home;
      row.AWAYTEAM = game.away;
      SetText(row.HTEAMNAME, teams[game.home].row.TEAMNAME);
      SetText(row.HCITYNAME, teams[game.home].row.CITYNAME);
      SetText(row.ATEAMNAME, teams[game.away].row.TEAMNAME);
      SetText(row.ACITYNAME, teams[game.away].row.CITYNAME);
      row.HOMESCORE = game.home_score;
      row.AWAYSCORE = game.away_score;
      row.HGAMECOUNT = game.home_count;
      row.AGAMECOUNT = game.away_count;
      row.SEASON = game.stage == kRegularSeason;
      row.OVERTIME = game.overtime;
      table.Append(teams[game.home].source.Place()).Put(row);
    }
  }
  return table.Finish();
}

Bytes ScheduleTable(const std::vector<Team>& teams, SeasonLength length) {
  TableWriter table(schema::kSchedule);
  Dice dice("tip-off");
  for (const Fixture& game : DrawFixtures(teams, length, kSeasonYear)) {
    SESCHED row{};
    row.HOME_TEAM = game.home;
    row.AWAY_TEAM = game.away;
    row.TIME_H = IsSunday(game.day) ? dice.Between(13, 18) : dice.Between(19, 20);
    row.TIME_M = dice.Chance(50) ? 30 : 0;
    SetText(row.DATE, DateText(game.day));
    table.Append(teams[game.home].source.Place()).Put(row);
  }
  return table.Finish();
}

// The game copies these into its working folder whenever it resets the league.
void Ship(const std::string& name, const Bytes& table) {
  WriteData("origdb", name + ".DBF", table);
}

}  // namespace

void BuildLeague() {
  const std::vector<Team> teams = ReadTeams();
  std::vector<Player> players = ReadPlayers(teams);
  const std::vector<Season> seasons = PlayHistory(teams, players, kTeamSeasonsKept);
  WriteBiographies(teams, seasons, players);
  ClassifyPlayers(players);
  WriteGameFile(gamefile::kSalaryFile, ToBytes(SignContracts(teams, players)));
  Ship("SCHOOLS", SchoolTable(players));
  PickAllStars(teams, players);

  Ship("TEAMS", TeamTable(teams));
  Ship("PLAYERS", PlayerTable(players));
  Ship("LOCATION", LocationTable(teams));
  Ship("INJURY", InjuryTable());
  Ship("CAREER", CareerTable(teams, players, seasons));
  Ship("TMCAREER", TeamCareerTable(teams, std::span(seasons).last(kTeamSeasonsKept)));
  Ship("GMRESULT", ResultTable(teams, std::span(seasons).last(kGameSeasonsKept)));
  Ship("SEASONS", ScheduleTable(teams, SeasonLength::kShort));
  Ship("SEASONM", ScheduleTable(teams, SeasonLength::kMedium));
  Ship("SEASONL", ScheduleTable(teams, SeasonLength::kLong));
  Ship("PLAYSTAT", TableWriter(schema::kPlayStat).Finish());
  Ship("DAILYNWS", TableWriter(schema::kDailyNws).Finish());

  // No reset touches these two. The profiles' shipped copy only mends a damaged table.
  const Bytes no_users = TableWriter(schema::kUsers).Finish();
  WriteData("dbdata", "USERS.DBF", no_users);
  Ship("USERS", no_users);
  WriteData("dbdata", "RTGXREF.DBF", RatingTable());
}

}  // namespace mkdata
