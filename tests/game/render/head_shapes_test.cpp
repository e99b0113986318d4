// The shaping of heads by the players' looks: the tables' files, the shipped tables, and the heads
// that the start of a match writes for created players and for players without heads of their own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/base/tempdir.h"
#include "game/base/vpath.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_model.h"
#include "game/render/startup/head_names.h"
#include "game/render/startup/resources.h"
#include "game/state/game_files.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "mkdata/formats/player_model_file.h"
#include "platform/folder.h"
#include "support/game_fixture.h"
#include "support/runtime.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/loading/whole_file.h"

namespace {

using namespace plrhead;
using testing::ElementsAre;
using testing::HasSubstr;

class HeadShapeFileTest : public RuntimeTest {};

TEST_F(HeadShapeFileTest, ATableReadsBackAndABadOneIsRefusedByName) {
  const HEADSHAPETABLE table = {{}, {{1, {0, 2, 0}}, {3, {1, 0, 0}}}};
  HEADSHAPETABLE read;
  ASSERT_TRUE(PLRHEAD_ReadTable(mkdata::WriteHeadShapes(table), "2CPHAIR.bin", 4, &read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0].empty());
  ASSERT_EQ(read[1].size(), 2u);
  EXPECT_EQ(read[1][1].vertex, 3);
  EXPECT_EQ(read[1][0].by, (VECTOR3{0, 2, 0}));

  struct Case {
    mkdata::Bytes bytes;
    const char* problem;
  };
  mkdata::Bytes cut = mkdata::WriteHeadShapes(table);
  cut.pop_back();
  mkdata::Bytes longer = mkdata::WriteHeadShapes(table);
  longer.push_back(0);
  const Case cases[] = {
      {mkdata::WriteHeadShapes({}), "row count"},
      {mkdata::WriteHeadShapes({{{4, {1, 1, 1}}}}), "vertex past the head"},
      {mkdata::WriteHeadShapes({{{-1, {1, 1, 1}}}}), "vertex past the head"},
      {mkdata::WriteHeadShapes({{{2, {1, 1, 1}}, {1, {1, 1, 1}}}}), "vertices out of order"},
      {mkdata::WriteHeadShapes({{{2, {1, 1, 1}}, {2, {1, 1, 1}}}}), "vertices out of order"},
      {cut, "moves past the end"},
      {longer, "bytes after the last row"},
      {{1, 0}, "short"},
  };
  for (const Case& c : cases) {
    read = table;
    EXPECT_FALSE(PLRHEAD_ReadTable(c.bytes, "2CPHAIR.bin", 4, &read)) << c.problem;
    EXPECT_EQ(read.size(), 2u) << "a refused table leaves the old one";
    EXPECT_THAT(errors.Take(),
                ElementsAre(HasSubstr("BAD PLAYER FILE 2CPHAIR.bin (" + std::string(c.problem))))
        << c.problem;
  }
}

TEST_F(HeadShapeFileTest, TheRowsArePickedByThePlayersLooksAndOneTooFarTakesTheLast) {
  HEADSHAPES shapes{2, {}};
  for (int t = 0; t < kTables; ++t)
    shapes.tables[t] = {{}, {{0, {float(1 << t), 0, 0}}}, {{1, {0, float(1 << t), 0}}}};
  SEPLAYER player{};
  player.HEADGEO = 1;    // x + 1
  player.HAIRSTYLE = 9;  // past the last row: y + 2
  player.NOSEGEO = 1;    // x + 4
  player.EYESGEO = 0;
  player.HEADWEAR = 2;  // y + 16
  std::vector<VECTOR3> positions{{0, 0, 0}, {0, 0, 0}};
  float measures[3] = {};
  PLRHEAD_Shape(kFirstLevel, positions, shapes, player, measures);
  EXPECT_EQ(positions[0], (VECTOR3{5, 0, 0}));
  EXPECT_EQ(positions[1], (VECTOR3{0, 18, 0}));
}

class HeadShapeTest : public GameTest {
 protected:
  void SetUp() override {
    char heads[kPathSize];
    VPATH_MakePath(heads, gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
    ASSERT_TRUE(FILE_openarchive(heads, 0, kFileDefaultPriority, &archive));
    RENDINIT_LoadCreatePlayerHeads();
  }
  void TearDown() override {
    RENDINIT_FreeCreatePlayerHeads();
    FILE_closearchive(archive, kFileDefaultPriority);
    MATCHSETUP = {};
  }
  // The positions of a head file.
  static std::vector<VECTOR3> Positions(const uint8_t* file) {
    uint32_t at, count;
    std::memcpy(&at, file, 4);
    std::memcpy(&count, file + 32, 4);
    std::vector<VECTOR3> positions(count);
    std::memcpy(positions.data(), file + at, count * sizeof(VECTOR3));
    return positions;
  }
  static MemPtr<uint8_t> Load(const char* name) {
    return MemPtr<uint8_t>(static_cast<uint8_t*>(FILE_loadandunpack(name, 0)));
  }
  int archive = 0;
};

TEST_F(HeadShapeTest, EveryLevelShipsTablesWhoseRowsChangeTheDefaultHead) {
  for (int level = kFirstLevel; level < kFirstLevel + kLevels; ++level) {
    const HEADSHAPES* shapes = PLRHEAD_Tables(level);
    ASSERT_NE(shapes, nullptr) << level;
    const MemPtr<uint8_t> head = Load((std::to_string(level) + "default.bin").c_str());
    ASSERT_TRUE(head);
    const std::vector<VECTOR3> rest = Positions(head.get());
    ASSERT_EQ(std::ssize(rest), shapes->vertexcount);
    for (int t = 0; t < kTables; ++t) {
      const HEADSHAPETABLE& table = shapes->tables[t];
      ASSERT_GE(table.size(), 2u) << level << " " << t;
      EXPECT_TRUE(table[0].empty()) << "row 0 is the plain head";
      EXPECT_FALSE(table[1].empty()) << level << " " << t;
    }
    SEPLAYER plain{};
    std::vector<VECTOR3> positions = rest;
    float measures[3] = {};
    PLRHEAD_Shape(level, positions, *shapes, plain, measures);
    EXPECT_EQ(positions, rest) << level;
    SEPLAYER broad{};
    broad.HEADGEO = 1;
    PLRHEAD_Shape(level, positions, *shapes, broad, measures);
    EXPECT_NE(positions, rest) << level;
  }
  EXPECT_EQ(PLRHEAD_Tables(1), nullptr);
  EXPECT_EQ(PLRHEAD_Tables(5), nullptr);
}

TEST_F(HeadShapeTest, AMatchShapesTheHeadsOfCreatedPlayersAndOfPlayersWithoutTheirOwnByTheirLooks) {
  ASSERT_TRUE(tempdir_create());
  SEPLAYER& created = MATCHSETUP.home.players[0];
  created.ISCREATED = 1;
  created.PLAYERID = 41;
  std::strcpy(created.PLAYERPKG, "0cpb");
  created.HEADGEO = 2;
  created.HAIRSTYLE = 1;
  SEPLAYER& plain = MATCHSETUP.home.players[1];
  plain = created;
  plain.PLAYERID = 42;
  plain.HEADGEO = plain.HAIRSTYLE = 0;
  // Two league players whose own heads are not there, and one whose own head is: his looks do not
  // change a head made for him.
  SEPLAYER looks{};
  looks.HEADGEO = 1;
  looks.HAIRSTYLE = 5;
  looks.NOSEGEO = 3;
  SEPLAYER others{};
  others.HEADGEO = 3;
  others.HAIRSTYLE = 10;
  others.EYESGEO = 4;
  others.HEADWEAR = 2;
  SEPLAYER& first = MATCHSETUP.home.players[2] = looks;
  SEPLAYER& second = MATCHSETUP.home.players[3] = others;
  SEPLAYER& own = MATCHSETUP.home.players[4] = others;
  std::strcpy(first.PLAYERPKG, "plr901");
  std::strcpy(second.PLAYERPKG, "plr902");
  std::strcpy(own.PLAYERPKG, "plr903");
  CreateDirectoryA("updateplrdata", nullptr);
  for (int level = kFirstLevel; level < kFirstLevel + kLevels; ++level) {
    const std::string digit = std::to_string(level);
    const MemPtr<uint8_t> rest = Load((digit + "default.bin").c_str());
    ASSERT_TRUE(rest);
    ASSERT_TRUE(FILE_saveatomic(("updateplrdata\\" + digit + "lr903.bin").c_str(),
                                {rest.get(), size_t(MEM_blocksize(rest.get()))}));
  }
  MATCHSETUP.home.player_count = 5;
  RENDINIT_WriteHeadModels();
  for (int level = kFirstLevel; level < kFirstLevel + kLevels; ++level) {
    const std::string digit = std::to_string(level);
    const MemPtr<uint8_t> rest = Load((digit + "default.bin").c_str());
    const std::vector<VECTOR3> plainhead = Positions(rest.get());
    const auto written = [&](const std::string& name) {
      char path[kPathSize];
      const MemPtr<uint8_t> file = Load(tempdir_path(path, (digit + name).c_str()));
      return file ? Positions(file.get()) : std::vector<VECTOR3>{};
    };
    const auto shaped = [&](const SEPLAYER& player) {
      std::vector<VECTOR3> positions = plainhead;
      float measures[3] = {};
      PLRHEAD_Shape(level, positions, *PLRHEAD_Tables(level), player, measures);
      return positions;
    };
    // Both created players wear the head of their face's letter, 'b'.
    const MemPtr<uint8_t> own = Load((digit + "cpb.bin").c_str());
    ASSERT_TRUE(own);
    const std::vector<VECTOR3> headb = Positions(own.get());
    ASSERT_NE(headb, plainhead) << level;
    EXPECT_EQ(written("42.bin"), headb) << level;
    std::vector<VECTOR3> createdhead = headb;
    float measures[3] = {};
    PLRHEAD_Shape(level, createdhead, *PLRHEAD_Tables(level), created, measures);
    EXPECT_EQ(written("41.bin"), createdhead) << level;
    EXPECT_NE(createdhead, headb) << level;
    EXPECT_EQ(written("lr901.bin"), shaped(looks)) << level;
    EXPECT_EQ(written("lr902.bin"), shaped(others)) << level;
    EXPECT_NE(shaped(looks), shaped(others)) << level;
    EXPECT_EQ(written("lr903.bin"), plainhead) << level;
  }
  // Without the tables a created player keeps the head of his letter as it stands.
  RENDINIT_FreeCreatePlayerHeads();
  RENDINIT_WriteHeadModels();
  char path[kPathSize];
  const MemPtr<uint8_t> written = Load(tempdir_path(path, "441.bin"));
  const MemPtr<uint8_t> rest = Load("4cpb.bin");
  ASSERT_TRUE(written && rest);
  EXPECT_EQ(Positions(written.get()), Positions(rest.get()));
}

// Every face that a created player can pick has a head of its own: one that the body of its level
// takes, measured as the default heads are, facing out, and apart from every other in its shape.
TEST_F(HeadShapeTest, EveryCreatedFaceHasAHeadOfItsOwnShapeThatFitsTheBody) {
  PLRMODEL_LoadAll(/*frontend=*/0);
  for (int level = kFirstLevel; level < kFirstLevel + kLevels; ++level) {
    const PLAYERMODEL* body = g_playerModels.body[level].get();
    ASSERT_NE(body, nullptr) << level;
    const std::span<const int32_t> neck = g_playerModels.necks[level - kFirstLevel];
    const std::string digit = std::to_string(level);
    const MemPtr<uint8_t> plainfile = Load((digit + "default.bin").c_str());
    ASSERT_TRUE(plainfile);
    const auto plain = PLRMODEL_ReadHead({plainfile.get(), size_t(MEM_blocksize(plainfile.get()))},
                                         "default", *body, neck);
    ASSERT_TRUE(plain);
    std::vector<std::vector<VECTOR3>> heads;
    for (int h = 0; h < kCreatedHeads; ++h) {
      const std::string name = digit + "cp" + char('a' + h) + ".bin";
      HeadName asked{};
      std::copy(name.begin(), name.end(), asked.begin());
      const MemPtr<uint8_t> file(static_cast<uint8_t*>(RENDINIT_LoadHead(asked)));
      ASSERT_TRUE(file) << name << " is found where the game looks for it";
      const auto head = PLRMODEL_ReadHead({file.get(), size_t(MEM_blocksize(file.get()))},
                                          name.c_str(), *body, neck);
      ASSERT_TRUE(head) << name;
      EXPECT_EQ(head->joints, plain->joints) << name << ": the neck meets every head alike";
      float measures[3] = {};
      ASSERT_TRUE(PLRHEAD_Measures(head->positions, body->headpoints, measures));
      EXPECT_TRUE(std::equal(measures, measures + 3, head->measures)) << name;
      VECTOR3 centre{};
      for (const VECTOR3& p : head->positions) centre = centre + p;
      centre = centre * (1.f / float(head->positions.size()));
      int inward = 0;
      for (size_t v = 0; v < head->positions.size(); ++v) {
        const VECTOR3 out = head->positions[v] - centre;
        const VECTOR3& n = head->normals[v];
        inward += out.x * n.x + out.y * n.y + out.z * n.z < 0;
        EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.f, 1e-4f) << name;
      }
      EXPECT_EQ(inward, 0) << name;
      heads.push_back(head->positions);
    }
    EXPECT_EQ(heads[0], plain->positions) << "the first is the plain head";
    // Two heads read apart when some point of one lies a unit or more from where the other has it
    // (the eyes lie 18 apart).
    for (size_t a = 0; a < heads.size(); ++a)
      for (size_t b = a + 1; b < heads.size(); ++b) {
        float most = 0;
        for (size_t v = 0; v < heads[a].size(); ++v) {
          const VECTOR3 d = heads[a][v] - heads[b][v];
          most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
        EXPECT_GE(most, 1.f) << level << ": heads " << char('a' + a) << " and " << char('a' + b);
      }
  }
  PLRMODEL_FreeAll();
}

}  // namespace
