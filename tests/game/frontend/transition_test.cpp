#include "game/frontend/transition.h"

#include <gmock/gmock.h>

#include "front_end_test.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/wipes.h"
#include "platform/message_queue.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"

using testing::ElementsAre;

namespace {

class Transitions : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    ended.clear();
  }

  static void Note(intptr_t argument) {
    EXPECT_EQ(GetCurrentThreadId(), GRAPH_windowthreadid());
    ended.push_back(argument);
  }

  static void RunToTheEnd() {
    EXPECT_TRUE(Eventually([] {
      FE_Idle();
      return !FE_InTransition();
    }));
  }

  static inline std::vector<intptr_t> ended;
};
RUN_WITH_EACH_DRIVER(Transitions);

TEST(Wipes, SlidesEaseBetweenTheEdgeAndTheirPlace) {
  const struct {
    int type, ticks_left;
    POINT offset;
  } cases[] = {
      {kWipeInFromLeft, 42, {-632, 0}}, {kWipeInFromRight, 20, {160, 0}},
      {kWipeInFromTop, 40, {0, -474}},  {kWipeInFromBottom, 0, {0, 0}},
      {kWipeOutToLeft, 40, {-8, 0}},    {kWipePushRight, 0, {640, 0}},
      {kWipeOutToTop, 0, {0, -480}},    {kWipeOutToBottom, 40, {0, 6}},
      {kWipeInSpin, 30, {0, 0}},        {kWipeCut, 0, {0, 0}},
  };
  for (const auto& [type, ticks_left, offset] : cases)
    EXPECT_EQ(WIPE_Slide(type, ticks_left), offset) << type;
}

TEST(Wipes, EachOneInSpaceLandsFlatAndLeavesTheWayItCame) {
  for (int in = kWipeInZoom; in <= kWipeInRoll; ++in) {
    const auto corner = [](int type, int ticks_left) {
      const TRANSITION3D wipe = WIPE_Transform(type, ticks_left, 640, 480);
      return VECTOR3{wipe.offsetx, wipe.offsety, 0} * wipe.rotation + wipe.translation;
    };
    EXPECT_LT(VECTOR_distance(corner(in, 0), {-320, 240, 772.55f}), 0.1) << in;
    EXPECT_LT(VECTOR_distance(corner(in, 30), corner(in + 8, 90)), 0.1) << in;
    EXPECT_EQ(WIPE_Transform(in, 120, 640, 480).alphalimit, 0u) << in;
  }
}

TEST(Wipes, OnlyTheMainMenuAndItsNeighboursMove) {
  SCREEN_Set(kScreenGameSetup);
  EXPECT_EQ(FE_MapTransitionType(kWipeInFromLeft), kWipeRandom3D);
  EXPECT_EQ(FE_MapTransitionType(kWipeOutToLeft), kWipeOutToRight);
  SCREEN_Set(kScreenStandings);
  EXPECT_EQ(FE_MapTransitionType(kWipeInFromLeft), kWipeInFromRight);
  EXPECT_EQ(FE_MapTransitionType(kWipeOutToLeft), kWipeCut);
  SCREEN_Set(kScreenTeamStats);
  EXPECT_EQ(FE_MapTransitionType(kWipeInFromLeft), kWipeCut);
}

TEST_P(Transitions, OnlyTheLatestOfTheWaitingRequestsRuns) {
  EXPECT_FALSE(FE_IsInteractive());
  FE_StartTransitionIn(Note, 1, kWipeRandomSlide, 1);
  FE_StartTransitionIn(Note, 2, kWipeCut, 1);
  FE_StartTransitionOut(Note, 3, kWipeRandomSlide, 1);
  ASSERT_TRUE(Eventually([] {
    FE_Idle();
    return !ended.empty();
  }));
  EXPECT_TRUE(FE_IsInteractive());
  RunToTheEnd();
  EXPECT_THAT(ended, ElementsAre(1, 3));
  EXPECT_FALSE(FE_IsInteractive());
}

