// kovmatch as a user runs it: from an install, several at once, with or without a saved league.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "private_drive.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out;
};

// An install of its own, made from the staged one as kovmatch makes its drive, with a program of
// its own too, since a program finds its install by where it lies.
class Kovmatch : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(install_.Ready());
    fs::remove(Program());
    fs::copy_file(fs::path(KOV_STAGE_DIR) / "kovmatch", Program());
  }

  fs::path Program() const { return install_.Folder() / "kovmatch"; }
  fs::path Tables() const { return install_.Folder() / "demo" / "dbdata"; }

  // With `messages` what the program says of its failures comes in its output too.
  Outcome Play(int seed, bool messages = false) const {
    const std::string command = Program().string() +
                                " --home 3 --away 7 --minutes 2 --json --seed " +
                                std::to_string(seed) + (messages ? " 2>&1" : "");
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      run.out.append(buffer, got);
    run.status = pclose(pipe);
    return run;
  }

  std::map<fs::path, fs::file_time_type> TableTimes() const {
    std::map<fs::path, fs::file_time_type> times;
    for (const auto& file : fs::directory_iterator(Tables()))
      times[file.path()] = file.last_write_time();
    return times;
  }

  PrivateDrive install_{KOV_STAGE_DIR};
};

TEST_F(Kovmatch, ManyAtOnceEachPrintTheirMatchAndLeaveTheInstallsLeagueAsItWas) {
  const auto before = TableTimes();
  std::vector<std::future<Outcome>> runs;
  for (int seed = 1; seed <= 6; ++seed)
    runs.push_back(std::async(std::launch::async, [this, seed] { return Play(seed); }));
  for (auto& run : runs) {
    const Outcome result = run.get();
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, testing::StartsWith("{")) << result.out;
  }
  EXPECT_EQ(TableTimes(), before) << "the install's working league was written";
}

// A fresh install has only the profiles and the ratings in its working folder: the other tables
// are made from the shipped ones, and nothing is reported damaged that was only missing.
TEST_F(Kovmatch, PlaysOnASavedLeagueOfAFreshInstallInSilence) {
  const fs::path saved = install_.Folder() / "saves" / "DEFAULT";
  fs::create_directories(saved);
  for (const char* table : {"PLAYERS", "TEAMS", "CAREER", "TMCAREER", "DAILYNWS"}) {
    const std::string file = std::string(table) + ".DBF";
    fs::copy_file(install_.Folder() / "demo" / "origdb" / file, saved / file);
  }
  for (const auto& file : fs::directory_iterator(Tables()))
    if (file.path().filename() != "USERS.DBF" && file.path().filename() != "RTGXREF.DBF")
      fs::remove(file.path());
  const Outcome run = Play(1, /*messages=*/true);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, testing::HasSubstr("\"points\""));
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("damaged"))) << run.out;
}

// Each side's calls by kind, every kind named; the fouls among them are the fouls of its players.
TEST_F(Kovmatch, GivesEachSidesCallsByKind) {
  const std::regex side_text(
      R"re("players": \[(.*?)\], "calls": \{(.*?)\}, "fouled_out": \d+\})re");
  const std::regex number(R"re("(\w+)": (\d+))re");
  int fouls_seen = 0;
  for (int seed = 1; seed <= 3; ++seed) {
    const Outcome run = Play(seed);
    ASSERT_EQ(run.status, 0);
    int sides = 0;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), side_text), end; it != end;
         ++it, ++sides) {
      int fouls = 0;
      const std::string players = (*it)[1];
      for (std::sregex_iterator n(players.begin(), players.end(), number); n != end; ++n)
        if ((*n)[1] == "fouls") fouls += std::stoi((*n)[2]);
      std::map<std::string, int> calls;
      const std::string kinds = (*it)[2];
      for (std::sregex_iterator n(kinds.begin(), kinds.end(), number); n != end; ++n)
        calls[(*n)[1]] = std::stoi((*n)[2]);
      for (const char* kind : {"defensive_foul", "charge", "offensive_foul", "illegal_defence",
                               "out_of_bounds", "backcourt", "travelling", "goaltending",
                               "three_seconds", "shot_clock", "five_seconds", "ten_seconds"})
        EXPECT_TRUE(calls.contains(kind)) << kind;
      EXPECT_EQ(calls["defensive_foul"] + calls["charge"] + calls["offensive_foul"], fouls);
      fouls_seen += fouls;
    }
    EXPECT_EQ(sides, 2) << run.out;
  }
  EXPECT_GT(fouls_seen, 0);
}

// Figures of a match without its plays would mislead.
TEST_F(Kovmatch, RefusesDamagedPlays) {
  const fs::path plays = install_.Folder() / "demo" / "miscgame" / "plays.bin";
  fs::remove(plays);
  std::ofstream(plays) << "damaged";
  const Outcome run = Play(1, /*messages=*/true);
  EXPECT_NE(run.status, 0);
  EXPECT_THAT(run.out, testing::HasSubstr("plays.bin")) << run.out;
  EXPECT_THAT(run.out, testing::Not(testing::HasSubstr("\"points\"")));
}

}  // namespace
