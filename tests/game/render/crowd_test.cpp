#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "game/render/arena/crowd.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/effects/uvanim.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/texture/render_state.h"

namespace {

// A crowd piece of people in a row, each quad with its own four corners, top edge first, in
// groups of `group` neighbours.
MODELPIECE Row(const char* name, const char* tag, int people, int group, float height = 0) {
  MODELPIECE piece{};
  std::strncpy(piece.name, name, sizeof piece.name);
  piece.vertexsets = 1;
  MODELPART& part = piece.parts.emplace_back();
  std::memcpy(part.tag, tag, 4);
  for (int i = 0; i < people; ++i) {
    const float z = i * 110.0f, y = height - i;  // each a little lower than the last
    const VECTOR3 corners[4] = {{0, y + 184, z}, {0, y + 184, z + 92}, {0, y, z + 92}, {0, y, z}};
    const float v[4] = {0, 0, 0.25f, 0.25f};
    for (int k = 0; k < 4; ++k) {
      piece.positions.push_back(corners[k]);
      piece.vertices.push_back({0, 0, 0, 0, 0xFFFFFFFF, 0, k == 1 || k == 2 ? 0.125f : 0, v[k]});
      part.quads.push_back(4 * i + k);
    }
    if (i % group == 0) part.subentries.emplace_back();
    part.subentries.back().second.push_back(4 * i);
  }
  piece.vertexcount = static_cast<int>(piece.positions.size());
  piece.duplicates.assign(piece.vertexcount, 0);
  piece.clipflags.assign(piece.vertexcount, 0);
  return piece;
}

class CrowdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DETAILSVARS = {};
    DETAILSVARS.crowddetail = 2;
    GAMESETUP = {};
    MATCHSETUP = {};
    MATCHGLOBALS = {};
    g_arena = {};
    g_bSoftDriver = true;  // the flat crowd, and no textures to make
    g_TextureLevel = 1;
    RAND_SeedWith(2026);
  }
  void TearDown() override {
    CRDANIM_Shutdown();
    UVANIM_Free();
    g_arena = {};
    g_bInMatch = false;
    g_bSoftDriver = false;
    g_TextureLevel = 0;
  }
};

TEST_F(CrowdTest, AttendanceFollowsTheTwoSidesRecordsWithinItsLimits) {
  struct Case {
    int excited, home_rank, home_streak, away_rank, away_streak;
    int reckoned;  // before the last draw, which adds -5 to +4
  };
  const Case kCases[] = {
      {0, 5, 3, 10, 1, 98},     // a winning home side against a weaker one
      {1, 20, -4, 25, -2, 87},  // two losing sides: the home side's slump fills the seats
      {0, 29, -6, 2, 5, 71},    // a poor home side against the best
      {0, 15, -3, 15, -1, 82},
  };
  for (const Case& c : kCases) {
    MATCHSETUP.home_team.EXCITEDCRD = c.excited;
    MATCHSETUP.home_team.OVERALL = static_cast<int16_t>(c.home_rank);
    MATCHSETUP.home_team.WINSTREAK = static_cast<int16_t>(c.home_streak);
    MATCHSETUP.away_team.OVERALL = static_cast<int16_t>(c.away_rank);
    MATCHSETUP.away_team.WINSTREAK = static_cast<int16_t>(c.away_streak);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      const int attendance = CRDANIM_Attendance();
      ASSERT_GE(attendance, std::max(55, c.reckoned - 5)) << c.reckoned;
      ASSERT_LE(attendance, std::min(100, c.reckoned + 4)) << c.reckoned;
      seen.insert(attendance);
    }
    EXPECT_GE(seen.size(), 3u) << c.reckoned;
  }
  GAMESETUP.threepoint = 1;
  EXPECT_EQ(CRDANIM_Attendance(), 100);
  GAMESETUP.threepoint = 0;
  GAMESETUP.mode = 2;
  EXPECT_EQ(CRDANIM_Attendance(), 100) << "the playoffs sell out";
}

TEST_F(CrowdTest, AFullHouseFillsEveryCellAndNoRowSeatsOnePersonTwice) {
  for (int attendance : {100, 84}) {
    CRDANIM_FillCells(attendance);
    std::vector<int> seated;
    for (int cell = 0; cell < kCrowdCells; ++cell) {
      const CROWDCELL& seat = CRDANIM_Cell(0, cell);
      const CROWDCELL& floor = CRDANIM_Cell(1, cell);
      ASSERT_GE(floor.person, kCrowdPeople) << attendance << ": the floor's people are 16 up";
      if (attendance == 100) {
        ASSERT_GE(seat.person, 0);
        ASSERT_LT(seat.person, kCrowdPeople);
        seated.push_back(seat.person);
      }
      EXPECT_LT(seat.low, seat.high);
      EXPECT_EQ(seat.state, 1);
    }
    for (int set : {0, 1})
      for (int row = 0; row < 4; ++row) {
        std::set<int> people;
        size_t seated = 0;
        for (int i = 0; i < 8; ++i) {
          const int person = CRDANIM_Cell(set, row * 8 + i).person;
          if (person < 0) continue;
          people.insert(person);
          ++seated;
        }
        EXPECT_EQ(people.size(), seated) << attendance << ": row " << row << " holds no one twice";
      }
    if (attendance == 100) {
      EXPECT_EQ(std::set<int>(seated.begin(), seated.begin() + 16).size(), 16u)
          << "the first sixteen are all different";
    }
  }
  CRDANIM_FillCells(55);
  int empty = 0;
  for (int cell = 0; cell < kCrowdCells; ++cell) empty += CRDANIM_Cell(0, cell).person < 0;
  EXPECT_GT(empty, 3) << "a thin crowd leaves seats empty";
}

