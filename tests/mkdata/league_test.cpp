// The league's tables as the build made them, read through the database engine.

#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <set>

#include "database/database.h"
#include "game/league/schema.h"
#include "mkdata/league/reference.h"
#include "mkdata/league/table_writer.h"
#include "mkdata/output.h"
#include "mkdata/pictures/crest.h"
#include "support/scratch_drive.h"

namespace {

using testing::HasSubstr;
using Record = std::map<std::string, int>;

constexpr int kTeams = 29;
constexpr int kLastSeason = 1998;

// Some columns of every record, as numbers; a flag is 1 or 0.
std::vector<Record> Read(const std::string& name, std::initializer_list<const char*> columns) {
  const std::string path = "demo/origdb/" + name + ".DBF";
  CopyFromStage(path);
  ENV4 env;
  env4init(&env, 0, kDbVersion, sizeof env);
  std::vector<Record> records;
  DATA4* const table = d4open(&env, path.c_str());
  EXPECT_NE(table, nullptr) << name;
  for (int result = table ? d4top(table) : -1; result == 0; result = d4skip(table, 1)) {
    Record& record = records.emplace_back();
    for (const char* column : columns) {
      const FIELD4* const field = d4field(table, column);
      record[column] = f4type(field) == 'L' ? f4true(field) : std::atoi(f4str(field));
    }
  }
  env4initUndo(&env);
  return records;
}

TEST(LeagueData, RostersAreFullUnderTheCapAndHaveThePlayersThatTheGameNames) {
  std::set<int> ids;
  std::map<int, int> sizes, payrolls;
  for (Record& player : Read("PLAYERS", {"PLAYERID", "TEAM", "ROSTERPOS", "SALARY"})) {
    EXPECT_TRUE(ids.insert(player["PLAYERID"]).second);
    EXPECT_EQ(player["ROSTERPOS"], sizes[player["TEAM"]]++);
    payrolls[player["TEAM"]] += player["SALARY"];
  }
  EXPECT_THAT(ids, testing::IsSupersetOf({350, 765, 800}));
  EXPECT_LT(*ids.rbegin(), 1000);
  for (int team = 0; team < kTeams; ++team) {
    EXPECT_THAT(sizes[team], testing::AllOf(testing::Ge(12), testing::Le(15)));
    EXPECT_LE(payrolls[team], 34'000'000);
  }
  EXPECT_EQ(sizes[30], 12);
  EXPECT_EQ(sizes[31], 12);

  std::set<int> arenas;
  for (Record& arena : Read("LOCATION", {"LOCATIONID"}))
    EXPECT_TRUE(arenas.insert(arena["LOCATIONID"]).second);
  EXPECT_THAT(arenas, testing::IsSupersetOf({0, 18, 19}));
  for (Record& team : Read("TEAMS", {"LOCATIONID"}))
    EXPECT_TRUE(arenas.contains(team["LOCATIONID"]));
}

TEST(LeagueData, SchedulesGiveEveryTeamHalfItsGamesAtHomeAndOneADay) {
  for (const auto& [name, games] : {std::pair{"SEASONS", 28}, {"SEASONM", 56}, {"SEASONL", 82}}) {
    std::vector<int> home(kTeams), away(kTeams);
    std::set<std::pair<int, int>> busy;
    for (Record& game : Read(name, {"HOME_TEAM", "AWAY_TEAM", "DATE"})) {
      ++home.at(game["HOME_TEAM"]);
      ++away.at(game["AWAY_TEAM"]);
      for (const char* side : {"HOME_TEAM", "AWAY_TEAM"})
        EXPECT_TRUE(busy.emplace(game[side], game["DATE"]).second) << name;
    }
    EXPECT_THAT(home, testing::Each(games / 2)) << name;
    EXPECT_THAT(away, testing::Each(games / 2)) << name;
  }
}

TEST(LeagueData, LastSeasonsGamesRecordsAndCareersAgree) {
  std::map<int, int> wins, scored, credited;
  std::vector<Record> games =
      Read("GMRESULT", {"YEARIDX", "SEASON", "HOMETEAM", "AWAYTEAM", "HOMESCORE", "AWAYSCORE"});
  for (Record& game : games) {
    if (game["YEARIDX"] != games.back()["YEARIDX"] || !game["SEASON"]) continue;
    ++wins[game[game["HOMESCORE"] > game["AWAYSCORE"] ? "HOMETEAM" : "AWAYTEAM"]];
    scored[game["HOMETEAM"]] += game["HOMESCORE"];
    scored[game["AWAYTEAM"]] += game["AWAYSCORE"];
  }
  for (Record& line : Read("CAREER", {"YEAR", "TEAMNUM", "SFGMADE", "STHREEPTMA", "SFTMADE"}))
    if (line["YEAR"] == kLastSeason)
      credited[line["TEAMNUM"]] += 2 * line["SFGMADE"] + line["STHREEPTMA"] + line["SFTMADE"];

  int champions = 0;
  for (Record& team : Read("TMCAREER", {"YEAR", "TEAMNUM", "PORESULT", "SHWINS", "SAWINS",
                                        "SPTSFOR", "SGOALS", "SGOALS3", "SFTMADE"})) {
    champions += team["PORESULT"] > 28;
    EXPECT_EQ(2 * team["SGOALS"] + team["SGOALS3"] + team["SFTMADE"], team["SPTSFOR"]);
    if (team["YEAR"] != kLastSeason) continue;
    EXPECT_EQ(team["SHWINS"] + team["SAWINS"], wins[team["TEAMNUM"]]);
    EXPECT_EQ(team["SPTSFOR"], scored[team["TEAMNUM"]]);
    // The rest was scored by players who have left the tables.
    EXPECT_LE(credited[team["TEAMNUM"]], team["SPTSFOR"]);
    EXPECT_GT(credited[team["TEAMNUM"]], team["SPTSFOR"] * 9 / 10);
  }
  EXPECT_EQ(champions, 18);
}

template <typename Work>
std::string ComplaintOf(Work work) {
  try {
    work();
  } catch (const mkdata::Error& error) {
    return error.what();
  }
  return "no complaint";
}

TEST(LeagueSources, AMistakeIsReportedWithItsFileAndLine) {
  const struct {
    const char *file, *right, *wrong, *complaint;
  } mistakes[] = {
      {"teams.txt", "Lanterns", "Lantern Carriers", "too wide"},
      {"teams.txt", "LC | LLC", "LL | LLC", "code is taken"},
      {"players.txt", "playmaker", "playwright", "not an archetype"},
      {"players.txt", "id=765", "id=350", "id is taken"},
      {"players.txt", "id=350", "id=350 3pts+4", "not a rating"},
      {"injuries.txt", "1 5 100", "1 5 101", "add up to 1001"},
      {"injuries.txt", "1-4 plays", "4-4 plays", "outside 5.."},
      {"emblems.txt", "O 0 -41 7", "O 0 -41", "is missing"},
  };
  const std::string folder = ScratchFolder();
  mkdata::SetSourceFolder(folder);
  mkdata::SetOutputFolders(folder, folder);
  for (const auto& [file, right, wrong, complaint] : mistakes) {
    using enum std::filesystem::copy_options;
    std::filesystem::copy(KOV_DATA_DIR "/theme.txt", folder, overwrite_existing);
    std::filesystem::copy(KOV_DATA_DIR "/league", folder + "/league",
                          overwrite_existing | recursive);
    const std::string path = std::string("league/") + file;
    std::string text = ReadScratchText(path);
    const size_t at = text.find(right);
    ASSERT_NE(at, text.npos) << right;
    WriteScratchFile(path, text.replace(at, std::strlen(right), wrong));

    const std::string said = ComplaintOf([] {
      mkdata::InjuryTable();
      mkdata::CrestPainter();
      mkdata::ReadPlayers(mkdata::ReadTeams());
    });
    const int line = 1 + std::count(text.begin(), text.begin() + at, '\n');
    EXPECT_THAT(said, HasSubstr(file + (":" + std::to_string(line)) + ": error"));
    EXPECT_THAT(said, HasSubstr(complaint));
  }
}

TEST(LeagueSources, ANumberTooWideForItsColumnIsRefused) {
  mkdata::SetOutputFolders(ScratchFolder(), ScratchFolder());
  mkdata::TableWriter table(league::schema::kSchedule);
  EXPECT_THAT(ComplaintOf([&] { table.Append("games.txt:7").Put(SESCHED{.HOME_SCORE = 1000}); }),
              HasSubstr("games.txt:7: error: '1000' is too wide for SCHEDULE.HOME_SCORE"));
}

}  // namespace
