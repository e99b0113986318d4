// The screens of the league's statistics.

#include <cstring>
#include <optional>

#include "game/driver/game_run.h"
#include "game/frontend/colours.h"
#include "game/frontend/controls/controls.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/league/engine.h"
#include "game/league/season/new_season.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/game_results.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/match/results/save_results.h"
#include "game/shell/dispatcher.h"
#include "game/state/felock.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/team_record.h"
#include "layouts/aaglance.h"
#include "layouts/compare.h"
#include "layouts/decade.h"
#include "layouts/lleaders.h"
#include "layouts/matchrev.h"
#include "layouts/teamnote.h"
#include "layouts/teamrank.h"
#include "layouts/tleaders.h"
#include "layouts/tprogres.h"
#include "layouts/viewplr.h"

namespace {

using namespace player;

// What the grid shows in a column, counted by its id, down every row.
std::vector<std::string> Column(int object, int id) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  std::vector<std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns)) {
    if (column->id != id) continue;
    for (int row = 0; row < VOCT_GridGetRowCount(window); ++row)
      cells.emplace_back(column->cell_callback(grid, column, row));
  }
  return cells;
}

// Four players have played this season: made field goals, and free throws of which three in
// four tried often enough.
constexpr struct {
  int player_id, field_goals, free_throws, free_throw_attempts;
} kSeason[] = {{350, 15, 50, 100}, {765, 14, 30, 60}, {100, 14, 10, 20}, {200, 12, 1, 4}};

void PlayTheSeason() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreenLeagueLeaders, [] {
    {
      const ScopedLock lock(FELOCK);
      se_playr_bind_level(kSeasonLevel);
      for (const auto& played : kSeason) {
        league::EditPlayer(played.player_id, [&](SEPLAYER& player) {
          player.GAMES = 10;
          player.stats.FGMADE = played.field_goals;
          player.stats.FGATTEMPTS = 2 * played.field_goals;
          player.stats.FTMADE = played.free_throws;
          player.stats.FTATTEMPTS = played.free_throw_attempts;
          player.stats.MINUTES = 300;
        });
      }
    }
    enter();
  });
}

enum { kPoints, kFieldGoals = 2, kFreeThrowPercentage = 7, kMinutesPerGame = 21 };
constexpr int kStatColumn = 4;

TEST(LeagueLeaders, RankTiesAndKeepOnlyThoseWhoTriedEnough) {
  Play({.screen = kScreenLeagueLeaders, .prepare = PlayTheSeason}, [] {
    using namespace layouts::lleaders;
    using testing::ElementsAre;
    EXPECT_EQ(TextOf(kCategory), "Points");
    EXPECT_EQ(TextOf(kLevel), "Season");
    EXPECT_EQ(TextOf(kYear), "1999/2000");
    // 2 x 15 + 50 free throws.
    EXPECT_THAT(Column(kGrid, kStatColumn + kPoints), ElementsAre("80", "58", "38", "25"));
    EXPECT_EQ(TextOf(kRank), "Ranked 1st");

    PickFromList(kCategory, kFieldGoals);
    EXPECT_THAT(Column(kGrid, kStatColumn + kFieldGoals),
                ElementsAre("15/30", "14/28", "14/28", "12/24"));
    EXPECT_EQ(TextOf(kRank), "Ranked 1st");
    Click(kGrid);
    for (int step = kFieldGoals; step < kFreeThrowPercentage; ++step) ClickNext(kCategory);
    EXPECT_EQ(TextOf(kCategory), "Free Throw Percentage");
    // Of 184 tries by four players half the average is 23: the third and fourth are left out.
    EXPECT_EQ(Column(kGrid, kStatColumn + kFreeThrowPercentage).size(), 2u);
    Shot("league_leaders_free_throws");

    for (int step = kFreeThrowPercentage; step >= kPoints; --step) ClickPrevious(kCategory);
    EXPECT_EQ(TextOf(kCategory), "Minutes per Game");
    EXPECT_THAT(Column(kGrid, kStatColumn + kMinutesPerGame),
                ElementsAre("30.0", "30.0", "30.0", "30.0"));
    EXPECT_EQ(TextOf(kRank), "Tied for 1st");

    Click(Toolbar(kToolbarMain));
    Click(kPopupYes);
    WaitForScreen(kScreenGameSetup);
  });
}

TEST(LeagueLeaders, SpeakGerman) {
  Play({.language = kGerman, .screen = kScreenLeagueLeaders, .prepare = PlayTheSeason}, [] {
    using namespace layouts::lleaders;
    EXPECT_EQ(TextOf(kCategory), "Punkte");
    PickFromList(kCategory, kFieldGoals);
    EXPECT_EQ(TextOf(kRank), "Platz 1.");
    Shot("league_leaders_german");
  });
}

}  // namespace

// The seasons of the league: 1999 as the teams played 1998, 2000 with records made to tie, and
// 2001 without a row.
constexpr int16_t kCopiedYear = 1998;
constexpr int kMadeSeasonWins[] = {60, 60, 52};  // of the first three teams by city; others 30

