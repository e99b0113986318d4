#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "game/base/vpath.h"
#include "game/render/player/player_model.h"
#include "game/state/details.h"
#include "game/state/game_files.h"
#include "mkdata/formats/player_model_file.h"
#include "support/game_fixture.h"
#include "support/runtime.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace plrmodel;
using testing::ElementsAre;
using testing::HasSubstr;

// Each part one rigid and one weighted vertex, the head three rigid ones at the end of the
// arrays; two batches; a face point; two blended vertices; a patch.
PLAYERMODEL Fixture() {
  PLAYERMODEL model{};
  model.name = "fixture.bin";
  for (int era = 0; era < kEras; ++era)
    for (int p = 0; p < kParts; ++p) {
      PLAYERPART& part = model.parts[era][p];
      part.rigidcount = p == kHeadPart ? 3 : 1;
      part.weightedcount = 1;
      part.rigidpositions.assign(part.rigidcount, VECTOR3{float(p), float(era), 1});
      part.rigidnormals.assign(part.rigidcount, VECTOR3{0, 1, 0});
      part.weightedpositions = {{float(p), 2, 0}};
      part.weightednormals = {{1, 0, 0}};
      part.batchcount = p < 2 ? 1 : 0;
      part.firstbatch = p < 2 ? p : 0;
    }
  model.vertexcount = 26;  // 24 rigid, 2 blended
  model.firstheadvertex = 23;
  model.blendedcount = 2;
  for (int k = 0; k < kArrays; ++k)
    for (int v = 0; v < model.vertexcount; ++v)
      model.arrays[k].push_back({0, 0, 0, 0, 0xFF000000u + v, 0, float(k), 193.f / 512});
  model.arrays[1][24].v = 97.f / 256;
  model.bakedcolours.assign(model.vertexcount, 0xFF808080u);
  model.batches.resize(2);
  model.batches[0] = {{1, 2, 3}, 7, {0, 1, 2, 3, 4, 25}, {2, 1, 0, 25, 4, 3}, 0};
  model.batches[1] = {{0, 0, 0}, 0, {23, 24, 25}, {}, kHeadGroup | kHeadBase};
  model.facepoints = {{1, 1, {0, 2}, {50.f}}};
  model.influencecounts = {2, 1};
  model.influences = {{0, 0.5f}, {21, 0.5f}, {3, 1.f}};
  model.shiftlist = {5, 6};
  UVPATCH patch{4, {}};
  for (int k = 0; k < kArrays; ++k) patch.uv[k][0] = patch.uv[k][1] = 0.1f * k;
  model.patches = {patch};
  model.facing[0] = 0;
  model.facing[1] = 1;
  model.facing[2] = 2;
  model.facing[3] = 3;
  model.headpoints = {0, 1, 2, 2, 1};
  return model;
}

class PlayerModelTest : public RuntimeTest {
 protected:
  void TearDown() override {
    PLRMODEL_FreeAll();
    std::memset(g_playerModels.isreferee, 0, sizeof g_playerModels.isreferee);
    RuntimeTest::TearDown();
  }
  PlayerModelPtr Read(const mkdata::Bytes& bytes) {
    return PLRMODEL_ReadModel(bytes, "fixture.bin");
  }
  void ExpectRefused(const mkdata::Bytes& bytes, const char* what) {
    EXPECT_EQ(Read(bytes), nullptr) << what;
    EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("PLRMODEL - BAD PLAYER FILE fixture.bin (" +
                                                     std::string(what))))
        << what;
  }
};

uint32_t WordAt(const mkdata::Bytes& bytes, size_t offset) {
  uint32_t value;
  std::memcpy(&value, &bytes[offset], 4);
  return value;
}
void SetWord(mkdata::Bytes& bytes, size_t offset, uint32_t value) {
  std::memcpy(&bytes[offset], &value, 4);
}