TEST_F(CrowdTest, TheFlatCrowdRisesAtOnceAndSitsDownOnlyAfterAHold) {
  MODELPIECE seats = Row("aann3seatseast", "tset", 12, 6);
  g_arena.stands = &seats;
  g_bInMatch = true;
  MATCHGLOBALS.crowdlevel = 30;
  FILESYS_init(0, 0, 128);  // the crowd's pictures are not there, and the parts stay bare
  CRDANIM_Init("LL");
  FILESYS_shutdown();
  EXPECT_EQ(CRDANIM_FlatState(), 0);
  EXPECT_EQ(seats.parts[0].tag[0], 't') << "the crowd's parts are drawn blended";
  EXPECT_EQ(UVANIM_Count(), 1) << "the strip steps through its frames";
  EXPECT_EQ(CRDANIM_Hooks.excitement(120), 1);
  EXPECT_EQ(CRDANIM_FlatState(), 2);
  EXPECT_EQ(CRDANIM_Hooks.excitement(50), 0);
  EXPECT_EQ(CRDANIM_FlatState(), 2) << "held for 90 ticks";
  TIMER_init(1000);
  TIMER_wait(95);
  EXPECT_EQ(CRDANIM_Hooks.excitement(0), 0);
  EXPECT_EQ(CRDANIM_FlatState(), 2) << "silence never sits the crowd down";
  EXPECT_EQ(CRDANIM_Hooks.excitement(80), 1);
  EXPECT_EQ(CRDANIM_FlatState(), 1);
  TIMER_shutdown();
  CRDANIM_Shutdown();
  EXPECT_EQ(CRDANIM_Hooks.excitement(120), 0) << "no crowd, no reaction";
}

TEST_F(CrowdTest, PreparingPutsEachTopEdgeFirstAndTheHighestPeopleFirst) {
  MODELPIECE seats = Row("aann3seatseast", "tset", 6, 3);
  // Listed lowest first, and the third quad bottom edge first.
  std::reverse(seats.parts[0].quads.begin(), seats.parts[0].quads.end());
  for (MODELSUBENTRY& group : seats.parts[0].subentries)
    for (uint32_t& at : group.second) at = 20 - at;
  std::rotate(seats.parts[0].quads.begin() + 8, seats.parts[0].quads.begin() + 10,
              seats.parts[0].quads.begin() + 12);
  const int third_top = seats.parts[0].quads[10];
  CRDANIM_PreparePiece(&seats);
  const MODELPART& part = seats.parts[0];
  EXPECT_EQ(seats.name[2], 'n');
  float last = 1e9f;
  for (int q = 0; q < part.QuadCount(); ++q) {
    const BRAXELVERTEX* v = seats.vertices.data();
    const int* quad = &part.quads[4 * q];
    EXPECT_LT(v[quad[0]].v, v[quad[3]].v) << "quad " << q << " starts at its top";
    const float height = v[quad[0]].y + v[quad[1]].y + v[quad[2]].y + v[quad[3]].y;
    EXPECT_LE(height, last);
    last = height;
  }
  EXPECT_NE(std::find(part.quads.begin(), part.quads.end(), third_top), part.quads.end());
  // The groups still name the quads they named: each group holds three quads of one run.
  for (const MODELSUBENTRY& group : part.subentries) {
    ASSERT_EQ(group.second.size(), 3u);
    float previous = 1e9f;
    for (uint32_t at : group.second) {
      const float y = seats.vertices[part.quads[at + 3]].y;
      EXPECT_LE(y, previous) << "a group's entries run highest first";
      previous = y;
    }
  }
}

TEST_F(CrowdTest, NeighboursNeverShareAColumnAndTheFlatCrowdKeepsToRowZero) {
  MODELPIECE seats = Row("aann3seatseast", "tset", 48, 6);
  MODELPIECE floor = Row("aann3floorside", "tfld", 12, 4);
  seats.next = &floor;
  g_arena.stands = &seats;
  CRDANIM_PreparePiece(&seats);
  CRDANIM_PreparePiece(&floor);
  const std::vector<VECTOR3> before = seats.positions;
  CRDANIM_ScatterCells();
  const MODELPART& part = seats.parts[0];
  int previous = 0;
  for (int q = 0; q < part.QuadCount(); ++q) {
    const BRAXELVERTEX& corner = seats.vertices[part.quads[4 * q]];
    const int column = static_cast<int>(corner.u * 8 + 0.5f);
    EXPECT_NE(column, previous) << "quad " << q;
    EXPECT_NEAR(corner.v, 3.0f / 512, 1e-6f) << "without the animation every cell is in row 0";
    previous = column;
  }
  EXPECT_TRUE(part.subentries.empty()) << "the seats' groups are done with";
  int moved = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const float shift = std::abs(seats.positions[i].z - before[i].z);
    EXPECT_EQ(seats.positions[i].x, before[i].x);
    if (shift > 0) {
      ++moved;
      EXPECT_GE(shift, 10);
      EXPECT_LE(shift, 20);
    }
  }
  EXPECT_EQ(moved, static_cast<int>(before.size())) << "every lone person moves along the row";
  EXPECT_FALSE(floor.parts[0].subentries.empty()) << "the floor keeps its groups";
}

}  // namespace
