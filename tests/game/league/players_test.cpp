// Saves, players' texts, rosters and the set-up of a match, on the shipped league.
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "game/league/match/match_teams.h"
#include "game/league/players/health.h"
#include "game/league/players/marks.h"
#include "game/league/players/player_text.h"
#include "game/league/season/new_season.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/users.h"
#include "game/state/commentary_stats.h"
#include "platform/file.h"
#include "platform/folder.h"
#include "platform/message_box.h"
#include "shipped_league.h"

namespace {

using namespace std::string_literals;
using league::EditPlayer;
using testing::ElementsAre;

// ---- Saves

class Saves : public ShippedLeagueTest {
 protected:
  using Files = std::map<std::string, size_t>;

  ~Saves() override { platform::SetFileFaultHook(nullptr); }

  // A hash of every file below the folder, but for the indexes and the tables' date stamps.
  static Files Contents(const char* folder) {
    env4flush(league::Environment());
    Files files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ScratchFolder() / folder)) {
      const std::string name = entry.path().lexically_relative(ScratchFolder());
      const std::string key = platform::ToUpper(name);
      if (entry.is_regular_file() && !key.ends_with(".CDX"))
        files[key] = std::hash<std::string>()(ReadScratchText(name).substr(4));
    }
    return files;
  }
  static Files League() { return Contents("demo/dbdata"); }

  // Each attempt builds all the indexes anew, so two teams' players and a few seasons must do.
  static void Shrink() {
    for (league::Table* table : {&engine.players, &engine.career, &engine.tmcareer})
      ASSERT_EQ(d4zap(table->d4, 31, table->RecordCount()), 0);
    se_teams_recalc();
  }

  // Changes players, teams and news.
  static void Change() {
    se_playr_move_to_team(RosterIds(0)[0], 1, 0);
    se_teams_recalc();
    const StreakNews streak = {1, true, 7};
    se_dailynews_add(kStreakNews, &streak, "19991201");
  }

  // Lets the operation's first copy or rename fail, then its second, until it gets through.
  static void FailEachStep(std::function<bool()> operation, int at_least) {
    const Files league = League(), saves = Contents("saves");
    static int countdown;
    platform::SetFileFaultHook([](platform::FileOperation kind, std::string_view path) -> DWORD {
      const bool is_step = kind == platform::FileOperation::kCopy ||
                           (kind == platform::FileOperation::kMove && !path.ends_with(".NEW"));
      return is_step && countdown-- == 0 ? ERROR_DISK_FULL : ERROR_SUCCESS;
    });
    int step = 0;
    for (; countdown = step, !operation(); ++step) {
      ASSERT_LT(countdown, 0) << "failed by itself";
      ASSERT_EQ(League(), league) << "step " << step;
      ASSERT_EQ(Contents("saves"), saves) << "step " << step;
    }
    EXPECT_GE(countdown, 0) << "a failure was not reported";
    EXPECT_GE(step, at_least);
    platform::SetFileFaultHook(nullptr);
  }
};

TEST_F(Saves, AFreshInstallHasEverySpecialTeam) {
  const std::pair<int, TeamCode> specials[] = {{engine.free_agents, kFreeAgentTeam},
                                               {engine.first_all_stars, kFirstAllStarTeam},
                                               {engine.second_all_stars, kSecondAllStarTeam},
                                               {engine.retired, kRetiredTeam},
                                               {engine.code8_team, kCode8Team},
                                               {engine.code9_team, kCode9Team},
                                               {engine.legends_pool, kLegendsPoolTeam}};
  for (const auto& [number, code] : specials) EXPECT_EQ(Team(number).TEAMCODE, code);
  EXPECT_STREQ(Team(engine.default_home).ABBREV, "SA");
  EXPECT_STREQ(Team(engine.default_away).ABBREV, "NY");
  EXPECT_EQ(se_teams_count(), kTeamCount);
  EXPECT_EQ(se_sched_count(), 1189);
}

TEST_F(Saves, AFailedSaveKeepsTheLastGoodOne) {
  Shrink();
  ASSERT_TRUE(se_save_league(7, kSaveWithSchedule));
  const Files first = Contents("saves/007");
  EXPECT_EQ(first.size(), 6u);
  Change();
  FailEachStep([] { return se_save_league(7, kSaveWithSchedule); }, 18);
  EXPECT_NE(Contents("saves/007"), first);
  EXPECT_EQ(Contents("saves/007").size(), 6u);
}