TEST_F(PlayerModelTest, WhatIsWrittenReadsBackAsItWas) {
  const PLAYERMODEL fixture = Fixture();
  const mkdata::Bytes bytes = mkdata::WritePlayerModel(fixture);
  PlayerModelPtr model = Read(bytes);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->vertexcount, 26);
  EXPECT_EQ(model->blendedcount, 2);
  EXPECT_EQ(model->arrays[5][7].colour, 0xFF000007u);
  EXPECT_EQ(model->arrays[5][7].u, 5.0f);
  EXPECT_EQ(model->bakedcolours, fixture.bakedcolours);
  ASSERT_EQ(model->batches.size(), 2u);
  EXPECT_EQ(model->batches[0].triangles, fixture.batches[0].triangles);
  EXPECT_EQ(model->batches[0].reversed, fixture.batches[0].reversed);
  EXPECT_EQ(model->batches[0].centre, (VECTOR3{1, 2, 3}));
  EXPECT_TRUE(model->batches[1].reversed.empty());
  EXPECT_EQ(model->batches[1].flags, kHeadGroup | kHeadBase);
  EXPECT_EQ(model->parts[2][kHeadPart].rigidpositions, fixture.parts[2][kHeadPart].rigidpositions);
  EXPECT_EQ(model->parts[0][1].firstbatch, 1);
  EXPECT_EQ(model->parts[0][1].batchcount, 1);
  ASSERT_EQ(model->facepoints.size(), 1u);
  EXPECT_EQ(model->facepoints[0].vertices, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(model->facepoints[0].weights, (std::vector<float>{50.f}));
  EXPECT_EQ(model->influencecounts, fixture.influencecounts);
  ASSERT_EQ(model->influences.size(), 3u);
  EXPECT_EQ(model->influences[1].index, 21);
  EXPECT_EQ(model->patches[0].uv[3][1], 0.3f);
  EXPECT_EQ(model->facing[3], 3);
  EXPECT_EQ(model->headpoints, fixture.headpoints);
  EXPECT_EQ(model->OutputTotal(0), 24 + 2);
  EXPECT_EQ(model->WeightedTotal(0), 22);
  EXPECT_EQ(mkdata::WritePlayerModel(*model), bytes);
}

// Every era is drawn, so the largest of them sizes what a model needs, not the first.
TEST_F(PlayerModelTest, TheLargestEraSizesWhatTheModelNeeds) {
  PLAYERMODEL fixture = Fixture();
  PLAYERPART& fewer = fixture.parts[0][4];
  fewer.rigidcount = 0;
  fewer.rigidpositions.clear();
  fewer.rigidnormals.clear();
  PLAYERPART& more = fixture.parts[1][3];
  more.weightedcount = 2;
  more.weightedpositions.resize(2);
  more.weightednormals.resize(2);
  const PlayerModelPtr model = Read(mkdata::WritePlayerModel(fixture));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->OutputTotal(0), 25);
  EXPECT_EQ(model->MostOutput(), 26);
  EXPECT_EQ(model->WeightedTotal(0), 22);
  EXPECT_EQ(model->MostWeighted(), 23);
}

TEST_F(PlayerModelTest, AFileCutAnywhereIsRefused) {
  const mkdata::Bytes whole = mkdata::WritePlayerModel(Fixture());
  for (size_t length = 0; length < whole.size(); length += 4) {
    EXPECT_EQ(Read(mkdata::Bytes(whole.begin(), whole.begin() + length)), nullptr) << length;
    EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("BAD PLAYER FILE fixture.bin"))) << length;
  }
}