// The teams of a filter in the order of a column, at the season's level.
std::vector<SETEAM> Teams(const char* filter, int column) {
  std::vector<SETEAM> teams;
  se_teams_bind_level(kSeasonTotals);
  se_teams_filter("%s", filter);
  se_teams_sort(-1, column, 0);
  for (int place = 0; place < se_teams_count(); ++place) {
    SETEAM team;
    se_teams_goto_nth(place);
    se_teams_read(&team, 1);
    teams.push_back(team);
  }
  return teams;
}
std::vector<SETEAM> TeamsByCity() { return Teams("TEAMCODE = 0", kTeamsByCity); }
std::vector<SETEAM> TeamsInSeason(int column) { return Teams("INSEASON > 0", column); }

// The team's row of a year, at the season's or the playoffs' level.
SETMCAREER CareerOf(int16_t team, int16_t year, int level) {
  SETMCAREER row{};
  se_tmcareer_bind_level(level);
  se_tmcareer_filter("TEAMNUM = %d .AND. YEAR = %d", team, year);
  if (se_tmcareer_count() > 0) {
    se_tmcareer_goto(0);
    se_tmcareer_read_record(&row);
  }
  return row;
}

void AppendSeason(int16_t year, int16_t team, SETMCAREER season, const SETMCAREER& playoff) {
  feglobal.seasonyear = year;
  season.TEAMNUM = team;
  se_tmcareer_append(&season, &playoff);
}

SETMCAREER Record(int wins, int losses) {
  SETMCAREER row{};
  row.stats.GAMES = wins + losses;
  row.stats.HWINS = wins / 2;
  row.stats.AWINS = wins - wins / 2;
  row.stats.HLOSSES = losses / 2;
  row.stats.ALOSSES = losses - losses / 2;
  return row;
}

// Under FELOCK.
void PlayTwoSeasons() {
  const std::vector<SETEAM> teams = TeamsByCity();
  for (int place = 0; place < std::ssize(teams); ++place) {
    const int16_t team = teams[place].TEAMNUM;
    AppendSeason(1999, team, CareerOf(team, kCopiedYear, 0), CareerOf(team, kCopiedYear, 1));
    const int wins = place < std::ssize(kMadeSeasonWins) ? kMadeSeasonWins[place] : 30;
    AppendSeason(2000, team, Record(wins, 82 - wins), Record(0, 0));
  }
  AppendSeason(2000, engine.first_all_stars, Record(82, 0), Record(0, 0));
  feglobal.seasonyear = 2002;
  feglobal.seasonindex = 3;
}

// Readies the league under FELOCK as the screen is entered, in the game mode given.
template <int kScreen, void (*kReady)(), GAMEMODE kMode = kModeExhibition>
void Before() {
  static const ScreenEntry enter = SCREEN_SetEntry(kScreen, [] {
    {
      const ScopedLock lock(FELOCK);
      GAMESETUP.mode = kMode;
      feglobal.exhibitiononly = 0;
      MATCHSETUP.selteam = MATCHSETUP.selteam2 = -1;  // the screens open on their first team
      kReady();
    }
    enter();
  });
}

// What the grid shows in a row, column by column.
std::vector<std::string> Row(int object, int row) {
  const HWND window = WindowOf(object);
  const ScopedLock lock(FELOCK);
  KOVDGRIDDATA* grid = VOCT_GridGetRecord(window);
  std::vector<std::string> cells;
  for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns))
    cells.emplace_back(column->cell_callback(grid, column, row));
  return cells;
}

TEST(DecadeHistory, ListsEachSeasonWithTheTeamsPlaceAmongTheLeaguesOwn) {
  Play({.screen = kScreenTeamRecords, .prepare = Before<kScreenTeamRecords, PlayTwoSeasons>}, [] {
    using namespace layouts::decade;
    using testing::ElementsAre;
    std::vector<SETEAM> teams;
    SETMCAREER copied;
    {
      const ScopedLock lock(FELOCK);
      teams = TeamsByCity();
      copied = CareerOf(teams[0].TEAMNUM, kCopiedYear, 0);
    }
    EXPECT_EQ(TextOf(kTeam), teams[0].CITYNAME);
    ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 3);
    const std::vector<std::string> first = Row(kGrid, 0);
    EXPECT_EQ(first[0], "1999-2000");
    EXPECT_EQ(first[1], std::to_string(copied.stats.GAMES));
    EXPECT_EQ(first[2],
              std::to_string(copied.stats.Wins()) + "-" + std::to_string(copied.stats.Losses()));
    // Two teams share the first place above the all-stars' unbeaten season; a season without a
    // row has no place.
    EXPECT_THAT(Row(kGrid, 1), ElementsAre("2000-2001", "82", "60-22", "1", "Did not qualify"));
    EXPECT_THAT(Row(kGrid, 2), ElementsAre("2001-2002", "N/A", "N/A", "N/A", "N/A"));
    Shot("decade_history");

    ClickNext(kTeam);
    EXPECT_EQ(TextOf(kTeam), teams[1].CITYNAME);
    EXPECT_EQ(Row(kGrid, 1)[3], "1");
    ClickNext(kTeam);
    EXPECT_EQ(Row(kGrid, 1)[3], "3");
    ClickPrevious(kTeam);
    ClickPrevious(kTeam);
    ClickPrevious(kTeam);
    EXPECT_EQ(TextOf(kTeam), teams.back().CITYNAME);
    EXPECT_EQ(Row(kGrid, 1)[3], "4");
  });
}

