#include <gtest/gtest.h>

#include <cstring>

#include "game/render/arena/ad_boards.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/state/details.h"
#include "game/state/replay.h"

namespace {

// Boards a quad each: behind a baseline facing the court, beside centre court, and far down a
// side, their top-left corner first and round to the top right.
MODELPIECE BoardPiece() {
  MODELPIECE piece{};
  std::strncpy(piece.name, "aann1boards", sizeof piece.name);
  piece.vertexsets = 2;
  MODELPART& part = piece.parts.emplace_back();
  const float boards[][2] = {{-300, 3328}, {1792, 500}, {1792, 2400}};  // x, z of the left end
  for (const auto& [x, z] : boards) {
    const bool across = z > 3008;
    for (int k = 0; k < 4; ++k) {
      const float along = k >= 2 ? 600 : 0;
      piece.positions.push_back(
          {across ? x + along : x, k == 0 || k == 3 ? 100.0f : 0, across ? z : z + along});
      part.quads.push_back(static_cast<int>(piece.positions.size()) - 1);
    }
  }
  piece.vertexcount = static_cast<int>(piece.positions.size());
  piece.duplicates.assign(piece.vertexcount, 0);
  piece.vertices.resize(2 * piece.vertexcount);
  return piece;
}

class AdBoardsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DETAILSVARS = {};
    DETAILSVARS.texturedetail = 2;
    DETAILSVARS.boardanim = 1;
    REPLAYDATA = {};
    RAND_SeedWith(77);
    g_arena = {};
    g_arena.boards = &piece_;
    ARENA_SetupAdBoards();
  }
  void TearDown() override {
    ARENA_FreeAdBoards();
    g_arena = {};
    REPLAYDATA = {};
  }

  // Runs the boards through one whole show and roll.
  void NextPanel() {
    ARENA_AnimateAdBoardsBy(7201);
    for (int i = 0; i < 20; ++i) ARENA_AnimateAdBoardsBy(8);
  }

  MODELPIECE piece_ = BoardPiece();
};

TEST_F(AdBoardsTest, TheBoardsByTheCourtsMiddleAndAcrossTheEndShowTheirOwnPanels) {
  ASSERT_EQ(ARENA_BoardCount(), 3);
  EXPECT_EQ(ARENA_Board(0).program, 1) << "across the end, facing the court";
  EXPECT_EQ(ARENA_Board(1).program, 1) << "beside centre court";
  EXPECT_EQ(ARENA_Board(2).program, 0) << "far down the side";
  EXPECT_GE(ARENA_Board(0).panel, 4);
  EXPECT_EQ(ARENA_Board(0).panel, ARENA_Board(1).panel) << "one program for all";
  EXPECT_LT(ARENA_Board(2).panel, 4);
}

TEST_F(AdBoardsTest, APanelShowsAMinuteThenTheNextRollsInAndEachProgramWrapsAround) {
  int shared = ARENA_Board(2).panel, own = ARENA_Board(0).panel;
  for (int roll = 0; roll < 14; ++roll) {
    ARENA_AnimateAdBoardsBy(7000);
    EXPECT_EQ(ARENA_Board(2).scroll, 0) << "still showing";
    NextPanel();
    shared = shared == 3 ? 0 : shared + 1;
    own = own == 15 ? 4 : own + 1;
    ASSERT_EQ(ARENA_Board(2).panel, shared) << roll;
    ASSERT_EQ(ARENA_Board(0).panel, own) << roll;
  }
  // The coordinates of the panel, the same in the reflection.
  const BRAXELVERTEX& top_left = piece_.vertices[8];
  const float row = static_cast<float>(shared & 7);
  EXPECT_FLOAT_EQ(top_left.v, (32 * row + 0.5f) / 256);
  EXPECT_FLOAT_EQ(piece_.vertices[8 + piece_.vertexcount].v, top_left.v);
  EXPECT_FLOAT_EQ(piece_.vertices[10].u, 127.5f / 256);
}

TEST_F(AdBoardsTest, SwitchingTheRollOffMidwaySnapsToTheNextPanelAndAReplayStartsNone) {
  const int panel = ARENA_Board(2).panel;
  ARENA_AnimateAdBoardsBy(7201);
  ARENA_AnimateAdBoardsBy(20);
  ASSERT_GT(ARENA_Board(2).scroll, 0);
  DETAILSVARS.boardanim = 0;
  ARENA_AnimateAdBoardsBy(1);
  EXPECT_EQ(ARENA_Board(2).scroll, 0);
  EXPECT_EQ(ARENA_Board(2).panel, panel == 3 ? 0 : panel + 1);

  DETAILSVARS.boardanim = 1;
  REPLAYDATA.transport = kReplayActive | kReplayPlay;
  ARENA_AnimateAdBoardsBy(9000);
  EXPECT_EQ(ARENA_Board(2).scroll, 0) << "no board rolls during a replay";
}

}  // namespace