TEST_F(PlayerModelTest, ABadCountOrIndexIsRefusedByName) {
  const struct {
    const char* what;
    void (*damage)(PLAYERMODEL&);
  } kCases[] = {
      {"triangle vertex", [](PLAYERMODEL& m) { m.batches[0].triangles[5] = 26; }},
      {"triangle vertex", [](PLAYERMODEL& m) { m.batches[0].reversed[0] = -1; }},
      {"part batch count", [](PLAYERMODEL& m) { m.parts[1][1].batchcount = 2; }},
      {"head vertices", [](PLAYERMODEL& m) { m.firstheadvertex = 24; }},
      {"face point vertex", [](PLAYERMODEL& m) { m.facepoints[0].vertices[1] = 3; }},
      {"influence index", [](PLAYERMODEL& m) { m.influences[2].index = 22; }},
      {"negative influence count", [](PLAYERMODEL& m) { m.influencecounts[1] = -1; }},
      {"patch vertex", [](PLAYERMODEL& m) { m.patches[0].vertex = 26; }},
      {"facing vertex", [](PLAYERMODEL& m) { m.facing[2] = 99; }},
      {"head point", [](PLAYERMODEL& m) { m.headpoints[4] = 3; }},  // the head has three
      {"head point", [](PLAYERMODEL& m) { m.headpoints[1] = -2; }},
      {"shift list vertex", [](PLAYERMODEL& m) { m.shiftlist[0] = 30; }},
      {"era vertices",
       [](PLAYERMODEL& m) {
         PLAYERPART& part = m.parts[2][5];  // a third era larger than the screen vertices
         part.rigidcount = 2;
         part.rigidpositions.resize(2);
         part.rigidnormals.resize(2);
       }},
  };
  for (const auto& c : kCases) {
    PLAYERMODEL model = Fixture();
    c.damage(model);
    ExpectRefused(mkdata::WritePlayerModel(model), c.what);
  }

  mkdata::Bytes bytes = mkdata::WritePlayerModel(Fixture());
  SetWord(bytes, 2196, WordAt(bytes, 2196) + 4);  // arrays not a whole number of vertices apart
  ExpectRefused(bytes, "array size");
  bytes = mkdata::WritePlayerModel(Fixture());
  SetWord(bytes, kPartTable + kPartBytes + 28, WordAt(bytes, 24) + 4);
  ExpectRefused(bytes, "part batch offset");
  bytes = mkdata::WritePlayerModel(Fixture());
  SetWord(bytes, 20, 0x7FFFFFFF);
  ExpectRefused(bytes, "batch table");
}

TEST_F(PlayerModelTest, PatchRecordsWithoutACountAreNotFollowed) {
  PLAYERMODEL fixture = Fixture();
  fixture.facing[0] = -1;
  fixture.facing[1] = 1234;  // unread when the first is -1
  mkdata::Bytes bytes = mkdata::WritePlayerModel(fixture);
  SetWord(bytes, 2224, 0);
  SetWord(bytes, 2228, 0xFFFFFFF0u);
  PlayerModelPtr model = Read(bytes);
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->patches.empty());
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(PlayerModelTest, TheFaceRepairTouchesOnlyTheHeadInTheFirstTwoArrays) {
  PlayerModelPtr model = Read(mkdata::WritePlayerModel(Fixture()));
  ASSERT_NE(model, nullptr);
  PLRMODEL_RepairFace(model.get());
  EXPECT_EQ(model->arrays[0][23].v, 49.f / 128);
  EXPECT_EQ(model->arrays[0][25].v, 49.f / 128);
  EXPECT_EQ(model->arrays[0][22].v, 193.f / 512);  // not the head's
  EXPECT_EQ(model->arrays[1][23].v, 193.f / 512);  // array 1 mends only 97/256
  EXPECT_EQ(model->arrays[1][24].v, 49.f / 128);
  for (int k = 2; k < kArrays; ++k) EXPECT_EQ(model->arrays[k][23].v, 193.f / 512) << k;

  PLRMODEL_ApplyPatches(model.get());
  for (int k = 0; k < kArrays; ++k) EXPECT_EQ(model->arrays[k][4].u, 0.1f * k) << k;
}