TEST_F(Saves, LoadingBringsBackAllOrNothing) {
  Shrink();
  ASSERT_TRUE(se_save_league(7, kSaveWithSchedule));
  const Files saved = League();
  const std::vector<int> roster = RosterIds(0);
  Change();
  feglobal.seasonlength = kSeasonShort;
  se_sched_new_season();
  EXPECT_FALSE(se_load_league(8, kSaveTablesOnly));
  EXPECT_NE(RosterIds(0), roster);

  FailEachStep([] { return se_load_league(7, kSaveWithSchedule); }, 18);
  EXPECT_EQ(League(), saved);
  EXPECT_EQ(RosterIds(0), roster);
}

// Where a table file keeps its parts, from its header.
struct TableFile {
  explicit TableFile(std::string bytes) : bytes(std::move(bytes)) {}

  int Word(int at) const { return uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8; }
  int Count() const { return Word(4) | Word(6) << 16; }
  int HeaderLength() const { return Word(8); }
  int RecordLength() const { return Word(10); }
  // Of the first column of the type, in the record; -1 where there is none.
  int ColumnAt(char type) const {
    for (int at = 32, offset = 1; at + 32 <= HeaderLength() && bytes[at] != '\r'; at += 32) {
      if (bytes[at + 11] == type) return offset;
      offset += uint8_t(bytes[at + 16]);
    }
    return -1;
  }
  std::string Flipped(int at) const {
    std::string damaged = bytes;
    damaged[at] = static_cast<char>(~damaged[at]);
    return damaged;
  }

  std::string bytes;
};

TEST_F(Saves, ADamagedSaveIsNamedAndRefused) {
  static std::vector<std::string> boxes;
  platform::SetMessageBoxHook([](const char* text, const char*, UINT) {
    boxes.push_back(text);
    return IDOK;
  });
  Shrink();
  const StreakNews streak = {2, false, 5};
  se_dailynews_add(kStreakNews, &streak, "19991115");
  ASSERT_TRUE(se_save_league(7, kSaveWithSchedule));
  Change();
  const Files league = League();

  // Each gives the damaged file, or nothing where the table has no such part.
  using Damage = std::optional<std::string> (*)(const TableFile&);
  const std::pair<const char*, Damage> damages[] = {
      {"cut in half",
       [](const TableFile& file) -> std::optional<std::string> {
         return file.bytes.substr(0, file.bytes.size() / 2);
       }},
      {"cut inside its header",
       [](const TableFile& file) -> std::optional<std::string> {
         return file.bytes.substr(0, 40);
       }},
      {"its last record cut short",
       [](const TableFile& file) -> std::optional<std::string> {
         return file.bytes.substr(0, file.bytes.size() - file.RecordLength() / 2);
       }},
      {"longer records",
       [](const TableFile& file) -> std::optional<std::string> {
         return file.bytes.substr(0, 10) + char(file.bytes[10] + 1) + file.bytes.substr(11);
       }},
      {"its first column a date",
       [](const TableFile& file) -> std::optional<std::string> {
         return file.bytes.substr(0, 32 + 11) + 'D' + file.bytes.substr(32 + 12);
       }},
      {"its count flipped",
       [](const TableFile& file) -> std::optional<std::string> { return file.Flipped(4); }},
      {"a column's name flipped",
       [](const TableFile& file) -> std::optional<std::string> { return file.Flipped(32); }},
      {"its last record's mark flipped",
       [](const TableFile& file) -> std::optional<std::string> {
         if (file.Count() == 0) return {};
         return file.Flipped(file.HeaderLength() + (file.Count() - 1) * file.RecordLength());
       }},
      {"a number flipped",
       [](const TableFile& file) -> std::optional<std::string> {
         if (file.Count() == 0 || file.ColumnAt('N') < 0) return {};
         return file.Flipped(file.HeaderLength() + file.ColumnAt('N'));
       }},
      {"a date flipped",
       [](const TableFile& file) -> std::optional<std::string> {
         if (file.Count() == 0 || file.ColumnAt('D') < 0) return {};
         return file.Flipped(file.HeaderLength() + file.ColumnAt('D'));
       }},
      {"a flag flipped",
       [](const TableFile& file) -> std::optional<std::string> {
         if (file.Count() == 0 || file.ColumnAt('L') < 0) return {};
         return file.Flipped(file.HeaderLength() + file.ColumnAt('L'));
       }},
  };
  for (const char* table : {"PLAYERS", "TEAMS", "CAREER", "TMCAREER", "DAILYNWS", "SCHEDULE"}) {
    const std::string name = "saves/007/"s + table + ".DBF";
    const TableFile good(ReadScratchText(name));
    ASSERT_GT(good.Count(), 0) << table;
    for (const auto& [what, damage] : damages) {
      const std::optional<std::string> damaged = damage(good);
      if (!damaged) continue;
      const std::string where = table + " with "s + what;
      boxes.clear();
      WriteScratchFile(name, *damaged);
      EXPECT_FALSE(se_load_league(7, kSaveWithSchedule)) << where;
      EXPECT_EQ(League(), league) << where;
      ASSERT_EQ(boxes.size(), 1u) << where << ": " << testing::PrintToString(boxes);
      EXPECT_THAT(boxes[0], testing::HasSubstr(table + ".DBF"s)) << where;
    }
    WriteScratchFile(name, good.bytes);
  }
  platform::SetMessageBoxHook(nullptr);
  EXPECT_TRUE(se_load_league(7, kSaveWithSchedule));
  EXPECT_NE(League(), league);
}