TEST(DecadeHistory, SpeaksGerman) {
  Play({.language = kGerman,
        .screen = kScreenTeamRecords,
        .prepare = Before<kScreenTeamRecords, PlayTwoSeasons>},
       [] {
         using namespace layouts::decade;
         EXPECT_EQ(Row(kGrid, 2)[1], "k. A.");
         Shot("decade_history_german");
       });
}

// Ten games each; the first three score alike and the first allows the fewest, and the last has
// not played.
void TotalTheSeason() {
  std::vector<SETEAM> teams = TeamsInSeason(kTeamsByCodeAndCity);
  for (int place = 0; place < std::ssize(teams); ++place) {
    SETEAM& team = teams[place];
    team.stats = {};
    if (place + 1 < std::ssize(teams)) {
      team.stats.GAMES = 10;
      team.stats.HWINS = 5;
      team.stats.PTSFOR = place < 3 ? 990 : 900 - place;
      team.stats.PTSAGST = 500 + place;
    }
    se_teams_write_record(&team);
  }
}

TEST(TeamRank, RanksEachStatisticAmongTheSeasonsTeams) {
  Play({.screen = kScreenTeamRank, .prepare = Before<kScreenTeamRank, TotalTheSeason, kModeSeason>},
       [] {
         using namespace layouts::teamrank;
         using testing::ElementsAre;
         std::vector<SETEAM> teams;
         {
           const ScopedLock lock(FELOCK);
           teams = TeamsInSeason(kTeamsByCodeAndCity);
         }
         EXPECT_EQ(TextOf(kTeam), teams[0].CITYNAME);
         EXPECT_EQ(TextOf(kLevel), "Season");
         EXPECT_FALSE(CanClick(kLevel));
         EXPECT_FALSE(CanClick(kYear));
         EXPECT_THAT(Row(kGrid, 0), ElementsAre("Points For", "990", "1st"));
         // The team that has not played has allowed the fewest points.
         EXPECT_THAT(Row(kGrid, 1), ElementsAre("Points Against", "500", "2nd"));
         Shot("team_rank");
         for (const char* rank : {"1st", "1st", "4th"}) {
           ClickNext(kTeam);
           EXPECT_EQ(Row(kGrid, 0)[2], rank);
         }
         EXPECT_EQ(Row(kGrid, 1)[2], "5th");
         for (int step = 0; step < 4; ++step) ClickPrevious(kTeam);
         EXPECT_EQ(TextOf(kTeam), teams.back().CITYNAME);
         EXPECT_THAT(Row(kGrid, 0), ElementsAre("Points For", "N/A", "N/A"));
       });
}

// A franchise in its fourth season: the last three from the careers.
void FranchiseHistory() {
  PlayTwoSeasons();
  feglobal.leaguekind = kLeagueFranchise;
}

TEST(TeamRank, ShowsAPastSeasonOfAFranchiseAndItsPlayoffs) {
  Play({.language = kGerman,
        .screen = kScreenTeamRank,
        .prepare = Before<kScreenTeamRank, FranchiseHistory, kModeFranchise>},
       [] {
         using namespace layouts::teamrank;
         SETEAM team;
         SETMCAREER season, playoffs;
         {
           const ScopedLock lock(FELOCK);
           team = TeamsInSeason(kTeamsByCodeAndCity)[0];
           season = CareerOf(team.TEAMNUM, kCopiedYear, 0);
           playoffs = CareerOf(team.TEAMNUM, kCopiedYear, 1);
         }
         EXPECT_EQ(TextOf(kYear), "2002 / 2003");
         EXPECT_FALSE(CanClick(kLevel));
         ClickNext(kYear);
         EXPECT_EQ(TextOf(kYear), "1999 / 2000");
         EXPECT_TRUE(CanClick(kLevel));
         EXPECT_EQ(Row(kGrid, 0)[1], std::to_string(season.stats.PTSFOR));
         Shot("team_rank_german");
         ClickNext(kLevel);
         EXPECT_EQ(TextOf(kLevel), "Play-off");
         if (playoffs.PORESULT == 0) {
           EXPECT_EQ(Row(kGrid, 0)[2], "k. A.");
         } else {
           EXPECT_EQ(Row(kGrid, 0)[1], std::to_string(playoffs.stats.PTSFOR));
           EXPECT_NE(Row(kGrid, 0)[2], "k. A.");
         }
         ClickPrevious(kYear);
         EXPECT_EQ(TextOf(kYear), "2002 / 2003");
         EXPECT_EQ(TextOf(kLevel), "Saison");
       });
}

// The first team by city has its best scorer behind three of other teams, two of whom share
// second place; nobody else has played.
constexpr int kLeadersPoints[] = {100, 80, 80};
constexpr int kBestOfTheTeam = 70;

