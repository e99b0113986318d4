#include <cstring>

#include "game/league/dates.h"
#include "game/league/small_league.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/game_results.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/news.h"
#include "game/league/tables/player_stats.h"
#include "game/league/tables/players.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/league/tables/users.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "platform/file.h"

namespace {

using league::kKeep;
using league::Pair;
using testing::ElementsAre;
using testing::IsEmpty;
namespace schema = league::schema;

class LeagueTables : public SmallLeagueTest {
 protected:
  static std::vector<int> PlayerIds() { return Values(engine.players, "PLAYERID"); }

  static SETEAM Team(int number) {
    SETEAM team;
    EXPECT_EQ(se_teams_seek(number), 0);
    se_teams_relate_location();
    se_teams_read(&team, 1);
    return team;
  }

  static void Replace(const league::TableSchema& table, std::vector<std::string> lines) {
    se_exit();
    WriteTable(table, std::move(lines));
    se_init();
  }
};

TEST_F(LeagueTables, StartFindsTheSpecialTeamsBehindTheFilter) {
  EXPECT_THAT(Values(engine.teams, "TEAMNUM"), ElementsAre(0, 2, 1));
  EXPECT_EQ(engine.free_agents, 40);
  EXPECT_EQ(engine.first_all_stars, 41);
  EXPECT_EQ(engine.second_all_stars, 30) << "there is none";
  EXPECT_EQ(engine.legends_pool, 43);
  EXPECT_EQ(engine.default_home, 1);
  EXPECT_EQ(engine.default_away, 0);
}

TEST_F(LeagueTables, AMissingOrClosedTableIsFatal) {
  se_close(kUsersTable);
  SEUSER user;
  se_users_read(&user, 1);
  ASSERT_TRUE(DeleteFileA("demo\\dbdata\\USERS.DBF"));
  se_open(kUsersTable);
  EXPECT_THAT(errors.Take(), ElementsAre("Database Not Open!\n", "Stat Engine Error: 70\n"));
  EXPECT_EQ(engine.users.d4, nullptr);
}

TEST_F(LeagueTables, EverySortColumnBuildsAndNoOtherDoes) {
  se_open(kGameResultTable);
  se_open(kScheduleTable);
  const struct {
    league::Table& table;
    int levels, last;
    std::vector<int> gaps;
  } tables[] = {
      {engine.players, 4, 92, {60}}, {engine.teams, 2, 63, {19}},    {engine.career, 2, 33, {4}},
      {engine.tmcareer, 2, 48, {5}}, {engine.users, 1, 38, {2, 37}}, {engine.playerstats, 1, 66},
      {engine.gmresult, 1, 15},      {engine.schedule, 1, 5},
  };
  for (const auto& [table, levels, last, gaps] : tables) {
    for (int level = 0; level < levels; ++level) {
      for (int column = -2; column <= last + 1; ++column) {
        if (column == kKeep) continue;
        const bool valid = column >= 0 && column <= last && !std::ranges::count(gaps, column);
        ASSERT_EQ(table.Sort(level, column, 0) >= 0, valid) << d4alias(table.d4) << " " << column;
      }
    }
  }
  se_playr_sort(4, kPlayersByFirstStat, 0);
  EXPECT_THAT(errors.Take(), ElementsAre("Invalid Stat Level Selected\n"));
}

TEST_F(LeagueTables, SortsFollowTheLevelAndKeepTheFilter) {
  constexpr int kFieldGoals = 64, kPointsPerGame = 74, kAwayWins = 55;
  se_playr_sort(kSeasonLevel, kPointsPerGame, 1);
  EXPECT_THAT(PlayerIds(), ElementsAre(10, 30, 20, 40));
  se_playr_sort(kPlayoffLevel, kFieldGoals, 0);
  EXPECT_THAT(PlayerIds(), ElementsAre(40, 30, 20, 10));
  se_playr_filter("TEAM = %d", 1);
  se_playr_sort(kKeep, kKeep, 1);
  EXPECT_THAT(PlayerIds(), ElementsAre(10, 20, 30));
  EXPECT_EQ(se_playr_count(1), 3);
  EXPECT_EQ(se_playr_count(0), 4);

  EXPECT_LT(se_playr_filter("TEAM = 0%300s", ".OR. TEAM = 1"), 0);
  EXPECT_THAT(PlayerIds(), ElementsAre(10, 20, 30));
  se_playr_goto_nth(2);
  EXPECT_EQ(se_playr_position(), 2);
  SEPLAYER player;
  se_playr_read(&player, 1);
  EXPECT_STREQ(player.NAME, "Corvin");
  EXPECT_EQ(player.points, 6);
  EXPECT_EQ(player.ISPLAYABLE, 1);

  se_teams_sort(kPlayoffTotals, kAwayWins, 0);
  EXPECT_THAT(Values(engine.teams, "TEAMNUM"), ElementsAre(0, 1, 2));
}

TEST_F(LeagueTables, SeeksSeePastTheFilterAndStayPutWhenTheyMiss) {
  se_playr_filter("TEAM = 99");
  EXPECT_EQ(se_playr_count(1), 0);
  EXPECT_EQ(se_playr_seek(40), 0);
  EXPECT_EQ(se_playr_seek(15), kDbAfter);
  EXPECT_EQ(se_playr_seek_scan(10), kDbEof);
  EXPECT_NE(se_playr_seek_speech("abara"), 0);
  EXPECT_NE(se_playr_seek_speech("bell"), 0);

  SEPLAYER roster[2];
  EXPECT_EQ(se_playr_read_team(1, roster, 2), 3);
  EXPECT_EQ(roster[0].PLAYERID, 10);
  EXPECT_EQ(roster[1].PLAYERID, 30);
  EXPECT_EQ(se_playr_read_team(2, nullptr, 0), 0);
  EXPECT_EQ(engine.players.Int("PLAYERID"), 40);
  EXPECT_EQ(se_playr_seek_speech("corvin"), 0);
  EXPECT_EQ(engine.players.Int("PLAYERID"), 30);
  EXPECT_THAT(PlayerIds(), IsEmpty());

  engine.players.SetOrder({.column = 3});  // by team
  std::vector<int> found;
  for (int first = 1; se_playr_seek_value(1, first) == 0; first = 0)
    found.push_back(engine.players.Int("PLAYERID"));
  EXPECT_THAT(found, ElementsAre(30, 10, 20));
}

TEST_F(LeagueTables, RelationsOutliveTheReopeningOfASlave) {
  se_close(kTeamsTable);
  se_open(kTeamsTable);
  se_playr_seek(10);
  se_playr_relate_team();
  se_playr_relate_injury();
  EXPECT_EQ(engine.teams.Int("TEAMNUM"), 1);
  EXPECT_EQ(engine.injury.Int("INJTYPE"), 2);
  EXPECT_THAT(Values(engine.teams, "TEAMNUM"), ElementsAre(0, 2, 1));

  SETEAM teams[3];
  se_teams_goto_nth(0);
  se_teams_read(teams, 3);
  EXPECT_STREQ(teams[1].location.CITY, "Lago Largo");
  EXPECT_STREQ(teams[2].location.model, "STAC");
  se_location_seek(-1);
  se_location_read(&teams[0].location, 1);
  EXPECT_STREQ(teams[0].location.model, "HSTAD");
}

TEST_F(LeagueTables, ATeamComesBackAsItWasWrittenButForSeedAndPlays) {
  SETEAM team = Team(0);
  EXPECT_EQ(team.RIM, 0xFF120034);
  EXPECT_EQ(team.MAINPLAY[1], 3);
  EXPECT_EQ(team.DEFPLAY[0], 2);
  team.RAWOVERALL = 65535;
  team.WINSTREAK = -32768;
  team.TOP = 0xFFABCDEF;
  team.ISHUMAN = 1;
  team.stats.ALOSSES = INT32_MIN + 1;
  SETEAM changed = team;
  changed.SEED = changed.SUBPLAY[0] = changed.MAINPLAY[1] = 7;
  se_teams_write_record(&changed);
  se_close(kMainTables);
  se_open(kMainTables);
  const SETEAM stored = Team(0);
  EXPECT_EQ(std::memcmp(&stored, &team, sizeof team), 0);

  team.TEAMNUM = kNewTeam;
  EXPECT_EQ(se_teams_write_record(&team), 100);
  EXPECT_EQ(se_teams_write_record(&team), 101);
  team.TEAMNUM = 77;
  EXPECT_EQ(se_teams_write_record(&team), 77);
  EXPECT_EQ(engine.teams.Int("TEAMNUM"), 0);
  EXPECT_THAT(Values(engine.teams, "TEAMNUM"), ElementsAre(0, 2, 1, 100, 101));
  team = Team(101);
  EXPECT_THAT(team.MAINPLAY, ElementsAre(1, 6, 0, 3, 13, 8));
  EXPECT_EQ(team.ISHUMAN, 0);
  EXPECT_EQ(team.AWAYSHOE, 3);
}

TEST_F(LeagueTables, OtherLanguagesReadTheirOwnTextsCutToFit) {
  se_exit();
  feglobal.language = kFrench;
  se_init();
  EXPECT_STREQ(Team(40).TEAMNAME, "GLOBALTXT_FREE");
  EXPECT_STREQ(Team(42).SHPNAME, "70tmlogo.fsh");
  EXPECT_STREQ(Team(0).TEAMNAME, "Otters");
  EXPECT_THAT(Values(engine.schools, "SCHOOLID"), ElementsAre(1, 2));
  SEINJURY injury;
  se_injury_seek(1);
  se_injury_read(&injury, 1);
  EXPECT_STREQ(injury.description, "Entorse");
  EXPECT_EQ(injury.penalties.JUMP, -4);
  EXPECT_EQ(injury.penalties.RANGE2, 0);
}

TEST_F(LeagueTables, StreaksAndTheLastTen) {
  const int16_t cases[][3] = {{0, 1, 1}, {3, 1, 4}, {3, -1, -1}, {-2, -1, -3}};
  for (const auto& [streak, result, next] : cases) EXPECT_EQ(se_teams_streak(streak, result), next);

  SETEAM young = Team(0), old = Team(1);  // of 4 games and of 30
  young.LASTTEN = old.LASTTEN = 0x3FF;
  se_teams_push_result(&old, false);
  EXPECT_EQ(old.LASTTEN, 0x3FE);
  EXPECT_EQ(se_teams_last_ten(&old, true), 9);
  EXPECT_EQ(se_teams_last_ten(&old, false), 1);
  EXPECT_EQ(se_teams_last_ten(&young, true), 4);
}

TEST_F(LeagueTables, RatingsComeFromRostersAndRanksFromRatings) {
  std::vector<std::string> lines = {"TEAM,ROSTERPOS,POSITION,POSITION2,JUMP"};
  for (int place = 0; place < 12; ++place) {
    const std::string player = std::to_string(place) + "," + std::to_string(place % 5) + ",3,20";
    lines.push_back("1," + player);
    if (place < 8) lines.push_back("2," + player);
  }
  Replace(schema::kPlayers, lines);
  se_teams_recalc();
  // Every share is 4 x 160 - 441 = 199: (24875 + 99500 + 49750) / 14 for the full roster. The
  // short one has (24041 + 99500 + 49750) / 14, less 68 + 11 + 11 thousandths.
  EXPECT_THAT(Values(engine.teams, "RAWREBPOS"), ElementsAre(0, 11263, 12437));
  EXPECT_THAT(Values(engine.teams, "REBPOS"), ElementsAre(3, 2, 1));

  GAMESETUP.mode = kModeSeason;
  for (auto& division : feglobal.divisions) std::ranges::fill(division, DivisionSlot{-1});
  feglobal.divisions[2][0] = {2, true};
  se_teams_apply_divisions();
  se_teams_recalc();
  EXPECT_THAT(Values(engine.teams, "INSEASON"), ElementsAre(0, 3, 0));
  EXPECT_THAT(Values(engine.teams, "RAWREBPOS"), ElementsAre(0, 11263, 0));
  EXPECT_THAT(Values(engine.teams, "REBPOS"), ElementsAre(0, 1, 0));
  EXPECT_EQ(Team(2).ISHUMAN, 1);
}

TEST_F(LeagueTables, CareersKeepBothLevelsOfASeason) {
  for (int16_t year : {1997, 1998}) {
    for (int16_t player : {20, 10}) {
      const SECAREER season = {.GAMES = 82}, playoff = {.YEAR = year, .GAMES = 5};
      EXPECT_EQ(se_career_append(&season, &playoff, player), 0);
    }
  }
  std::vector<int> years;
  for (int first = 1; se_career_seek(10, first) == 0; first = 0)
    years.push_back(engine.career.Int("YEAR"));
  EXPECT_THAT(years, ElementsAre(1997, 1998));
  SECAREER row;
  se_career_read(&row, 1);
  EXPECT_EQ(row.GAMES, 82);
  se_career_bind_fields(kPlayoffTotals);
  se_career_read(&row, 1);
  EXPECT_EQ(row.GAMES, 5);
  se_career_filter_year(1998);
  EXPECT_THAT(Values(engine.career, "PLAYERID"), ElementsAre(20, 10));

  feglobal.seasonyear = 2001;
  const SETMCAREER season = {.TEAMNUM = 2, .stats = {.GOALS = 9}}, playoff = {.PORESULT = 29};
  se_tmcareer_append(&season, &playoff);
  ASSERT_EQ(se_tmcareer_seek(2), 0);
  SETMCAREER team;
  se_tmcareer_read(&team, 1);
  EXPECT_THAT((std::array<int, 3>{team.YEAR, team.PORESULT, team.stats.GOALS}),
              ElementsAre(2001, 29, 9));
}

TEST_F(LeagueTables, UsersAreAddedSortedAndDeleted) {
  SEUSER user = {.USERID = kNoUser, .stats = {.GAMES = 10, .HWINS = 3}};
  EXPECT_EQ(se_users_write_record(&user), 1);
  EXPECT_EQ(se_users_write_record(&user), 2);
  EXPECT_EQ(se_users_write_record(&user), 3);
  user = {.USERID = 1, .stats = {.GAMES = 4, .AWINS = 4}};
  se_users_write_record(&user);
  se_users_sort(36, 0);  // by winning percentage
  EXPECT_THAT(Values(engine.users, "USERID"), ElementsAre(2, 3, 1));
  EXPECT_EQ(se_users_delete(2), 1);
  EXPECT_EQ(se_users_delete(2), 0);
  EXPECT_THAT(Values(engine.users, "USERID"), ElementsAre(3, 1));
  EXPECT_EQ(se_users_next_id(), 4);
}

TEST_F(LeagueTables, TheWorkTableListsPlayersWithACustomStatistic) {
  for (int index = 0; index < engine.custom_stat_count; ++index)
    EXPECT_EQ(se_playerstats_set_custom(se_playerstats_custom_expression(index)), 1) << index;
  EXPECT_EQ(se_playerstats_set_custom("NOSUCH + 1"), 0);
  EXPECT_EQ(se_playerstats_set_custom("GAMES +"), 0);
  ASSERT_EQ(se_playerstats_set_custom("FGMADE/8"), 1);

  SEPLAYER players[3];  // a veteran, a rookie, and one of an unknown school
  se_playr_sort(kSeasonLevel, kPlayersUnsorted, 0);
  se_playr_goto_nth(0);
  se_playr_read(players, 3);
  const SETEAM team = Team(1);
  const SECAREER career = {.TEAMNUM = 2, .TEAM = "Lago Largo", .FGMADE = 3};
  se_playerstats_append(&players[0], nullptr, &team, 0, true);
  for (const SEPLAYER& player : players) se_playerstats_append(&player, &career, &team, 0, false);

  SEPLAYSTAT rows[4];
  se_playerstats_goto(0);
  se_playerstats_read(rows, 4);
  EXPECT_EQ(rows[0].CUSTOM, 6.25);
  EXPECT_STREQ(rows[0].SCHOOL, "Ashby");
  EXPECT_EQ(rows[1].CUSTOM, 0.375);
  EXPECT_STREQ(rows[1].TEAMABBREV, "Lago");
  EXPECT_EQ(rows[2].stats.FGMADE, 0);
  EXPECT_STREQ(rows[3].SCHOOL, "");
  se_playerstats_clear();
  EXPECT_EQ(se_playerstats_count(), 0);
}

TEST_F(LeagueTables, ResultsAreSeenFromOneSide) {
  Replace(schema::kGmResult,
          {"DATE,YEARIDX,HOMESCORE,AWAYSCORE,ISHOME", "19961103,0,100,98,F", "19990214,2,90,80,T"});
  SEGMRESULT game;
  se_gmresult_read(&game, 1);
  EXPECT_EQ(engine.first_result_year, 1996);
  EXPECT_EQ(engine.result_seasons, 3);
  EXPECT_EQ(se_gmresult_text(12, &game, nullptr, 0), -2);
  EXPECT_STREQ(reinterpret_cast<char*>(se_gmresult_text(4, &game, nullptr, 0)), "GLOBALTXT_SUNDAY");

  game.AWAYSCORE = 105;
  se_gmresult_append(&game);
  se_gmresult_sort(13, 1);
  EXPECT_THAT(Values(engine.gmresult, "AWAYSCORE"), ElementsAre(80, 105, 98));
}

TEST_F(LeagueTables, NewsComesInDateOrderAndKeepsTheReadersPlace) {
  const TransactionNews trade = {1, 2, 1, 3, {10}, {20, 30, 40}, 9'000'000};
  const StreakNews streak = {2, 1, 8};
  se_dailynews_add(kStreakNews, &streak, "19991203");
  se_dailynews_add(kTransactionNews, &trade, "19991201");
  d4top(engine.dailynews.d4);
  se_dailynews_add(2, nullptr, "19991203");

  SENEWS news[3];
  se_dailynews_read(news, 3);
  EXPECT_THAT(news[0].transaction.players2, ElementsAre(20, 30, 40));
  EXPECT_EQ(news[0].transaction.SALARY1, 9'000'000);
  EXPECT_EQ(news[0].injury.PLAYERID1, 0);
  EXPECT_EQ(news[1].streak.NUMGAMES, 8);
  EXPECT_EQ(news[2].TYPE, 2);
  se_dailynews_sort("TYPE > %d", 0);
  EXPECT_EQ(se_dailynews_count(), 2);
}

TEST_F(LeagueTables, InjuriesAreDrawnByTheirLikelihoodAndAlwaysEnd) {
  SEPLAYER player = {.PLAYERID = 10};
  int sprains = 0, light = 0;
  for (int draw = 0; draw < 400; ++draw) {
    sprains += se_injury_assign(&player, 1, 0, "19991230") == 1;
    light += se_injury_roll_class() == 1;
    EXPECT_THAT(std::string(player.RECOVRDATE), testing::AnyOf("20000101", "20000102", "20000103"));
  }
  EXPECT_NEAR(sprains, 300, 30);
  EXPECT_NEAR(light, 240, 30);
  for (int draw = 0; draw < 20; ++draw) EXPECT_EQ(se_injury_assign(&player, 1, 1, "19991230"), 1);

  EXPECT_EQ(se_injury_assign(&player, 2, 0, "20000201"), 3) << "of a fixed length";
  EXPECT_STREQ(player.RECOVRDATE, "20000302");
  EXPECT_EQ(se_injury_assign(&player, 1, 9, "20000201"), 0) << "of a type that the class lacks";
  EXPECT_EQ(player.ISPLAYABLE, 1);
  EXPECT_EQ(se_dailynews_count(), 421);
  se_injury_assign(&player, 4, 0, "20000201");
  EXPECT_THAT(errors.Take(), ElementsAre("Injury Class Not Located!"));
}

TEST_F(LeagueTables, TheScheduleIsInDateOrderAndADamagedOneIsNotReplaced) {
  Replace(schema::kSchedule, {"HOME_TEAM,AWAY_TEAM,DATE,TIME_H", "0,1,19991105,19",
                              "1,2,19991102,20", "2,0,19991102,9"});
  EXPECT_THAT(Values(league::Schedule(), "HOME_TEAM"), ElementsAre(2, 1, 0));
  EXPECT_EQ(se_sched_seek_team_date(2, "19991102", false), 0);
  EXPECT_EQ(se_sched_position(), 1);
  EXPECT_EQ(se_sched_seek_ymd(1999, 11, 3), kDbAfter);
  EXPECT_EQ(se_sched_nth_weekday(1999, 11, kThursday, 1), 4);
  EXPECT_EQ(se_sched_nth_weekday(2000, 2, kSunday, 2), 13);

  se_sched_close();
  ASSERT_TRUE(DeleteFileA("demo\\dbdata\\SCHEDULE.DBF"));
  EXPECT_EQ(se_sched_count(), 0);
  se_sched_close();
  ASSERT_TRUE(DeleteFileA("demo\\dbdata\\SCHEDULE.DBF"));
  WriteScratchFile("demo/dbdata/schedule.dbf", std::string(100, 'x'));
  se_sched_open();
  EXPECT_THAT(errors.Take(), ElementsAre(testing::StartsWith("Stat Engine Error")));
  EXPECT_EQ(ReadScratchText("demo/dbdata/schedule.dbf"), std::string(100, 'x'));
  error4set(league::Environment(), 0);
}

// With no text table loaded, a key stands for its text.
TEST_F(LeagueTables, StatisticsHaveATextAndAValue) {
  const TeamTotals totals = {.GOALS3 = 1,
                             .SHOTS3 = 4,
                             .FTMADE = -1,
                             .REBOUNDS = 5,
                             .FOULS = 25,
                             .DEFREBS = 10,
                             .GAMES = 10,
                             .HWINS = 3,
                             .HLOSSES = 1,
                             .AWINS = 2,
                             .ALOSSES = 4};
  const SETEAM team = {.OVERALL = 2, .stats = totals};
  const SETMCAREER year = {.LONGESTL = -7, .PORESULT = 29, .stats = totals};
  const SEUSER user = {.stats = totals};
  const SECAREER season = {.GAMES = 4, .FGMADE = 10, .THREEPTMA = 2, .OFFREB = -1, .DEFREB = 6};
  const SEPLAYSTAT line = {.NUMBER = -1,
                           .ratings = {.CLUTCH = 99},
                           .stats = {.STEALS = 3},
                           .GAMES = 2,
                           .IGSTRENGTH = kFouledOut};

  const auto expect = [](auto call, const auto& row, int id, std::string_view text,
                         intptr_t value) {
    char out[32];
    EXPECT_EQ(call(id, &row, out, sizeof out), value) << id;
    EXPECT_EQ(out, text) << id;
  };
  expect(se_teams_text, team, 11, "2nd", 2);
  expect(se_teams_text, team, 20, "1/4", Pair(1, 4));
  expect(se_teams_text, team, 27, "-", Pair(-1, 0));
  expect(se_teams_text, team, 31, "1.5", 15);
  expect(se_teams_text, team, 43, "2.5", Pair(25, 10));
  expect(se_teams_text, team, 49, ".750", Pair(3, 4));
  expect(se_teams_text, team, 56, "5-5", Pair(5, 5));
  expect(se_tmcareer_text, year, 2, "7", 7);
  expect(se_tmcareer_text, year, 44, ".300", 3);
  expect(se_tmcareer_text, year, 47, "2-4", 2);
  expect(se_tmcareer_text, year, 49, "GLOBALTXT_PORESULT_CHAMP", 29);
  expect(se_users_text, user, 16, "-1", -1);
  expect(se_users_text, user, 17, "GLOBALTXT_NA", Pair(-1, 0));
  expect(se_users_text, user, 39, ".500", 5);
  expect(se_career_text, season, 18, "5.5", Pair(22, 4));
  expect(se_career_text, season, 21, "6", 6);
  expect(se_career_text, season, 37, "6", 0);
  expect(se_playerstats_text, line, 3, "00", -1);
  expect(se_playerstats_text, line, 29, "99", 99);
  expect(se_playerstats_text, line, 54, "1.5", 3);
  expect(se_playerstats_text, line, 59, "GLOBALTXT_FOULEDOUT", -3);

  EXPECT_STREQ(se_teams_header(46), "GLOBALTXT_HDR_WINS");
  EXPECT_STREQ(se_teams_header(51), "");
  EXPECT_STREQ(se_tmcareer_header(40), "GLOBALTXT_HDR_WLPERCENT");
  EXPECT_STREQ(se_playerstats_header(62), "GLOBALTXT_HDR_SCHOOL");
  se_teams_text(58, &team, nullptr, 0);
  se_users_text(40, &user, nullptr, 0);
  EXPECT_THAT(errors.Take(), ElementsAre("Unknown TEAMSTAT\n", "Unknown USERSTAT\n"));
}

}  // namespace