TEST_F(PlayerModelTest, VertexColoursFollowTheDriverAndTheLighting) {
  PlayerModelPtr model = Read(mkdata::WritePlayerModel(Fixture()));
  ASSERT_NE(model, nullptr);
  const bool soft = g_bSoftDriver;
  const uint8_t lighting = DETAILSVARS.rtplayerlighting;
  const struct {
    bool soft;
    uint8_t lighting;
    uint32_t colour;
  } kCases[] = {{false, 1, 0xFF000009u}, {false, 0, 0xFF808080u}, {true, 0, 0xFFFFFFFFu}};
  for (const auto& c : kCases) {
    g_bSoftDriver = c.soft;
    DETAILSVARS.rtplayerlighting = c.lighting;
    PLRMODEL_InitVertexColours(model.get());
    EXPECT_EQ(model->arrays[4][9].colour, c.colour) << c.soft << int(c.lighting);
  }
  g_bSoftDriver = soft;
  DETAILSVARS.rtplayerlighting = lighting;
}

TEST_F(PlayerModelTest, SelectionFallsForwardToTheNextLoadedLevel) {
  const PLAYERMODEL fixture = Fixture();
  g_playerModels.body[0] = std::make_unique<PLAYERMODEL>(fixture);
  g_playerModels.body[4] = std::make_unique<PLAYERMODEL>(fixture);
  for (int level : {1, 3, 4})
    g_playerModels.referee[level] = std::make_unique<PLAYERMODEL>(fixture);
  g_playerModels.isreferee[kRefereeSlot] = true;
  const struct {
    int slot, level, near, found;
    PlayerModelPtr* table;
  } kCases[] = {
      {0, 2, 0, 4, g_playerModels.body},
      {0, 0, 0, 0, g_playerModels.body},
      {kRefereeSlot, 0, 0, 1, g_playerModels.referee},
      {kRefereeSlot, 2, 0, 3, g_playerModels.referee},
      {kRefereeSlot, 2, 1, 4, g_playerModels.body},
  };
  for (const auto& c : kCases) {
    int level = c.level;
    EXPECT_EQ(PLRMODEL_SelectModel(c.slot, &level, c.near), c.table[c.found].get()) << c.level;
    EXPECT_EQ(level, c.found);
  }
  PLRMODEL_FreeAll();
  int level = 2;
  EXPECT_EQ(PLRMODEL_SelectModel(0, &level, 0), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("Unable to locate a valid player model")));
}

TEST_F(PlayerModelTest, SkeletonsHangTheirBonesFromTheGamesParents) {
  SKELETON skeleton{};
  skeleton.position = {0, 216, 0};
  for (int b = 0; b < kParts; ++b) skeleton.bones[b].offset[1] = static_cast<int16_t>(-b);
  const mkdata::Bytes bytes = mkdata::WriteSkeleton(skeleton);
  ASSERT_EQ(bytes.size(), size_t{kSkeletonBytes});
  auto read = PLRMODEL_ReadSkeleton(bytes, "skeleton.bin");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->position.y, 216.f);
  EXPECT_EQ(read->bones[21].offset[1], -21);
  const int kParents[kParts] = {-1, 0,  1,  2,  3,  -1, 5,  6,  7,  8,  -1,
                                10, 11, 12, 11, 14, 15, 16, 11, 18, 19, 20};
  for (int b = 0; b < kParts; ++b) EXPECT_EQ(read->bones[b].parent, kParents[b]) << b;
  EXPECT_EQ(PLRMODEL_ReadSkeleton(std::span(bytes).first(bytes.size() - 2), "skeleton.bin"),
            nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("BAD PLAYER FILE skeleton.bin")));

  // A bone at no number would take the players off the screen.
  skeleton.bones[7].position.x = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(PLRMODEL_ReadSkeleton(mkdata::WriteSkeleton(skeleton), "skeleton.bin"), nullptr);
  skeleton.bones[7].position.x = 0;
  skeleton.rotation[4] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(PLRMODEL_ReadSkeleton(mkdata::WriteSkeleton(skeleton), "skeleton.bin"), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("skeleton.bin (a number that is not finite)"),
                                         HasSubstr("skeleton.bin (a number that is not finite)")));
}