void ScoreTheSeason() {
  se_playr_bind_level(kSeasonLevel);
  const int16_t team = TeamsInSeason(kTeamsByCity)[0].TEAMNUM;
  std::vector<std::pair<int16_t, int16_t>> players;  // id and team
  league::ForEveryPlayer([&](league::Table&) {
    SEPLAYER player;
    se_playr_read_record(&player);
    if (player.INSEASON) players.emplace_back(player.PLAYERID, player.TEAM);
  });
  int others = 0, own = 0;
  for (const auto& [id, of] : players) {
    int points = 0;
    if (of == team)
      points = own++ == 0 ? kBestOfTheTeam : 10;
    else if (others < std::ssize(kLeadersPoints))
      points = kLeadersPoints[others++];
    league::EditPlayer(id, [&](SEPLAYER& player) {
      player.stats = {};
      player.GAMES = points ? 10 : 0;
      player.stats.FGMADE = static_cast<int16_t>(points / 2);
      player.stats.FGATTEMPTS = static_cast<int16_t>(points);
      player.stats.MINUTES = points ? 200 : 0;
    });
  }
}

TEST(TeamLeaders, ShowTheTeamsBestInEachStatisticWithHisPlaceInTheLeague) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenTeamLeaders,
          .prepare = Before<kScreenTeamLeaders, ScoreTheSeason, kModeSeason>},
         [language] {
           using namespace layouts::tleaders;
           using testing::ElementsAre;
           const bool english = language == kEnglish;
           EXPECT_FALSE(CanClick(kLevel));
           const std::vector<std::string> points = Row(kGrid, 0);
           EXPECT_EQ(points[0], english ? "Points" : "Punkte");
           EXPECT_EQ(points[3], std::to_string(kBestOfTheTeam));
           EXPECT_EQ(points[4], "4");
           EXPECT_THAT(Row(kGrid, 2), ElementsAre(english ? "Field Goals Made" : "Feldk\xF6rbe",
                                                  testing::_, testing::_, testing::_, "4"));
           Shot(english ? "team_leaders" : "team_leaders_german");
           if (!english) return;
           EXPECT_EQ(TextOf(kYear), "1999/2000");
           ClickNext(kTeam);
           EXPECT_NE(Row(kGrid, 0)[4], "4");
         });
  }
}

// The first home game of the first team by city was won in overtime.
void PlayAGame() {
  feglobal.gamesperteam = 82;
  se_sched_filter("%s", "");
  if (se_sched_count() == 0) se_sched_new_season();
  const SETEAM team = TeamsInSeason(kTeamsByCity)[0];
  se_sched_filter("HOME_TEAM = %d", team.TEAMNUM);
  se_sched_sort(kGamesByDate);
  SESCHED game;
  se_sched_goto_nth(0);
  se_sched_read_record(&game);
  MATCHSETUP.home_team = team;
  std::strcpy(MATCHSETUP.game_date, game.DATE);
  TEAMRECS[0].score = 101;
  TEAMRECS[1].score = 99;
  MATCHGLOBALS.overtimes = 1;
  GAME_SaveResults();
  MATCHSETUP.selteam = team.TEAMNUM;
}

TEST(MatchReview, ListsTheTeamsGamesAndTheSeasonSeries) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenMatchupReview,
          .prepare = Before<kScreenMatchupReview, PlayAGame, kModeSeason>},
         [language] {
           using namespace layouts::matchrev;
           const bool english = language == kEnglish;
           std::vector<SETEAM> teams;
           std::vector<SESCHED> games;
           {
             const ScopedLock lock(FELOCK);
             teams = TeamsInSeason(kTeamsByCity);
             se_sched_filter("HOME_TEAM = %d .OR. AWAY_TEAM = %d", teams[0].TEAMNUM,
                             teams[0].TEAMNUM);
             se_sched_sort(kGamesByDate);
             for (int row = 0; row < se_sched_count(); ++row) {
               SESCHED game;
               se_sched_goto_nth(row);
               se_sched_read_record(&game);
               games.push_back(game);
             }
           }
           EXPECT_EQ(TextOf(kTeam), teams[0].CITYNAME);
           EXPECT_EQ(TextOf(kOpponent), english ? "Entire League" : "Gesamte Liga");
           ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), std::ssize(games));
           const auto played =
               std::ranges::find_if(games, [](const SESCHED& game) { return game.PLAYED != 0; });
           ASSERT_NE(played, games.end());
           const std::vector<std::string> row =
               Row(kGrid, static_cast<int>(played - games.begin()));
           EXPECT_EQ(row[1], teams[0].CITYNAME);
           EXPECT_EQ(row[3], english ? "101-99 (OT)" : "101-99 (V)");
           EXPECT_EQ(row[4], english ? "W" : "S");
           const std::vector<std::string> later = Row(kGrid, std::ssize(games) - 1);
           EXPECT_EQ(later[3], english ? "N/A" : "k. A.");
           Shot(english ? "match_review" : "match_review_german");
           if (!english) return;

           // The series with the opponent of that game, stepping round from the entire league.
           ClickNext(kOpponent);
           EXPECT_EQ(TextOf(kOpponent), teams[1].CITYNAME);
           ClickPrevious(kOpponent);
           ClickPrevious(kOpponent);
           EXPECT_EQ(TextOf(kOpponent), teams.back().CITYNAME);
           ClickNext(kOpponent);
           EXPECT_EQ(TextOf(kOpponent), "Entire League");
           // The team's arrows pass over the opponent.
           ClickPrevious(kOpponent);
           ClickNext(kTeam);
           EXPECT_EQ(TextOf(kTeam), teams[1].CITYNAME);
           ClickPrevious(kTeam);
           ClickPrevious(kTeam);
           EXPECT_EQ(TextOf(kTeam), teams[teams.size() - 2].CITYNAME);
         });
  }
}