// The tables build their indexes as they open, so an index left from other tables is never read:
// every row can still be reached through every order, and a step past the end finds none.
TEST_F(Saves, AnIndexThatDisagreesWithItsTableIsBuiltAnew) {
  se_exit();
  const char* const indexes[] = {"PLAYERS1", "TEAMS1", "CAREER1", "TMCAREE1"};
  std::map<std::string, std::string> whole_league;
  for (const std::string index : indexes)
    whole_league[index] = ReadScratchText("demo/dbdata/" + index + ".CDX");
  se_init();
  Shrink();
  ASSERT_TRUE(se_save_league(0, kSaveDefault));
  se_exit();
  ASSERT_TRUE(se_load_league(0, kSaveDefault));
  se_exit();
  for (const auto& [index, bytes] : whole_league) {
    ASSERT_GT(bytes.size(), 0u) << index;
    WriteScratchFile("demo/dbdata/" + index + ".CDX", bytes);
  }
  se_init();
  for (league::Table* table : {&engine.players, &engine.teams, &engine.career, &engine.tmcareer}) {
    DATA4* d4 = table->d4;
    TAG4* const chosen = d4tagSelected(d4);
    int tag = 0;
    for (TAG4* order = d4tagNext(d4, nullptr); order; order = d4tagNext(d4, order), ++tag) {
      d4tagSelect(d4, order);
      int rows = 0;
      for (int result = d4top(d4); result == 0 && !d4eof(d4); result = d4skip(d4, 1)) ++rows;
      EXPECT_LE(rows, table->RecordCount()) << d4alias(d4) << " tag " << tag;
      EXPECT_NE(d4skip(d4, 1), 0) << d4alias(d4) << " tag " << tag;
    }
    d4tagSelect(d4, chosen);
  }
  EXPECT_EQ(RosterIds(1).size(), Roster(1).size());
}

// The game starts from the default league, and goes on with the working one when that is damaged,
// or with the shipped one when both are.
TEST_F(Saves, ADamagedDefaultLeagueLeavesTheGameALeagueToStartWith) {
  platform::SetMessageBoxHook([](const char*, const char*, UINT) { return IDOK; });
  Shrink();
  ASSERT_TRUE(se_save_league(0, kSaveDefault));
  Change();
  const std::vector<int> changed = RosterIds(0);
  WriteScratchFile("saves/DEFAULT/TEAMS.DBF", "damaged");
  se_exit();
  EXPECT_FALSE(se_load_league(0, kSaveDefault));
  ASSERT_TRUE(engine.started);
  EXPECT_EQ(RosterIds(0), changed);

  se_exit();
  WriteScratchFile("demo/dbdata/PLAYERS.DBF", "damaged");
  EXPECT_FALSE(se_load_league(0, kSaveDefault));
  ASSERT_TRUE(engine.started);
  EXPECT_EQ(se_teams_count(), kTeamCount);
  platform::SetMessageBoxHook(nullptr);
}

