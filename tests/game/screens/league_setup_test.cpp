#include "game/screens/league/league_setup.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/state/game_setup.h"

namespace {

// A table with so many teams in each division, the first of them a person's.
struct Divisions {
  DIVISIONTABLE slots;
};

Divisions Table(std::initializer_list<int> sizes) {
  Divisions divisions;
  auto& table = divisions.slots;
  for (auto& division : table)
    for (DivisionSlot& slot : division) slot = {-1, 0};
  int16_t team = 0;
  int division = 0;
  for (const int size : sizes) {
    for (int slot = 0; slot < size; ++slot) table[division][slot] = {team++, team == 1};
    ++division;
  }
  return divisions;
}

TEST(LeagueSetup, ChecksTheSizesOfDivisionsAndConferences) {
  const struct {
    std::initializer_list<int> sizes;
    int mode;
    LeagueCheck check;
  } kCases[] = {
      {{7, 7, 8, 7}, kModeSeason, kLeagueValid},
      {{8, 6, 7, 7}, kModeSeason, kUnevenDivisions},  // a conference's divisions
      {{8, 7, 6, 6}, kModeSeason, kUnevenDivisions},  // the conferences, 15 and 12
      {{1, 1, 1, 0}, kModeSeason, kTooFewForSeason},
      {{1, 1, 1, 0}, kModePlayoffs, kLeagueValid},
      {{4, 4, 4, 3}, kModeFranchise, kTooFewForFranchise},
      {{4, 4, 4, 4}, kModeFranchise, kLeagueValid},
      {{0, 0, 0, 0}, kModeSeason, kNoTeamPlaced},
  };
  for (const auto& test : kCases) {
    EXPECT_EQ(LSETUP_CheckDivisions(Table(test.sizes).slots, test.mode), test.check)
        << *test.sizes.begin() << " " << test.mode;
  }
  Divisions computers_only = Table({2, 2, 2, 2});
  computers_only.slots[0][0].usercontrolled = 0;
  EXPECT_EQ(LSETUP_CheckDivisions(computers_only.slots, kModeSeason), kNoUserTeam);
}

TEST(LeagueSetup, ClosesTheGapsOfEmptiedSlotsAndListsTheLeague) {
  const DivisionSlot saved = feglobal.divisions[0][0];
  const Divisions table = Table({3, 2, 2, 2});
  std::memcpy(feglobal.divisions, table.slots, sizeof table.slots);
  feglobal.divisions[0][1] = {-1, 0};  // emptied in the middle
  feglobal.divisions[3][1].usercontrolled = 1;
  LSETUP_CompactDivisions();
  EXPECT_EQ(feglobal.divisions[0][0].team, 0);
  EXPECT_EQ(feglobal.divisions[0][1].team, 2);
  EXPECT_EQ(feglobal.divisions[0][2].team, -1);
  EXPECT_EQ(feglobal.numgmteams, 8);
  EXPECT_EQ(feglobal.numhumanteams, 2);
  EXPECT_EQ(feglobal.divisionteams[2], &feglobal.divisions[1][0]);
  EXPECT_EQ(feglobal.divisionteams[7]->team, 8);
  EXPECT_EQ(feglobal.divisionteams[8], nullptr);
  feglobal.divisions[0][0] = saved;
}

}  // namespace