// The pixels of the graph in a line's colour.
int PixelsOf(const platform::Frame& frame, RECT graph, const char* colour) {
  const uint32_t argb = VOColour_Get(colour);
  const uint16_t pixel = static_cast<uint16_t>((argb >> 19 & 0x1F) << 11 |
                                               (argb >> 10 & 0x3F) << 5 | (argb >> 3 & 0x1F));
  int count = 0;
  for (int y = graph.top; y < graph.bottom; ++y)
    for (int x = graph.left; x < graph.right; ++x) count += frame.at(x, y) == pixel;
  return count;
}

TEST(TeamProgress, DrawsThePlacesOfTheSeasonsAndListsTheirRecords) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenTeamProgress,
          .prepare = Before<kScreenTeamProgress, FranchiseHistory, kModeFranchise>},
         [language] {
           using namespace layouts::tprogres;
           using testing::ElementsAre;
           SETEAM team;
           SETMCAREER first, second;
           {
             const ScopedLock lock(FELOCK);
             team = TeamsInSeason(kTeamsByCodeAndCity)[0];
             first = CareerOf(team.TEAMNUM, 1999, 0);
             second = CareerOf(team.TEAMNUM, 2000, 0);
           }
           const auto record = [](const SETMCAREER& season) {
             return std::to_string(season.stats.Wins()) + "-" +
                    std::to_string(season.stats.Losses());
           };
           EXPECT_EQ(TextOf(kTeam), team.CITYNAME);
           ASSERT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 4);
           EXPECT_EQ(Row(kGrid, 0)[0], "99/00");
           EXPECT_EQ(Row(kGrid, 0)[1], std::to_string(first.stats.GAMES));
           EXPECT_EQ(Row(kGrid, 0)[2], record(first));
           EXPECT_EQ(Row(kGrid, 1)[2], record(second));
           EXPECT_EQ(Row(kGrid, 3)[0], "02/03");
           WaitForFrames(2);
           const RECT graph = RectOf(kGraph);
           EXPECT_GT(PixelsOf(Shot(language == kEnglish ? "team_progress" : "team_progress_german"),
                              graph, "COLOUR_GRAPH_RED"),
                     0);
           if (language != kEnglish) return;
           // Without the points scored the other lines stay.
           Click(kPointsForBox);
           WaitForFrames(2);
           platform::Frame frame = Shot("team_progress_without_points");
           EXPECT_EQ(PixelsOf(frame, graph, "COLOUR_GRAPH_RED"), 0);
           EXPECT_GT(PixelsOf(frame, graph, "COLOUR_GRAPH_WHITE"), 0);
         });
  }
}

// The news of November 1999, and one of the day before the season.
void MakeNews() {
  feglobal.seasonyear = 1999;
  std::strcpy(feglobal.curdate, "19991120");
  const std::vector<SETEAM> teams = TeamsInSeason(kTeamsByCity);
  std::vector<SEPLAYER> players;
  se_playr_bind_level(kSeasonLevel);
  league::ForEveryPlayer([&](league::Table&) {
    SEPLAYER player;
    se_playr_read_record(&player);
    if (player.INSEASON && players.size() < 3) players.push_back(player);
  });
  se_dailynews_clear();
  const StreakNews streak = {teams[0].TEAMNUM, 1, 6};
  se_dailynews_add(kStreakNews, &streak, "19991112");
  TransactionNews trade{};
  trade.TEAMNUM1 = teams[1].TEAMNUM;
  trade.TEAMNUM2 = teams[2].TEAMNUM;
  trade.NUMPLYRS2 = 2;
  trade.players2[0] = players[0].PLAYERID;
  trade.players2[1] = players[1].PLAYERID;
  se_dailynews_add(kTransactionNews, &trade, "19991114");
  const AwardNews award = {players[2].PLAYERID, -1};
  se_dailynews_add(kMonthlyAwardNews, &award, "19991130");
  se_dailynews_add(kStreakNews, &streak, "19991031");
}