// The tables that came with the game and that no save holds are whole at every start: a damaged
// one is named and comes back as it was shipped.
TEST_F(Saves, ADamagedShippedTableIsReplacedAtTheStart) {
  static std::vector<std::string> boxes;
  platform::SetMessageBoxHook([](const char* text, const char*, UINT) {
    boxes.push_back(text);
    return IDOK;
  });
  Shrink();
  ASSERT_TRUE(se_save_league(0, kSaveDefault));
  const std::vector<int> roster = RosterIds(0);
  se_exit();
  const std::string shipped = ReadScratchText("demo/origdb/INJURY.DBF");
  const std::string working = ReadScratchText("demo/dbdata/INJURY.DBF");
  WriteScratchFile("demo/dbdata/INJURY.DBF", working.substr(0, working.size() - 7));
  WriteScratchFile("demo/dbdata/PLAYSTAT.DBF", "damaged");

  EXPECT_TRUE(se_load_league(0, kSaveDefault));
  ASSERT_TRUE(engine.started);
  EXPECT_EQ(RosterIds(0), roster);
  EXPECT_EQ(ReadScratchText("demo/dbdata/INJURY.DBF"), shipped);
  ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
  EXPECT_THAT(boxes[0], testing::HasSubstr("INJURY.DBF"));
  EXPECT_THAT(boxes[1], testing::HasSubstr("PLAYSTAT.DBF"));

  boxes.clear();
  se_exit();
  EXPECT_TRUE(se_load_league(0, kSaveDefault));
  EXPECT_THAT(boxes, testing::IsEmpty()) << "once mended, they stay so";
  platform::SetMessageBoxHook(nullptr);
}

// The profiles are the players' own: a damaged table is named and kept aside, and they start anew.
TEST_F(Saves, DamagedProfilesAreKeptAsideAndStartAnew) {
  static std::vector<std::string> boxes;
  platform::SetMessageBoxHook([](const char* text, const char*, UINT) {
    boxes.push_back(text);
    return IDOK;
  });
  const std::string shipped = ReadScratchText("demo/origdb/USERS.DBF");
  std::string added_one = shipped;
  added_one[4] = 1;  // a record that the file does not hold
  for (const std::string& damaged : {shipped.substr(0, shipped.size() / 2), added_one}) {
    se_exit();
    boxes.clear();
    WriteScratchFile("demo/dbdata/USERS.DBF", damaged);
    EXPECT_EQ(se_load_league(0, kSaveDefault), 0);
    ASSERT_TRUE(engine.started);
    EXPECT_EQ(se_users_count(), 0);
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(boxes);
    EXPECT_THAT(boxes[0],
                testing::AllOf(testing::HasSubstr("USERS.DBF"), testing::HasSubstr("USERS.BAD")));
    EXPECT_EQ(ReadScratchText("demo/dbdata/USERS.BAD"), damaged);
    EXPECT_EQ(ReadScratchText("demo/dbdata/USERS.DBF"), shipped);
  }
  platform::SetMessageBoxHook(nullptr);
}

// A shipped table is what a damaged working one is mended from, so its own damage is reported by
// its name and the league is not reset from it.
TEST_F(Saves, ADamagedShippedTableIsNamedItself) {
  platform::SetMessageBoxHook([](const char*, const char*, UINT) { return IDOK; });
  se_exit();
  WriteScratchFile("demo/origdb/SCHOOLS.DBF", "damaged");
  WriteScratchFile("demo/dbdata/SCHOOLS.DBF", "damaged");
  se_load_league(0, kSaveDefault);
  EXPECT_THAT(errors.Take(), testing::Contains(testing::HasSubstr("origdb\\SCHOOLS.DBF")));
  se_exit();

  WriteScratchFile("demo/origdb/TEAMS.DBF", "damaged");
  se_reset_from_origdb();
  EXPECT_THAT(errors.Take(), testing::Contains(testing::HasSubstr("origdb\\TEAMS.DBF")));
  platform::SetMessageBoxHook(nullptr);
}

// The season templates are shipped tables too, checked as a new season copies one.
TEST_F(Saves, ADamagedSeasonTemplateIsNamedItself) {
  using Spoil = void (*)(std::string&);
  const Spoil spoils[] = {
      [](std::string& bytes) { bytes.resize(bytes.size() / 2); },
      [](std::string& bytes) { bytes.clear(); },
      [](std::string& bytes) { bytes[4] = static_cast<char>(~bytes[4]); },
  };
  const std::pair<SeasonLength, std::string> templates[] = {
      {kSeasonShort, "SEASONS"}, {kSeasonMedium, "SEASONM"}, {kSeasonLong, "SEASONL"}};
  for (const auto& [length, table] : templates) {
    const std::string file = "demo/origdb/" + table + ".DBF";
    const std::string good = ReadScratchText(file);
    feglobal.seasonlength = length;
    EXPECT_TRUE(se_sched_new_season()) << table;
    EXPECT_THAT(errors.Take(), testing::IsEmpty()) << table;
    for (const Spoil spoil : spoils) {
      std::string damaged = good;
      spoil(damaged);
      WriteScratchFile(file, damaged);
      se_sched_new_season();
      EXPECT_THAT(errors.Take(),
                  testing::Contains(testing::HasSubstr("origdb\\" + table + ".DBF")));
      error4set(league::Environment(), 0);
    }
    WriteScratchFile(file, good);
  }
}

