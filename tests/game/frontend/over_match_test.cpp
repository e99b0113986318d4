// A screen over a suspended match has the match as its background.
#include <gmock/gmock.h>

#include <vector>

#include "front_end_test.h"
#include "game/frontend/screen_switch.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/replay.h"
#include "game/state/screen_id.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/texture/render_state.h"

using testing::ElementsAre;

namespace {

// The match below: its cameras move while `moving` says so, and each picture of it is red.
struct FakeMatch {
  static inline bool moving;
  static inline std::vector<bool> draws;  // the full flag of each call

  static int UpdateCameras() { return moving ? 1 : 0; }
  static int DrawPausedFrame(bool full) {
    draws.push_back(full);
    if (!full) return 1;
    RENDER_DrawRect(0, 0, static_cast<float>(DISPLAYINFO.screen_width),
                    static_cast<float>(DISPLAYINFO.screen_height), 0xFFFF0000);
    return 0;
  }
  static constexpr FEMATCHCALLS kCalls = {UpdateCameras, DrawPausedFrame};
};

class OverMatch : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    FE_SetInteractive(true, 0, false);
    FakeMatch::moving = false;
    FakeMatch::draws.clear();
    REPLAYDATA.transport = 0;
    SCREEN_Set(kScreenPause);
    g_bInMatch = true;
    FE_SetMatchCalls(&FakeMatch::kCalls);
  }

  void TearDown() override {
    FE_SetMatchCalls(nullptr);
    g_bInMatch = false;
    REPLAYDATA.transport = 0;
    FrontEndTest::TearDown();
  }
};
RUN_WITH_EACH_DRIVER(OverMatch);

TEST_P(OverMatch, TheMatchIsTheBackgroundAndIsDrawnAgainOnlyWhenAskedOnTheSoftwareDriver) {
  EXPECT_EQ(Render([] {}, "over_match").at(320, 240), kRed);
  ASSERT_THAT(FakeMatch::draws, ElementsAre(true));

  // Nothing has moved: the software driver keeps the picture that it has; a card draws each frame
  // whole.
  FakeMatch::draws.clear();
  EXPECT_EQ(FE_StepScene(false), !g_bSoftDriver);
  FakeMatch::moving = true;
  EXPECT_TRUE(FE_StepScene(false));
  FakeMatch::moving = false;
  REPLAYDATA.transport = kReplayActive | kReplayPlay;
  EXPECT_TRUE(FE_StepScene(false));
  EXPECT_THAT(FakeMatch::draws, ElementsAre(!g_bSoftDriver, true, true));
}

TEST_P(OverMatch, IsLeftToTheScreensThatShowAPlayerOfTheirOwnAndToTheFrontEndsOwnScreens) {
  EXPECT_TRUE(FE_IsOverMatch());
  for (const int screen : {+kScreenKeyPlayers, +kScreenPlayerOfGame}) {
    SCREEN_Set(screen);
    EXPECT_FALSE(FE_IsOverMatch()) << screen;
  }
  SCREEN_Set(kScreenPause);
  g_bInMatch = false;
  EXPECT_FALSE(FE_IsOverMatch());
  g_bInMatch = true;
  FE_SetMatchCalls(nullptr);
  EXPECT_FALSE(FE_IsOverMatch());
}

// The match's view was set for the screen that it began on, and takes the new size before it is
// drawn again.
TEST_P(OverMatch, AChangeOfModeGivesTheMatchsViewTheNewSize) {
  if (g_bSoftDriver) GTEST_SKIP() << "the software driver has one mode";
  MODENAME names[4];
  int indexes[4];
  ASSERT_EQ(FE_ListDisplayModes(names, indexes, nullptr, 4, 2, true), 3);
  View_SetRect(0, 0, kFrontEndWidth, kFrontEndHeight);
  FE_SetPendingMode(indexes[1], true);
  FE_Idle();
  EXPECT_EQ(Render([] {}).at(700, 500), kRed);
  int left, top, right, bottom;
  View_KeptRect(&left, &top, &right, &bottom);
  EXPECT_EQ(right, 800);
  EXPECT_EQ(bottom, 600);
}

// A frame's ground of 32 bits darkens the match behind it by its alpha, and the part of it that a
// control lays under itself again darkens nothing twice.
TEST_P(OverMatch, ASeeThroughGroundDarkensTheMatchOnce) {
  MemPtr<SHAPE> ground(SHAPE_create(kFrontEndWidth, 440, 32, 0));
  for (int i = 0; i < ground->width * ground->height; ++i)
    StorePixel<4>(ground->pixels() + 4 * i, 0x80000000);
  const platform::Frame frame = Render(
      [&] {
        FE_DrawShape(0, 0, ground.get(), kDrawGradient, 1, 0, 0, kFrontEndWidth, 440, 0, nullptr);
        // A card draws whole what it is given, so a control's part of the ground is not given.
        if (g_bSoftDriver)
          FE_DrawShape(0, 0, ground.get(), kDrawGradient, 1, 100, 100, 200, 200, 0, nullptr);
      },
      "see_through_ground");
  EXPECT_EQ(frame.at(320, 460), kRed) << "below the ground";
  for (const auto& [x, y] : {std::pair{320, 240}, {150, 150}}) {
    EXPECT_NEAR(frame.at(x, y) >> 11, 15, 2) << x << ", " << y;
    EXPECT_EQ(frame.at(x, y) & 0x07FF, 0) << x << ", " << y;
  }
}

}  // namespace
