// "game.dat" in both forms: what is saved comes back, and a damaged file changes nothing.
#include <cstring>
#include <functional>
#include <vector>

#include "game/league/match/match_teams.h"
#include "game/league/shipped_league.h"
#include "game/match/saved/saved_match.h"
#include "platform/file.h"
#include "support/scratch_drive.h"

namespace {

constexpr char kPath[] = "C:\\GAME\\game.dat";
// Down three with 24 seconds left, the away side's ball.
constexpr MatchMoment kMoment = {1, 3, 0, 1, 24 * 60, {{26, 24, 27, 21}, {25, 27, 24, 25}}};
// Where the moment lies in the file: after the header, the set-up and the match's block.
constexpr size_t kMomentAt = 16 + 128 + 14304;

class SavedMatch : public ShippedLeagueTest, public testing::WithParamInterface<bool> {
 protected:
  SavedMatch() {
    GAMESETUP.scenariogame = GetParam();
    se_load_match_teams(3, 7);
    GAMESETUP.quarter = 4;
    GAMESETUP.ptstowin = 15;
    std::strcpy(MATCHSETUP.home.players[0].NICKNAME, "Saved");
    MATCHSETUP.home_lineup[0] = 6;
    MATCH_ResumeMoment() = kMoment;
    EXPECT_TRUE(MATCH_SaveGame(kPath));
    MATCH_ResumeMoment() = {};
    saved_ = ReadScratchBytes("game.dat");
  }

  static std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(sizeof MATCHSETUP + sizeof GAMESETUP);
    std::memcpy(bytes.data(), &MATCHSETUP, sizeof MATCHSETUP);
    std::memcpy(bytes.data() + sizeof MATCHSETUP, &GAMESETUP, sizeof GAMESETUP);
    return bytes;
  }

  std::vector<uint8_t> saved_;
};

TEST_P(SavedMatch, WhatWasSavedComesBackOverTheLeaguesTeams) {
  EXPECT_EQ(saved_.size(), size_t(GetParam() ? kScenarioMatchBytes : kSavedMatchBytes));
  se_load_match_teams(1, 2);
  GAMESETUP.quarter = 10;
  GAMESETUP.ptstowin = 21;
  ASSERT_TRUE(MATCH_LoadGame(kPath));
  EXPECT_EQ(MATCHSETUP.exhibhome, 3);
  EXPECT_EQ(MATCHSETUP.exhibaway, 7);
  EXPECT_EQ(MATCHSETUP.home_team.TEAMNUM, 3);
  EXPECT_EQ(MATCHSETUP.away_team.TEAMNUM, 7);
  EXPECT_STREQ(MATCHSETUP.home.players[0].NICKNAME, "Saved");
  EXPECT_EQ(MATCHSETUP.home_lineup[0], 6);
  EXPECT_EQ(GAMESETUP.quarter, 4);
  EXPECT_EQ(GAMESETUP.ptstowin, 15);
  EXPECT_EQ(GAMESETUP.restoredmatch, 0);
  EXPECT_EQ(std::memcmp(&MATCH_ResumeMoment(), &kMoment, sizeof kMoment), 0);

  // The other form is not this one.
  GAMESETUP.scenariogame = !GetParam();
  EXPECT_FALSE(MATCH_LoadGame(kPath));
}

TEST_P(SavedMatch, ADamagedFileIsRefusedAndChangesNothing) {
  const auto at = [](size_t offset) { return 16 + 128 + offset - offsetof(MatchSetup, home_team); };
  const size_t home_count = at(offsetof(MatchSetup, home.player_count));
  const size_t first_player = at(offsetof(MatchSetup, home.players));
  const size_t package = first_player + offsetof(SEPLAYER, PLAYERPKG);
  const size_t court = at(offsetof(MatchSetup, court_model));
  const size_t team_name = at(offsetof(MatchSetup, away_team) + offsetof(SETEAM, TEAMNAME));
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  const Damage damages[] = {
      {"short", [](auto& b) { b.pop_back(); }},
      {"long", [](auto& b) { b.push_back(0); }},
      {"not ours", [](auto& b) { b[0] = 'X'; }},
      {"13 players", [&](auto& b) { b[home_count] = 13; }},
      {"no players", [&](auto& b) { b[home_count] = 0; }},
      {"four players", [&](auto& b) { b[home_count] = 4; }},
      {"a negative count", [&](auto& b) { b[home_count + 1] = 0xFF; }},
      {"a name without an end", [&](auto& b) { std::memset(&b[team_name], 'A', 15); }},
      {"a way up", [&](auto& b) { std::memcpy(&b[package], "..\\x.fsh", 9); }},
      {"a folder", [&](auto& b) { std::memcpy(&b[court], "a/b.bin", 8); }},
      {"a drive", [&](auto& b) { std::memcpy(&b[court], "c:b.bin", 8); }},
      {"a period after overtime", [](auto& b) { b[kMomentAt + 2] = 5; }},
      {"overtime without a count", [](auto& b) { b[kMomentAt + 2] = 4; }},
      {"a ball of neither side", [](auto& b) { b[kMomentAt + 6] = 2; }},
      {"no time left", [](auto& b) { std::memset(&b[kMomentAt + 8], 0, 4); }},
      {"negative points", [](auto& b) { b[kMomentAt + 13] = 0x80; }},
      {"an unknown team",
       [&](auto& b) {
         const int16_t team = 999;
         std::memcpy(&b[8], &team, 2);
         std::memcpy(&b[at(offsetof(MatchSetup, home_team))], &team, 2);
       }},
  };
  se_load_match_teams(1, 2);
  const std::vector<uint8_t> before = Snapshot();
  for (const Damage& damage : damages) {
    std::vector<uint8_t> bytes = saved_;
    damage.apply(bytes);
    WriteScratchFile("game.dat", bytes);
    EXPECT_FALSE(MATCH_LoadGame(kPath)) << damage.what;
    EXPECT_TRUE(Snapshot() == before) << damage.what;
  }
  WriteScratchFile("game.dat", saved_);
  EXPECT_TRUE(MATCH_LoadGame(kPath));

  // One-on-one fields one player a side.
  std::vector<uint8_t> one_on_one = saved_;
  one_on_one[16 + offsetof(GameSetup, mode)] = kModeOneOnOne;
  one_on_one[home_count] = 1;
  WriteScratchFile("game.dat", one_on_one);
  EXPECT_TRUE(MATCH_LoadGame(kPath));
}

// A file with no moment, as a match that starts afresh saves it, leaves none behind it.
TEST_P(SavedMatch, AFileWithoutAMomentClearsTheOneBefore) {
  std::vector<uint8_t> bytes = saved_;
  std::fill_n(bytes.begin() + kMomentAt, sizeof(MatchMoment), 0);
  WriteScratchFile("game.dat", bytes);
  MATCH_ResumeMoment() = kMoment;
  ASSERT_TRUE(MATCH_LoadGame(kPath));
  EXPECT_EQ(MATCH_ResumeMoment().set, 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, SavedMatch, testing::Bool(),
                         [](const auto& info) { return info.param ? "Scenario" : "Full"; });

}  // namespace