TEST_P(Transitions, SwitchedOffTheyStillTakeTwoFrames) {
  MATCHSETUP.screentransitions = 0;
  FE_StartTransitionIn(Note, 1, kWipeRandom, 1);
  Render([] {});
  EXPECT_TRUE(FE_InTransition());
  FE_Render(false);
  EXPECT_TRUE(FE_InTransition()) << "it ends only on a frame with the controls in it";
  Render([] {});
  EXPECT_FALSE(FE_InTransition());
  EXPECT_TRUE(FE_CompletionIsPending());
}

TEST_P(Transitions, OnlyPicturesOfTheMaskMoveAndTheyEndInPlace) {
  const auto moving = Plain(400, 300, 0);
  Paint(moving.get(), [](int x, int y) { return x < 100 && y < 100 ? kRed : 0x8400 | x / 20; });
  const auto fixed = Plain(20, 20, kBlue);
  const auto submit = [&] {
    FE_DrawShapeUnclipped(120, 90, moving.get(), kDrawKeyed, 1, 1, nullptr);
    FE_DrawShapeUnclipped(0, 0, fixed.get(), kDrawKeyed, 2, 2, nullptr);
  };
  FE_SetInteractive(true, 0, false);
  for (const int type : {kWipeInZoom, kWipeInSwing, kWipeInSpin, kWipeInRoll, kWipeRandom3D}) {
    FE_StartTransitionIn(nullptr, 0, type, 1);
    const auto first = Render(submit);
    EXPECT_NE(first.at(125, 95), kRed) << type;
    platform::Frame last;
    for (int frame = 0; FE_InTransition(); ++frame) {
      last = Render(submit, "wipe" + std::to_string(type) + "_" + std::to_string(100 + frame));
      ASSERT_EQ(last.at(10, 10), kBlue);
    }
    EXPECT_EQ(last.at(125, 95), kRed) << type;
    EXPECT_NE(last.at(115, 85), kRed) << type;
  }
}

TEST_P(Transitions, NoFrameIsDrawnInTheBackgroundAndTheWaitEnds) {
  FE_StartTransitionIn(Note, 1, kWipeRandomSlide, 1);
  for (const auto leave : {+[](bool away) { platform::FocusMainWindow(!away); },
                           +[](bool away) { platform::MinimiseMainWindow(away); }}) {
    leave(true);
    ASSERT_TRUE(platform::WaitUntilMessagesHandled());
    const uint64_t frames = platform::PresentedFrameCount();
    for (int i = 0; i < 3; ++i) FE_Idle();
    EXPECT_EQ(platform::PresentedFrameCount(), frames);
    leave(false);
  }
  RunToTheEnd();
  EXPECT_THAT(ended, ElementsAre(1));
}

TEST_P(Transitions, ABusyWindowThreadCostsFramesButNoMore) {
  constexpr UINT kStall = WM_USER + 1000;
  static std::atomic<bool> stalled;
  stalled = true;
  WINMSG_sethandler(kStall, [](DISPLAY*, HWND, UINT, WPARAM, LPARAM, LRESULT*) {
    return Eventually([] { return !stalled; });
  });
  PostMessageA(GRAPH_gethwnd(), kStall, 0, 0);
  FE_StartTransitionIn(Note, 1, kWipeCut, 1);
  for (int i = 0; i < 3; ++i) FE_Idle();
  EXPECT_FALSE(FE_IsInteractive());
  stalled = false;
  RunToTheEnd();
  EXPECT_THAT(ended, ElementsAre(1));
}

TEST_P(Transitions, TheShowcaseWaitsForTheFadeAndLeadsToTheIntroduction) {
  SCREEN_Set(kScreenShowcase);
  FEBG_SetScheme(kSchemeBlack);
  FEBG_ShowcaseEnter();
  ASSERT_TRUE(Eventually([] {
    FE_Idle();
    return SCREEN_GetCurrent() == kScreenGameIntro;
  }));
  EXPECT_TRUE(g_bSoftDriver || FEBG_GetFade() == 1);
  EXPECT_FALSE(VOCT_GetGlobalMsgCallback());
}

}  // namespace