TEST_F(Saves, ASnapshotLastsUntilItIsRestored) {
  Shrink();
  const Files before = League();
  CreateDirectoryA("saves", nullptr);
  FailEachStep([] { return se_snapshot_save(42); }, 10);
  EXPECT_TRUE(Contents("saves").contains("SAVES/PLAYERS.042"));
  Change();
  FailEachStep([] { return se_snapshot_restore(42); }, 15);
  EXPECT_EQ(League(), before);
  EXPECT_THAT(Contents("saves"), testing::IsEmpty());
}

TEST_F(Saves, LeavingASeasonReturnsToTheDefaultLeagueInGoodHealth) {
  const std::vector<int> roster = RosterIds(0);
  Injure(roster[0], false);
  ASSERT_TRUE(se_save_league(5, kSaveDefault));
  EXPECT_EQ(Contents("saves/DEFAULT").size(), 5u);
  Change();
  se_reset_mode_database();
  EXPECT_NE(RosterIds(0), roster) << "an exhibition keeps its changes";

  GAMESETUP.mode = kModeSeason;
  feglobal.seasonyear = 2003;
  se_reset_mode_database();
  EXPECT_EQ(RosterIds(0), roster);
  EXPECT_EQ(Player(roster[0]).INJURYID, 0);
  EXPECT_EQ(feglobal.seasonyear, 1999);
  EXPECT_EQ(GAMESETUP.mode, kModeSeason);
}

// ---- Texts

using PlayerTexts = ShippedLeagueTest;

TEST_F(PlayerTexts, ShowStatistics) {
  SEPLAYER player = {.stats = {.FGATTEMPTS = 40,
                               .FGMADE = 20,
                               .THREEPTATT = 9,
                               .THREEPTMAD = 3,
                               .FTATTEMPTS = -1,
                               .FTMADE = 2,
                               .OFFREB = -1,
                               .DEFREB = 10},
                     .GAMES = 4,
                     .NAME = "Abara",
                     .FNAME = "Tomas",
                     .NUMBER = -1,
                     .POSITION = kPointGuard,
                     .TEAM = 7,
                     .BIRTHTOWN = "Alder ",
                     .BIRTHSTATE = "HL",
                     .DOVERALL = -1,
                     .SALARY = feglobal.minsalary,
                     .YRSREMAIN = -2};
  const std::pair<int, const char*> cases[] = {
      {4, "Tomas Abara"}, {5, "Abara, Tomas"}, {6, "T. Abara"}, {7, "Abara, T."},
      {9, "Alder, HL"},   {11, "00"},          {14, "R"},       {16, "Point Guard"},
      {18, "Saguaros"},   {19, "N/A"},         {21, "N/A"},     {26, "Minimum"},
      {28, "0"},          {32, "20/40"},       {35, ".500"},    {39, "N/A"},
      {41, "9"},          {44, "45"},          {46, "-"},       {47, "-"},
      {50, "10"},         {62, "2.5"}};
  char text[32];
  for (const auto& [stat, expected] : cases) {
    se_playr_text(stat, &player, text, sizeof text);
    EXPECT_STREQ(text, expected) << stat;
  }
  EXPECT_EQ(se_playr_text(kStatPointsPerGame, &player, nullptr, 0), 45 << 16 | 4);
  player.FNAME[0] = '\0';
  se_playr_text(kStatLastCommaInitial, &player, text, 4);
  EXPECT_STREQ(text, "Aba");
  se_playr_text(64, &player, text, sizeof text);
  se_playr_rating(23, &player, text, sizeof text);
  EXPECT_THAT(errors.Take(),
              ElementsAre("Invalid Stat requested!\n", "Invalid Rating requested!\n"));
}

TEST_F(PlayerTexts, NoIndexOrLookShowsARawKey) {
  SEPLAYER player = Player(350);
  char text[64];
  std::string all;
  for (int value = 0; value < 30; ++value) {
    std::memset(&player.COLOR, value, &player.OVERALLRTG - &player.COLOR);
    player.GRADCLASS = player.POSITION = player.FACIALCTRL = value;
    for (int stat = 0; stat < kPlayerStatCount; ++stat) {
      se_playr_text(stat, &player, text, sizeof text);
      all = all + text + se_playr_header(stat) + se_playr_rating_header(stat);
    }
    for (int look = 0; look < kPlayerLookCount; ++look) {
      se_playr_look_text(look, &player, text, sizeof text);
      all = all + text + se_playr_look_header(look);
    }
  }
  EXPECT_EQ(all.find("GLOBALTXT"), all.npos);
  EXPECT_STRNE(player.school.name, "");
  char exact[3];
  player.HAIRSTYLE = 0;
  se_playr_look_text(5, &player, exact, sizeof exact);
  EXPECT_STREQ(exact, "Ba");
}

