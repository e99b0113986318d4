#include <gtest/gtest.h>

#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/base/vpath.h"
#include "game/state/game_files.h"
#include "support/game_fixture.h"
#include "vaun/file/loading/whole_file.h"

namespace {

class MocapLoadTest : public GameTest {
 protected:
  static void Ship(const GameFile& file, std::vector<uint8_t> bytes) {
    char path[kPathSize];
    ASSERT_TRUE(FILE_saveatomic(VPATH_MakePath(path, file.folder, file.name), bytes));
  }
};

TEST_F(MocapLoadTest, TheShippedBanksLoadForTheFrontEndAndForAMatch) {
  ASSERT_TRUE(MOCAP_Load(1)) << MOCAP_LastError();
  EXPECT_NE(MOCAP_Clip(clip::kFrontEndStand), nullptr);
  EXPECT_EQ(MOCAP_Clip(clip::kMatchStand), nullptr);
  ASSERT_TRUE(MOCAP_Load(0)) << MOCAP_LastError();
  EXPECT_NE(MOCAP_Clip(clip::kMatchStand), nullptr);
  EXPECT_NE(MOCAP_FaceClip(faceclip::kCount - 1), nullptr);
}

TEST_F(MocapLoadTest, ADamagedFaceBankIsRefusedByItsName) {
  ASSERT_TRUE(MOCAP_Load(0));
  Ship(gamefile::kFaceClips, {'K', 'Z', 'F', 'B', 69, 0, 0, 0});
  EXPECT_FALSE(MOCAP_Load(0));
  EXPECT_NE(MOCAP_LastError().find("fanimnul.bin"), std::string::npos);
  EXPECT_NE(MOCAP_FaceClip(0), nullptr);  // the bank loaded before stays
}

}  // namespace