// The items of the grid, each joined from its lines: its date, and its text.
std::vector<std::pair<std::string, std::string>> Items(int object) {
  std::vector<std::pair<std::string, std::string>> items;
  bool open = false;
  for (int row = 0; row < VOCT_GridGetRowCount(WindowOf(object)); ++row) {
    const std::vector<std::string> line = Row(object, row);
    if (line[1].empty()) {
      EXPECT_TRUE(open) << row;
      open = false;
      continue;
    }
    if (open) {
      EXPECT_EQ(line[0], "") << row;
      EXPECT_EQ(line[1][0], ' ') << row;
      items.back().second += line[1];
    } else {
      items.emplace_back(line[0], line[1]);
    }
    open = true;
  }
  EXPECT_FALSE(open);
  return items;
}

TEST(AtAGlance, TellsTheMonthsNewsInSentences) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenAtAGlance,
          .prepare = Before<kScreenAtAGlance, MakeNews, kModeSeason>},
         [language] {
           using namespace layouts::aaglance;
           const bool english = language == kEnglish;
           std::vector<SETEAM> teams;
           std::vector<std::string> names;
           {
             const ScopedLock lock(FELOCK);
             teams = TeamsInSeason(kTeamsByCity);
             se_playr_bind_level(kSeasonLevel);
             league::ForEveryPlayer([&](league::Table&) {
               SEPLAYER player;
               se_playr_read_record(&player);
               if (player.INSEASON && names.size() < 3)
                 names.push_back(std::string(player.FNAME) + " " + player.NAME);
             });
           }
           EXPECT_EQ(TextOf(kMonth), english ? "November" : "November");
           const auto items = Items(kGrid);
           ASSERT_EQ(items.size(), 3u);
           EXPECT_EQ(items[0].first, english ? "11/12/1999" : "12.11.1999");
           EXPECT_NE(items[0].second.find(teams[0].TEAMNAME), std::string::npos);
           EXPECT_NE(items[0].second.find('6'), std::string::npos);
           // Side 1 gave nobody.
           const std::string given = names[0] + (english ? ", and " : ", und ") + names[1];
           EXPECT_EQ(items[1].second, english
                                          ? "The " + std::string(teams[2].TEAMNAME) + " sent " +
                                                given + " to the " + teams[1].TEAMNAME + "."
                                          : "Die " + std::string(teams[2].TEAMNAME) + " geben " +
                                                given + " an die " + teams[1].TEAMNAME + " ab.");
           EXPECT_NE(items[2].second.find(names[2]), std::string::npos);
           Shot(english ? "at_a_glance" : "at_a_glance_german");
           if (!english) return;

           ClickPrevious(kDay);
           EXPECT_EQ(TextOf(kDay), "30");
           ASSERT_EQ(Items(kGrid).size(), 1u);
           ClickPrevious(kMonth);
           EXPECT_EQ(TextOf(kMonth), "Off-season");
           EXPECT_FALSE(CanClick(kDay));
           EXPECT_EQ(Items(kGrid)[0].first, "Off-season");
           ClickNext(kMonth);
           EXPECT_EQ(TextOf(kDay), "All days");
           for (const int box :
                {kTransactionsBox, kInjuriesBox, kStreaksBox, kMonthlyAwardsBox, kWeeklyAwardsBox})
             Click(box);
           EXPECT_EQ(VOCT_GridGetRowCount(WindowOf(kGrid)), 0);
         });
  }
}

// The shipped league's stored games of a team, as it saw them.
struct Tally {
  int wins = 0, losses = 0, home_wins = 0, home_losses = 0, home_games = 0;
};

Tally TallyGames(int16_t team) {
  Tally tally;
  se_gmresult_filter("HOMETEAM=%d .OR. AWAYTEAM=%d", team, team);
  league::GameResults().ForEachRow([&] {
    SEGMRESULT game;
    se_gmresult_read_record(&game);
    const bool home = game.HOMETEAM == team;
    const bool won = home ? game.HOMESCORE > game.AWAYSCORE : game.HOMESCORE <= game.AWAYSCORE;
    ++(won ? tally.wins : tally.losses);
    if (home) ++(won ? tally.home_wins : tally.home_losses);
    tally.home_games += home;
  });
  return tally;
}

std::string RecordText(int wins, int losses) {
  return std::to_string(wins) + "-" + std::to_string(losses);
}

void AsShipped() {}