TEST_F(PlayerTexts, RatingsAgeAndInjuryPenalties) {
  ASSERT_EQ(se_injury_seek(1), 0);
  engine.injury.SetInt("FGPBASE", -40);
  engine.injury.SetInt("DSTRENGTH", -8);
  SEPLAYER player = {
      .ratings = {.FGPBASE = 30, .DSTRENGTH = 98}, .BIRTHDATE = "19700615", .INJURYID = 1};
  char text[8];
  EXPECT_EQ(se_playr_rating(15, &player, text, sizeof text), 98);
  EXPECT_STREQ(text, "99");
  EXPECT_EQ(se_playr_injured_rating(0, &player, text, sizeof text), 0);
  EXPECT_STREQ(text, "50");
  EXPECT_EQ(se_playr_injured_rating(15, &player, text, sizeof text), 98);
  EXPECT_EQ(se_playr_apply_injury(&player)->ratings.DSTRENGTH, 90);
  EXPECT_EQ(se_playr_age("19990614", &player), 29);

  const SEPLAYER shipped = Player(350);
  EditPlayer(350, [](SEPLAYER& star) { star.PLAYRVALUE = star.OVERALLRTG = 1; });
  se_playr_sort(league::kKeep, kPlayersByValue, false);
  se_playr_recalc_values();
  EXPECT_EQ(Player(350).PLAYRVALUE, shipped.PLAYRVALUE);
  EXPECT_EQ(Player(350).OVERALLRTG, shipped.OVERALLRTG);
}

// ---- Rosters

using Rosters = ShippedLeagueTest;
constexpr int16_t kEmptyTeam = 100;

TEST_F(Rosters, MovesSwapInsertAndAppendWhateverTheFilter) {
  se_playr_filter("TEAM = 9");
  std::vector<int> first = RosterIds(0), second = RosterIds(1);
  se_playr_move_to_team(first[7], kSameTeam, 2);
  std::swap(first[7], first[2]);
  se_playr_move_to_team(first[0], 1, 3);
  second.insert(second.begin() + 3, first[0]);
  se_playr_move_to_team(first[1], 1, kEndOfRoster);
  second.push_back(first[1]);
  const int pioneer = first[2];
  se_playr_move_to_team(pioneer, kEmptyTeam, kEndOfRoster);
  first.erase(first.begin(), first.begin() + 3);

  EXPECT_EQ(RosterIds(0), first);
  EXPECT_EQ(RosterIds(1), second);
  EXPECT_THAT(RosterIds(kEmptyTeam), ElementsAre(pioneer));
  EXPECT_EQ(Player(pioneer).SALARYTEAM, kEmptyTeam);
  EXPECT_EQ(se_playr_count(true), std::ssize(Roster(9)));
  se_playr_move_to_team(9999, 1, 0);
  EXPECT_THAT(errors.Take(), ElementsAre("Could not locate player ID: 9999\n"));
}

TEST_F(Rosters, AFranchiseGoesOnPayingWhomItReleases) {
  const SEPLAYER star = Roster(0)[0];
  int before, current, other;
  GAMESETUP.mode = kModeSeason;
  se_playr_move_to_team(Roster(0)[1].PLAYERID, engine.free_agents, kEndOfRoster);
  se_playr_filter_salaryteam(0, &before, &other, nullptr, 0);
  EXPECT_EQ(other, 0);
  se_playr_filter_salaryteam(0, &current, nullptr, &star.PLAYERID, 1);
  EXPECT_EQ(current, before - star.SALARY);

  GAMESETUP.mode = kModeFranchise;
  se_playr_move_to_team(star.PLAYERID, engine.free_agents, kEndOfRoster);
  se_playr_filter_salaryteam(0, &current, &other, nullptr, 0);
  EXPECT_EQ(current, before - star.SALARY);
  EXPECT_EQ(other, star.SALARY);

  se_playr_sign_contract(star.PLAYERID, 1, 1000, 2);
  EXPECT_EQ(Player(star.PLAYERID).SALARY2, star.SALARY - 1000);
  se_playr_sign_contract(star.PLAYERID, 1, star.SALARY, 2);
  EXPECT_EQ(Player(star.PLAYERID).SALARYTM2, engine.free_agents);
  se_playr_retire(star.PLAYERID, 2001);
  EXPECT_EQ(Player(star.PLAYERID).TEAM, engine.retired);
  EXPECT_EQ(Player(star.PLAYERID).ORIGTEAM, 1);
}

