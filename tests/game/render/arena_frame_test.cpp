#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/render/arena/basket.h"
#include "game/render/camera.h"
#include "game/render/frame/game_frame.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/texture_budget.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "support/driver_test.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/texture/dtex.h"

namespace {

// A match in a team's arena, from the arena files that the game ships.
class ArenaFrameTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // Without an install.dat the game's folders are the drive's top.
    for (const char* name :
         {"common.viv", "teamdata.viv", "crdanim.viv", "stadlights.bin", "rohlights.bin"}) {
      const std::string staged =
          std::string(name) == "teamdata.viv" ? "demo/teamdata/" : "demo/miscgame/";
      CopyFromStage(staged + name);
      WriteScratchFile(name, ReadScratchBytes(staged + name));
    }
    DISPLAYINFO.screen_width = 640;
    DISPLAYINFO.screen_height = 480;
    DETAILSVARS = {};
    DETAILSVARS.resolution = kResolutionFull;
    DETAILSVARS.BB_stands = 1;
    DETAILSVARS.crowddetail = 2;
    GAMESETUP = {};
    MATCHGLOBALS = {};
    MATCHSETUP = {};
    feglobal = {};
    std::strcpy(feglobal.basefolder, "C:\\GAME");
    if (!FELOCK) FELOCK = CRITSECT_create();
    FILESYS_init(0, 0, 128);
    for (const char* archive :
         {"C:\\GAME\\common.viv", "C:\\GAME\\teamdata.viv", "C:\\GAME\\crdanim.viv"}) {
      int handle = 0;
      ASSERT_TRUE(FILE_openarchive(archive, 0, kFileDefaultPriority, &handle)) << archive;
      archives_.push_back(handle);
    }
    std::strcpy(MATCHSETUP.court_code, "rd");
    std::strcpy(MATCHSETUP.home_team.location.model, "STAA");
    DETAILSVARS.crowdanim = std::string(GetParam()) == "rastd6z";
  }
  void TearDown() override {
    for (int handle : archives_) FILE_closearchive(handle, kFileDefaultPriority);
    FILESYS_shutdown();
    g_arena = {};
    DriverTest::TearDown();
  }

  // From up in the stands behind one baseline, or from straight above centre court.
  platform::Frame Look(const char* arena, bool above, const std::string& name) {
    char code[3] = {arena[0], arena[1], 0};
    g_bInMatch = true;
    RENDER_Init(false, code, "xx", "xx");
    // As the match's start does once the renderer runs.
    TexMem_RegisterSlotTypes();
    DTEX_upload();
    EXPECT_NE(g_arena.background, nullptr) << "the court of " << arena;
    EXPECT_NE(g_basketSlots[kBasketRing], nullptr) << "the basket";
    for (CAMREC& camera : g_cameras) {
      camera = {};
      camera.pose = above ? CAMPOSE{0, 0, 9000 << 13, 0, -16384 << 16, 65536}
                          : CAMPOSE{-4600 << 13, 0, 1400 << 13, 16384 << 16, -3000 << 16, 65536};
    }
    g_currentCamera = &g_cameras[0];
    MATCHGLOBALS.drawflag = 1;
    Draw_GameFrame();
    platform::Frame frame = platform::ShownFrame();
    if (const char* folder = std::getenv("KOV_SHOTS"))
      SavePng565(std::string(folder) + "/" + name + "_" + GetParam() + ".png", frame.pixels.data(),
                 frame.width, frame.height);
    g_bInMatch = false;
    RENDER_Shutdown();
    return frame;
  }

  std::vector<int> archives_;
};

struct Rgb {
  int red, green, blue;  // 0-31, 0-63, 0-31
};
Rgb At(const platform::Frame& frame, int x, int y) {
  const uint32_t pixel = frame.pixels[y * frame.width + x];
  return {static_cast<int>(pixel >> 11 & 31), static_cast<int>(pixel >> 5 & 63),
          static_cast<int>(pixel & 31)};
}

TEST_P(ArenaFrameTest, AHomeArenaShowsItsCourtTheFarBasketAndNotTheFrameRightBeforeTheCamera) {
  const platform::Frame frame = Look("LL", false, "arena_ll");
  const Rgb wood = At(frame, 120, 300), key = At(frame, 320, 440), padding = At(frame, 320, 135);
  EXPECT_GT(wood.red * 2, wood.blue * 2 + 20) << "hardwood";
  EXPECT_GT(key.blue, key.red) << "the key in the home side's teal";
  EXPECT_GT(padding.blue, padding.red + 8) << "the far stanchion's padding";
  const Rgb under_near_board = At(frame, 320, 400);
  EXPECT_GT(under_near_board.blue, under_near_board.red)
      << "the near stanchion, low behind the camera's baseline, is not drawn";
}

TEST_P(ArenaFrameTest, TheCourtSeenFromAbove) {
  const platform::Frame frame = Look("LL", true, "arena_ll_above");
  const Rgb centre = At(frame, 320, 240);
  EXPECT_GT(centre.red, centre.blue) << "the logo's inner circle in the home side's gold";
}

RUN_WITH_EACH_DRIVER(ArenaFrameTest);

}  // namespace