TEST(TeamNotes, SumUpTheStoredGamesOfATeamAndListThem) {
  Play({.screen = kScreenTeamAnalysis,
        .prepare = Before<kScreenTeamAnalysis, AsShipped, kModeSeason>},
       [] {
         using namespace layouts::teamnote;
         SETEAM team;
         Tally tally;
         int first_year;
         {
           const ScopedLock lock(FELOCK);
           team = TeamsByCity()[0];
           tally = TallyGames(team.TEAMNUM);
           first_year = engine.first_result_year;
         }
         EXPECT_EQ(TextOf(kTeam), team.CITYNAME);
         EXPECT_EQ(TextOf(layouts::teamnote::kSeason), "All seasons");
         EXPECT_EQ(Row(kSummaryGrid, 1)[0], "Overall: " + RecordText(tally.wins, tally.losses));
         EXPECT_EQ(Row(kSummaryGrid, 2)[0],
                   "At home: " + RecordText(tally.home_wins, tally.home_losses));
         EXPECT_EQ(Row(kSummaryGrid, 0)[0], "Record");
         Shot("team_notes");

         // Home games only: the away lines have nothing to say.
         ClickNext(kHomeAway);
         EXPECT_EQ(TextOf(kHomeAway), "Home");
         EXPECT_EQ(Row(kSummaryGrid, 3)[0], "Away: -");
         const std::string home = "Overall: " + RecordText(tally.home_wins, tally.home_losses);
         WaitUntil("the home games", [&] { return Row(kSummaryGrid, 1)[0] == home; });
         EXPECT_EQ(Row(kSummaryGrid, 16)[0], "Biggest away win: -");

         ClickNext(layouts::teamnote::kSeason);
         char season[16];
         std::snprintf(season, sizeof season, "%d/%02d", first_year, (first_year + 1) % 100);
         EXPECT_EQ(TextOf(layouts::teamnote::kSeason), season);
         ClickPrevious(layouts::teamnote::kSeason);
         ClickPrevious(kView);
         EXPECT_EQ(TextOf(kView), "Game list");
         ClickPrevious(layouts::teamnote::kSeason);
         WaitUntil("the list of the last season", [] {
           return VOCT_GridGetRowCount(WindowOf(kGames)) > 0 &&
                  VOCT_GridGetRowCount(WindowOf(kGames)) < 82;
         });
         // Points for, from the most.
         OnWindowThread([] {
           const ScopedLock lock(FELOCK);
           KOVDGRIDDATA* grid = VOCT_GridGetRecord(WindowOf(kGames));
           for (VODGRIDCOLUMN* column : Items4<VODGRIDCOLUMN>(grid->columns))
             if (column->id == 11) grid->click_callback(grid, column, -1, WM_LBUTTONDOWN);
         });
         const int rows = VOCT_GridGetRowCount(WindowOf(kGames));
         const auto points = [](int row) { return std::stoi(Row(kGames, row)[8]); };
         EXPECT_GE(points(0), points(rows - 1));
         EXPECT_EQ(Row(kGames, 0)[7], "Home");
         Shot("team_notes_games");
       });
}

TEST(TeamNotes, SpeakGerman) {
  Play({.language = kGerman,
        .screen = kScreenTeamAnalysis,
        .prepare = Before<kScreenTeamAnalysis, AsShipped, kModeSeason>},
       [] {
         using namespace layouts::teamnote;
         EXPECT_EQ(TextOf(layouts::teamnote::kSeason), "Alle Saisons");
         EXPECT_EQ(Row(kSummaryGrid, 0)[0], "Bilanz");
         Shot("team_notes_german");
       });
}