TEST_F(Rosters, ReorderingPicksStartersAndJerseys) {
  const struct {
    uint8_t position, second, overall;
    int8_t number;
  } players[] = {{0, 255, 90, 1},  {1, 255, 70, 12}, {1, 255, 75, 12}, {2, 255, 60, 13},
                 {3, 255, 80, 99}, {4, 255, 65, 99}, {3, 2, 63, 7},    {3, 4, 67, 8}};
  std::vector<int> ids = RosterIds(0);
  for (int i = 0; const auto& wanted : players) {
    se_playr_move_to_team(ids[i], kEmptyTeam, kEndOfRoster);
    EditPlayer(ids[i++], [&](SEPLAYER& player) {
      player.POSITION = wanted.position;
      player.POSITION2 = wanted.second;
      player.OVERALLRTG = wanted.overall;
      player.NUMBER = wanted.number;
    });
  }
  Injure(ids[0], false);
  se_playr_reorder_roster(kEmptyTeam);
  EXPECT_THAT(RosterIds(kEmptyTeam),
              ElementsAre(ids[1], ids[2], ids[6], ids[4], ids[5], ids[7], ids[3], ids[0]));
  EXPECT_EQ(Player(ids[2]).NUMBER, 14);
  EXPECT_EQ(Player(ids[5]).NUMBER, -1);
}

TEST_F(Rosters, ADeletedTeamTakesOnlyItsOwnPlayersWithIt) {
  const std::vector<int> ids = RosterIds(3);
  const int count = se_playr_count(false);
  EditPlayer(ids[4], [](SEPLAYER& player) { player.PLRSUBID = 1; });
  EXPECT_EQ(se_teams_delete(3), 1);
  EXPECT_EQ(se_teams_delete(3), 0);
  EXPECT_EQ(se_teams_count(), kTeamCount - 1);
  EXPECT_NE(se_playr_seek(ids[4]), 0);
  EXPECT_EQ(Player(ids[5]).TEAM, engine.free_agents);
  EXPECT_EQ(se_playr_delete(ids[5]), 1);
  EXPECT_EQ(se_playr_count(true), count - 2);

  EXPECT_EQ(se_playr_next_id(), 1000);
  EditPlayer(ids[0], [](SEPLAYER& player) { player.PLAYERID = 1204; });
  EXPECT_EQ(se_playr_next_id(), 1205);
}

TEST_F(Rosters, MarksFollowTheLeaguesTeams) {
  const int inside = RosterIds(0)[0], outside = RosterIds(20)[0];
  EnterTeams(10);
  se_playr_mark_inseason();
  EXPECT_TRUE(Player(inside).INSEASON);
  EXPECT_FALSE(Player(outside).INSEASON);

  for (int id : {inside, outside})
    EditPlayer(id, [](SEPLAYER& player) { player.ISCREATED = true; });
  GAMESETUP.mode = kModeSeason;
  se_playr_mark_created();
  std::vector<int> marks;
  engine.players.ForEachRow([&] { marks.push_back(engine.players.Int("SCRATCH1")); });
  EXPECT_THAT(marks, ElementsAre(1, 0));

  se_playr_fix_orphans();
  EXPECT_EQ(Player(inside).TEAM, 0);
  EXPECT_EQ(Player(outside).TEAM, engine.free_agents);
}

// ---- The set-up of a match

using MatchSetUp = ShippedLeagueTest;

