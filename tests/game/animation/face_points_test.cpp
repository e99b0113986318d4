// The shipped bodies carry the face points that the face clips move.

#include <gtest/gtest.h>

#include "game/animation/animation.h"
#include "game/base/vpath.h"
#include "game/render/player/player_face.h"
#include "game/render/player/player_model.h"
#include "game/state/game_files.h"
#include "support/game_fixture.h"
#include "vaun/file/devices/blocking_file.h"

namespace {

using namespace plrmodel;

constexpr int kJaw = 0, kLeftEye = 1, kRightEye = 2, kLeftBrow = 3, kNose = 13;
constexpr int kFaceRoar = 28;  // a face clip whose mouth opens wide

class FacePoints : public GameTest {
 protected:
  void SetUp() override {
    char heads[kPathSize];
    VPATH_MakePath(heads, gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
    int archive = 0;
    ASSERT_TRUE(FILE_openarchive(heads, 0, kFileDefaultPriority, &archive));
    PLRMODEL_LoadAll(0);
    FILE_closearchive(archive, kFileDefaultPriority);
    ASSERT_TRUE(MOCAP_Load(0)) << MOCAP_LastError();
  }
  void TearDown() override { PLRMODEL_FreeAll(); }
};

const VECTOR3& Corner(const PLAYERMODEL& body, int point) {
  return body.parts[0][kHeadPart].rigidpositions[size_t(body.facepoints[point].vertices[0])];
}

TEST_F(FacePoints, EveryBodyHasTheFacesPointsWhereAFaceHasThem) {
  for (int level = 0; level < kLevels; ++level) {
    const PLAYERMODEL& body = *g_playerModels.body[level];
    ASSERT_EQ(body.facepoints.size(), size_t{plrface::kPoints}) << level;
    for (int point : {kJaw, kLeftEye, kRightEye, kLeftBrow, kNose})
      ASSERT_EQ(body.facepoints[point].rigid, 1) << level << " " << point;
    EXPECT_GT(Corner(body, kNose).z, 0) << "the nose is at the front";
    EXPECT_LT(Corner(body, kLeftEye).x, 0) << "his left is towards -x";
    EXPECT_GT(Corner(body, kRightEye).x, 0);
    EXPECT_LT(Corner(body, kJaw).y, Corner(body, kNose).y);
    EXPECT_GT(Corner(body, kLeftBrow).y, Corner(body, kLeftEye).y);
  }
}

TEST_F(FacePoints, AFaceClipMovesAPlayersOwnHead) {
  const int level = kLevels - 1;
  PLAYERMODEL& body = *g_playerModels.body[level];
  const HEADMODEL& head = *g_playerModels.defaultheads[level - 2];
  ACTOR actor{};
  ANIM_Reset(&actor);
  ANIM_SetFace(&actor, kFaceRoar, 0);
  for (int tick = 0; tick < 20; ++tick) ANIM_Advance(&actor, 0);
  actor.blink = 0;
  PLRFACE_Build(head, &body, actor, nullptr);
  const std::vector<VECTOR3>& moved = body.parts[0][kHeadPart].rigidpositions;
  const size_t jaw = size_t(body.facepoints[kJaw].vertices[0]);
  EXPECT_LT(moved[jaw].y, head.positions[jaw].y - 0.5f) << "the mouth opens";
  size_t still = 0;
  for (size_t v = 0; v < moved.size(); ++v) still += moved[v] == head.positions[v];
  EXPECT_GT(still, moved.size() / 2) << "the back of the head stays";
}

}  // namespace