TEST_F(PlayerModelTest, HandsAndNecksAreCheckedAgainstTheirBody) {
  PLAYERMODEL body = Fixture();
  HANDS hands{};
  for (auto& hand : hands.poses)
    for (HANDPOSE& pose : hand) {
      pose.positions = {{1, 2, 3}};
      pose.normals = {{0, 0, 1}};
      for (auto& run : pose.runs) run = {{0, 0, 0, 0, 0xFFFFFFFFu, 0, 0.5f, 0.5f}};
      pose.firstvertex = 17;
    }
  hands.poses[1][4].positions[0].x = 9;
  auto read = PLRMODEL_ReadHands(mkdata::WriteHands(hands), "3hands.bin", body);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->poses[1][4].positions[0].x, 9.f);
  EXPECT_EQ(read->poses[0][2].runs[5][0].u, 0.5f);
  EXPECT_EQ(read->current[0], -1);

  hands.poses[0][3].firstvertex = 26;  // one hand vertex past the arrays
  EXPECT_EQ(PLRMODEL_ReadHands(mkdata::WriteHands(hands), "3hands.bin", body), nullptr);
  hands.poses[0][3].firstvertex = 17;
  body.parts[0][kHandParts[1]].rigidcount = 2;  // more than the file holds
  EXPECT_EQ(PLRMODEL_ReadHands(mkdata::WriteHands(hands), "3hands.bin", body), nullptr);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("BAD PLAYER FILE 3hands.bin (hand first"),
                                         HasSubstr("BAD PLAYER FILE 3hands.bin")));

  std::vector<int32_t> links;
  EXPECT_TRUE(
      PLRMODEL_ReadNeck(mkdata::WriteNeck(std::vector<int32_t>{4}), "2neck.bin", body, &links));
  EXPECT_EQ(links, (std::vector<int32_t>{4}));
  EXPECT_FALSE(
      PLRMODEL_ReadNeck(mkdata::WriteNeck(std::vector<int32_t>{4, -1}), "2neck.bin", body, &links));
  EXPECT_FALSE(
      PLRMODEL_ReadNeck(mkdata::WriteNeck(std::vector<int32_t>{-2}), "2neck.bin", body, &links));
  EXPECT_EQ(links, (std::vector<int32_t>{4}));
  EXPECT_EQ(errors.Take().size(), 2u);
}

}  // namespace

class PlayerModelLoadTest : public GameTest {
 protected:
  void TearDown() override { PLRMODEL_FreeAll(); }
};

TEST_F(PlayerModelLoadTest, EachSlotGetsItsOwnShippedSkeletonAndLosesItWhenFreed) {
  PLRMODEL_LoadAll(1);
  for (int slot = 0; slot < kSlots; ++slot) {
    ASSERT_NE(g_playerModels.skeletons[slot], nullptr) << slot;
    EXPECT_EQ(g_playerModels.skeletons[slot]->bones[kHeadPart].parent, kNeckPart);
    EXPECT_EQ(g_playerModels.skeletons[slot]->bones[kHeadPart].offset[1], 42);
  }
  EXPECT_NE(g_playerModels.skeletons[0].get(), g_playerModels.skeletons[1].get());
  EXPECT_TRUE(g_playerModels.isreferee[kRefereeSlot]);
  PLRMODEL_FreeAll();
  EXPECT_EQ(g_playerModels.skeletons[kRefereeSlot], nullptr);
}

