// kovmatch as a user runs it: from an install, several at once, with or without a saved league.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <map>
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

TEST_F(Kovmatch, PlaysOnASavedLeague) {
  const fs::path saved = install_.Folder() / "saves" / "DEFAULT";
  fs::create_directories(saved);
  for (const char* table : {"PLAYERS", "TEAMS", "CAREER", "TMCAREER", "DAILYNWS"})
    fs::copy_file(Tables() / (std::string(table) + ".DBF"), saved / (std::string(table) + ".DBF"));
  const Outcome run = Play(1);
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, testing::HasSubstr("\"points\""));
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