namespace {

// The players that the comparison opens on, chosen as the screen is entered.
int16_t g_left, g_right;

// A player's career row of a year at the season level, if he has one.
std::optional<SECAREER> CareerRowOf(int16_t player, int year) {
  se_career_bind_fields(kSeasonTotals);
  for (int found = se_career_seek(player, 1); found == 0; found = se_career_seek(player, 0)) {
    SECAREER row;
    se_career_read_record(&row);
    if (row.YEAR == year) return row;
  }
  return std::nullopt;
}

std::vector<int16_t> PlayersOf(int16_t team) {
  SEPLAYER roster[20];
  const int count = std::min(se_playr_read_team(team, roster, 20), 20);
  std::vector<int16_t> ids;
  for (int index = 0; index < count; ++index) ids.push_back(roster[index].PLAYERID);
  return ids;
}

// On the left a player with a season of 1998, on the right one with no season before.
void AVeteranAndARookie() {
  g_left = g_right = -1;
  for (const int16_t id : PlayersOf(engine.default_home)) {
    if (g_left < 0 && CareerRowOf(id, 1998)) g_left = id;
    if (g_right < 0 && !CareerRowOf(id, 1998)) g_right = id;
  }
  MATCHSETUP.selplayer = g_left;
  MATCHSETUP.selplayer2 = g_right;
}

int16_t RetiredTeam() {
  const std::vector<SETEAM> retired = Teams("TEAMCODE = 5", kTeamsByCity);
  return retired.empty() ? -1 : retired[0].TEAMNUM;
}

// In the league's first season the left player has played seven games and the right one has
// retired.
void ASeasonWithARetiredPlayer() {
  feglobal.seasonyear = 1999;
  const std::vector<int16_t> players = PlayersOf(engine.default_home);
  g_left = players.at(0);
  g_right = players.at(1);
  se_playr_bind_level(kSeasonLevel);
  league::EditPlayer(g_left, [](SEPLAYER& player) { player.GAMES = 7; });
  const int16_t retired = RetiredTeam();
  league::EditPlayer(g_right, [retired](SEPLAYER& player) { player.TEAM = retired; });
  MATCHSETUP.selplayer = g_left;
  MATCHSETUP.selplayer2 = g_right;
}

enum CompareColumn { kLeftFigures, kTitles, kRightFigures };

TEST(ComparePlayers, OutsideALeagueShowTheLastSeasonOfTheHistoryOrNA) {
  for (const Language language : {kEnglish, kGerman}) {
    Play({.language = language,
          .screen = kScreenComparePlayers,
          .prepare = Before<kScreenComparePlayers, AVeteranAndARookie>},
         [language] {
           using namespace layouts::compare;
           const bool english = language == kEnglish;
           ASSERT_GE(g_left, 0);
           ASSERT_GE(g_right, 0);
           SECAREER season;
           {
             const ScopedLock lock(FELOCK);
             season = CareerRowOf(g_left, 1998).value();
           }
           EXPECT_EQ(TextOf(kCategory), english ? "Ratings" : "Wertungen");
           PickFromList(kCategory, 0);  // the season
           EXPECT_EQ(TextOf(kLeftYear), "1998/1999");
           const std::vector<std::string> left = Column(kGrid, kLeftFigures);
           ASSERT_EQ(left.size(), 15u);
           EXPECT_EQ(left[0], std::to_string(season.GAMES));
           EXPECT_EQ(left[1], std::to_string(season.START));
           EXPECT_EQ(left[3], std::to_string(season.MINUTES));
           EXPECT_THAT(Column(kGrid, kRightFigures),
                       testing::Each(testing::Eq(english ? "N/A" : "k. A.")));
           EXPECT_THAT(Column(kGrid, kTitles), testing::Each(testing::Ne("")));
           Shot(english ? "compare_players" : "compare_players_german");

           ClickNext(kColumns);
           EXPECT_EQ(Column(kGrid, kLeftFigures).size(), 11u);
           // The ratings have no years, and a player without a season has ratings.
           ClickPrevious(kCategory);
           EXPECT_EQ(TextOf(kLeftYear), english ? "Career" : "Karriere");
           EXPECT_EQ(TextOf(kColumns), english ? "Totals" : "Summen");
           EXPECT_FALSE(CanClick(kLeftYear));
           EXPECT_FALSE(CanClick(kRightYear));
           EXPECT_FALSE(CanClick(kColumns));
           const std::vector<std::string> ratings = Column(kGrid, kRightFigures);
           ASSERT_EQ(ratings.size(), 20u);
           EXPECT_THAT(ratings, testing::Each(testing::Ne(english ? "N/A" : "k. A.")));
           Shot(english ? "compare_players_ratings" : "compare_players_ratings_german");
           if (!english) return;

           // The card shows the left player, and comes back here.
           Click(kCardButton);
           WaitForScreen(kScreenViewPlayer);
           EXPECT_EQ(MATCHSETUP.selplayer, g_left);
           Click(layouts::viewplr::kCompareButton);
           WaitForScreen(kScreenComparePlayers);
           Click(Toolbar(kToolbarBack));
           WaitForScreen(kScreenGameSetup);
         });
  }
}

TEST(ComparePlayers, InTheLeaguesYearReadThePlayersOwnFiguresAndARetiredOneHasNone) {
  Play({.screen = kScreenComparePlayers,
        .prepare = Before<kScreenComparePlayers, ASeasonWithARetiredPlayer, kModeSeason>},
       [] {
         using namespace layouts::compare;
         EXPECT_EQ(TextOf(kCategory), "Season");
         EXPECT_EQ(TextOf(kLeftYear), "1999/2000");
         EXPECT_EQ(Column(kGrid, kLeftFigures).at(0), "7");
         EXPECT_THAT(Column(kGrid, kRightFigures), testing::Each(testing::Eq("N/A")));
         Shot("compare_players_season");
         // A season before the league's is a career row, or none.
         ClickPrevious(kLeftYear);
         EXPECT_EQ(TextOf(kLeftYear), "1998/1999");
         std::optional<SECAREER> before;
         {
           const ScopedLock lock(FELOCK);
           before = CareerRowOf(g_left, 1998);
         }
         EXPECT_EQ(Column(kGrid, kLeftFigures).at(0),
                   before ? std::to_string(before->GAMES) : "N/A");
         // Stepping the right team takes its first player by name.
         ClickNext(kRightTeam);
         EXPECT_NE(TextOf(kRightPlayer), "");
         EXPECT_TRUE(CanClick(kRightPlayer));
       });
}

// Over a match of a team against itself, whose two players are of the home team.
void AMatchOfOneTeam() {
  SETEAM home{};
  league::ReadTeam(engine.default_home, &home);
  MATCHSETUP.home_team = MATCHSETUP.away_team = home;
  g_bInMatch = true;
  const std::vector<int16_t> players = PlayersOf(home.TEAMNUM);
  MATCHSETUP.selplayer = players.at(0);
  MATCHSETUP.selplayer2 = players.at(1);
}

TEST(ComparePlayers, OverAMatchOfOneTeamOfferNoOtherTeam) {
  Play({.screen = kScreenComparePlayers, .prepare = Before<kScreenComparePlayers, AMatchOfOneTeam>},
       [] {
         using namespace layouts::compare;
         EXPECT_EQ(TextOf(kLeftTeam), MATCHSETUP.home_team.CITYNAME);
         EXPECT_FALSE(CanClick(kLeftTeam));
         EXPECT_FALSE(CanClick(kRightTeam));
         EXPECT_TRUE(CanClick(kRightPlayer));
         OnGameThread([] { g_bInMatch = false; });
       });
}

}  // namespace