TEST_F(PlayerModelLoadTest, ACutSkeletonIsRefusedByName) {
  char path[kPathSize];
  ASSERT_TRUE(
      FILE_saveatomic(VPATH_MakePath(path, gamefile::kSkeleton.folder, gamefile::kSkeleton.name),
                      std::vector<uint8_t>(100, 0)));
  PLRMODEL_LoadAll(0);
  EXPECT_EQ(g_playerModels.skeletons[0], nullptr);
  const std::vector<std::string> reports = errors.Take();
  ASSERT_EQ(reports.size(), size_t{kSlots});
  EXPECT_THAT(reports[0], HasSubstr("BAD PLAYER FILE skeleton.bin (short skeleton)"));
}

TEST_F(PlayerModelLoadTest, AMatchLoadsEveryShippedBodyWithHandsNecksAndDefaultHeadsThatFitIt) {
  char heads[kPathSize];
  VPATH_MakePath(heads, gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
  int archive = 0;
  ASSERT_TRUE(FILE_openarchive(heads, 0, kFileDefaultPriority, &archive));
  PLRMODEL_LoadAll(0);
  FILE_closearchive(archive, kFileDefaultPriority);
  for (int level = 0; level < kLevels; ++level) ASSERT_NE(g_playerModels.body[level], nullptr);
  for (int level : {1, 3, 4}) EXPECT_NE(g_playerModels.referee[level], nullptr) << level;
  for (int level : {0, 2}) EXPECT_EQ(g_playerModels.referee[level], nullptr) << level;
  EXPECT_NE(g_playerModels.reflection, nullptr);
  EXPECT_NE(g_playerModels.shadow, nullptr);
  EXPECT_NE(g_playerModels.plainlow, nullptr);
  for (int level : {3, 4}) EXPECT_NE(g_playerModels.hands[level], nullptr) << level;
  for (int i = 0; i < kNecks; ++i) EXPECT_FALSE(g_playerModels.necks[i].empty()) << i;
  EXPECT_TRUE(errors.Take().empty());
  for (int h = 0; h < kHeadRuns; ++h) {
    const HEADMODEL* head = g_playerModels.defaultheads[h].get();
    ASSERT_NE(head, nullptr) << h;
    const PLAYERMODEL& body = *g_playerModels.body[h + 2];
    EXPECT_EQ(std::ssize(head->joints), body.parts[0][kNeckPart].weightedcount) << h;
    // Worn by the body as it stands, the default head leaves it as it was built.
    EXPECT_EQ(head->positions, body.parts[0][kHeadPart].rigidpositions) << h;
  }
  PLRMODEL_FreeAll();
  EXPECT_EQ(g_playerModels.defaultheads[0], nullptr);
}

TEST_F(PlayerModelTest, AHeadThatDoesNotFitItsBodyIsRefusedByName) {
  const PLAYERMODEL body = Fixture();
  HEADMODEL head{};
  head.positions = head.normals = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  head.weighted = {{0, 1, 0}};
  head.joints = {{0, 0, 0}, {0, 22, 4}};
  for (auto& run : head.runs) run.assign(3, BRAXELVERTEX{0, 0, 0, 0, 0xFFFFFFFFu, 0, 0.25f, 0.5f});
  const std::vector<int32_t> neck{1};
  auto read = PLRMODEL_ReadHead(mkdata::WriteHead(head), "2lr096.bin", body, neck);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->joints[1].y, 22.f);
  EXPECT_EQ(read->runs[2][1].u, 0.25f);

  HEADMODEL small = head;
  small.positions.pop_back();  // the body's head part has three
  EXPECT_EQ(PLRMODEL_ReadHead(mkdata::WriteHead(small), "2lr096.bin", body, neck), nullptr);
  const std::vector<int32_t> far{5};  // a joint point that the head does not hold
  EXPECT_EQ(PLRMODEL_ReadHead(mkdata::WriteHead(head), "2lr096.bin", body, far), nullptr);
  EXPECT_THAT(errors.Take(),
              ElementsAre(HasSubstr("BAD PLAYER FILE 2lr096.bin (not the body's head vertices"),
                          HasSubstr("BAD PLAYER FILE 2lr096.bin (head joint points")));
}