TEST_F(MatchSetUp, KeepsInjuredStartersButNotInjuredReserves) {
  for (int i = 0; i < 2; ++i) se_playr_move_to_team(RosterIds(2)[0], 7, kEndOfRoster);
  while (Roster(22).size() > 9) se_playr_move_to_team(RosterIds(22)[0], engine.free_agents, 0);
  const std::vector<int> ids = RosterIds(7);
  for (int place : {1, 3, 6}) Injure(ids[place], false);
  Injure(ids[5], true);
  EditPlayer(ids[0], [](SEPLAYER& player) {
    player.PLAYERID = 1234;
    player.ISCREATED = true;
    platform::CopyText(player.PLAYERPKG, "mine.fsh");
  });

  se_load_match_teams(7, 22);
  const MatchSide& home = MATCHSETUP.home;
  EXPECT_EQ(home.player_count, 12);
  EXPECT_EQ(MATCHSETUP.away.player_count, 9);
  for (int slot = 1; slot < 12; ++slot)
    EXPECT_EQ(home.players[slot].PLAYERID, ids[slot + (slot >= 6)]);
  EXPECT_EQ(GAMESETUP.homepick, 3);
  EXPECT_EQ(GAMESETUP.awaypick, -1);
  EXPECT_STREQ(home.players[0].PLAYERPKG, "mine.234");
  EXPECT_EQ(std::string(MATCHSETUP.away.uniforms[8], 3), "ANY");
  EXPECT_EQ(home.first_colours[11], 0xFFC8501C);
  EXPECT_STREQ(MATCHSETUP.arena_code, "SA");
  EXPECT_STREQ(MATCHSETUP.home_team.location.STADIUM, "Mission Sol Arena");
  EXPECT_EQ(MATCHSETUP.extra_player.PLAYERID, 800);

  CommentaryStats season, playoffs, all;
  CommentaryStatBlocks = {&season, &playoffs, &all};
  se_playr_bind_level(kSeasonLevel);
  EditPlayer(ids[1], [](SEPLAYER& player) { player.stats.FGMADE = 5; });
  se_load_match_stats();
  EXPECT_EQ(season.points.teams[0], 10);
  EXPECT_EQ(playoffs.points.teams[0], 0);
  EXPECT_EQ(all.points.players[1], home.players[1].points + 10);
  EXPECT_EQ(all.player_ids[12], MATCHSETUP.away.players[0].PLAYERID);

  se_load_match_teams(7, 77);
  EXPECT_THAT(errors.Take(), ElementsAre("Away team 77 not found in database\n"));
}

TEST_F(MatchSetUp, AllStarsWearTheirOwnTeamsUniforms) {
  se_load_match_teams(engine.second_all_stars, engine.first_all_stars);
  EXPECT_TRUE(engine.all_star_game);
  EXPECT_EQ(MATCHSETUP.away_team.location.LOCATIONID, 18);
  EXPECT_EQ(std::string(MATCHSETUP.home.uniforms[0] + 1, 2),
            Team(MATCHSETUP.home.players[0].ORIGTEAM).TEAMABR2);

  GAMESETUP.mode = kModeFranchise;
  feglobal.seasonindex = 1;
  std::copy_n(RosterIds(7).rbegin(), 12, MATCHSETUP.home_all_stars);
  std::copy_n(RosterIds(22).begin(), 12, MATCHSETUP.away_all_stars);
  se_load_match_teams(engine.first_all_stars, engine.second_all_stars);
  EXPECT_EQ(MATCHSETUP.home.players[2].TEAM, engine.first_all_stars);
  EXPECT_EQ(MATCHSETUP.home.players[2].ROSTERPOS, 2);
  EXPECT_EQ(std::string(MATCHSETUP.home.uniforms[2], 3), "HSA");
  EXPECT_STREQ(MATCHSETUP.arena_code, "XX");
}

TEST_F(MatchSetUp, OnePlayerFillsASideEvenWhenHeCannotPlay) {
  Injure(350, false);
  GAMESETUP.practice = true;
  GAMESETUP.oneononecourt = 2;
  MATCHSETUP.practiceplayer = 350;
  se_load_match_teams(7, 22);
  EXPECT_EQ(MATCHSETUP.home.player_count, 1);
  EXPECT_EQ(MATCHSETUP.away.player_count, 0);
  EXPECT_EQ(MATCHSETUP.away.players[11].PLAYERID, 350);
  EXPECT_STREQ(MATCHSETUP.court_shapes, "ntcrt.fsh");

  GAMESETUP.oneonone = true;
  GAMESETUP.oneononeplr1 = 765;
  GAMESETUP.oneononeplr2 = 9999;
  se_load_match_teams(7, 22);
  EXPECT_EQ(MATCHSETUP.away.player_count, 1);
  EXPECT_EQ(MATCHSETUP.away.players[0].PLAYERID, 765);
  EXPECT_THAT(errors.Take(), ElementsAre("Could not locate player ID: 9999\n"));
}

TEST_F(MatchSetUp, AShootOutIsPaddedWithItsFirstContestant) {
  GAMESETUP.threepoint = true;
  MATCHSETUP.shootout_contestant_count = 2;
  ShootoutContestants[0].player = Player(350);
  ShootoutContestants[1].player = Player(765);
  se_load_match_teams(7, 22);
  EXPECT_EQ(MATCHSETUP.away.players[1].PLAYERID, 765);
  EXPECT_EQ(MATCHSETUP.away.players[11].PLAYERID, 350);
  EXPECT_EQ(ShootoutContestants[1].slot, 1);
  EXPECT_EQ(MATCHSETUP.exhibhome, engine.second_all_stars);
}

}  // namespace
