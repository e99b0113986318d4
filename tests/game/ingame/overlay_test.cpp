#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_table.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "support/game_fixture.h"
#include "vaun/gfx/windows/window.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Each message covers 100 x 20 pixels from 10 left of its anchor; drawn messages are counted.
int g_draws;
void Box(Overlay* m) {
  if (OVERLAYMEASURING.measuring)
    OVERLAY_Widen(m->x - 10, m->y, m->x + 90, m->y + 20);
  else
    ++g_draws;
}

class OverlayTest : public GameTest {
 protected:
  OverlayTest() {
    std::copy(std::begin(OverlayMessageTable), std::end(OverlayMessageTable), saved_);
    // The captions' own handlers stand aside: these tests are of the manager.
    for (OVERLAYROW& row : OverlayMessageTable) {
      if (&row != &OverlayMessageTable[46]) row.draw = Box;
      if (&row >= &OverlayMessageTable[10] && &row != &OverlayMessageTable[47]) row.init = nullptr;
    }
    GAMESETUP = {};
    REPLAYDATA = {};
    MATCHGLOBALS = {};
    DETAILSVARS = {};
    MATCHSETUP.home_team.TEAMNUM = 7;
    MATCHSETUP.away_team.TEAMNUM = 12;
    MATCHGLOBALS.ticksincedraw = 1;
    g_draws = 0;
    OVERLAY_Init();
  }
  ~OverlayTest() override {
    OVERLAY_Shutdown();
    std::copy(std::begin(saved_), std::end(saved_), OverlayMessageTable);
    // The kinds of match and the replay that the tests set stay behind for no other test.
    GAMESETUP = {};
    REPLAYDATA = {};
    MATCHGLOBALS = {};
    MATCHSETUP = {};
    DETAILSVARS = {};
  }

  static std::vector<int> Ids() {
    std::vector<int> ids;
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next) ids.push_back(m->id);
    return ids;
  }
  static std::vector<int> Transients() {
    std::vector<int> ids;
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->transient) ids.push_back(m->id);
    return ids;
  }
  static Overlay* Message(int id) {
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->id == id && m->transient) return m;
    return nullptr;
  }
  // Updates until the message with the id is gone, and returns how many updates that took.
  static int RunOut(int id) {
    int frames = 0;
    while (Message(id) && frames < 10000) {
      OVERLAY_Update();
      ++frames;
    }
    return frames;
  }

  OVERLAYROW saved_[kOverlayMessageCount];
};

TEST_F(OverlayTest, MakesThePermanentMessagesOfEachKindOfMatch) {
  EXPECT_THAT(Ids(), ElementsAre(47, 4, 2, 1, 0));
  OVERLAY_Shutdown();
  GAMESETUP.attractstate = kAttractRunning;
  OVERLAY_Init();
  EXPECT_THAT(Ids(), ElementsAre(47, 3, 4, 2, 1, 0));
  OVERLAY_Shutdown();
  GAMESETUP.practice = 1;
  OVERLAY_Init();
  EXPECT_THAT(Ids(), ElementsAre(47));
  OVERLAY_Shutdown();
  GAMESETUP = {};
  GAMESETUP.threepoint = 2;
  OVERLAY_Init();
  EXPECT_THAT(Ids(), ElementsAre());
  OVERLAY_InitShootout();
  EXPECT_THAT(Ids(), ElementsAre(47, 9, 6, 8, 7, 5));
  const int threshold = OVERLAYSTATUS.runthreshold;
  EXPECT_TRUE(threshold >= 6 && threshold <= 13) << threshold;
}

TEST_F(OverlayTest, ACaptionSlidesInHoldsAndSlidesOutThenTheWaitingOneFollows) {
  OVERLAY_Show(51, 3, "first");  // group 3 at y 403, held 240 ticks
  Overlay* m = Message(51);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->offset, 480 - 403);
  EXPECT_EQ(m->originx, 10);  // measured around the row's anchor
  EXPECT_EQ(m->originy, 0);
  OVERLAY_Show(50, 4, "second");
  EXPECT_THAT(Transients(), ElementsAre(51));

  std::vector<int> ys;
  while (m->state == kOverlaySlidingIn) {
    OVERLAY_Update();
    ys.push_back(m->y);
  }
  EXPECT_EQ(ys.front(), 403 + 75);
  EXPECT_EQ(ys[ys.size() - 2], 403);  // the last step reaches the anchor, the next starts holding
  EXPECT_EQ(m->state, kOverlayHolding);
  for (int i = 0; i < 240; ++i) OVERLAY_Update();
  EXPECT_EQ(m->state, kOverlayHolding);
  EXPECT_EQ(m->y, 403);
  OVERLAY_Update();
  EXPECT_EQ(m->state, kOverlaySlidingOut);
  EXPECT_EQ(m->y, 480 - 75);
  RunOut(51);
  Overlay* next = Message(50);  // started by the update that freed the first
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->value, 4);
  EXPECT_STREQ(next->text, "second");
  EXPECT_EQ(next->state, kOverlaySlidingIn);
  EXPECT_GT(g_draws, 0);
}

TEST_F(OverlayTest, WaitingRequestsFollowTheirRowsQueueMode) {
  OVERLAY_Show(14, 0, nullptr);
  for (int id : {15, 16, 17}) OVERLAY_Show(id, 0, nullptr);  // each replaces the one waiting
  for (int player : {1, 2, 3}) OVERLAY_ShowSubstitution(player & 1, player, 10 + player);
  std::vector<int> order;
  std::vector<std::vector<int>> subs;
  // A caption that has not moved yet is one that has just started.
  const auto note_started = [&] {
    for (const Overlay* m = OVERLAYSTATUS.head; m; m = m->next) {
      if (!m->transient || m->state != kOverlaySlidingIn ||
          m->offset != 480 - OverlayMessageTable[m->id].y)
        continue;
      order.push_back(m->id);
      if (m->id == 30) subs.push_back({m->values[0], m->values[1], m->values[2]});
    }
  };
  note_started();
  for (int frame = 0; frame < 5000 && !Transients().empty(); ++frame) {
    OVERLAY_Update();
    note_started();
  }
  // The substitutions joined the queue's end, so the later statistic replaced none of them.
  EXPECT_THAT(order, ElementsAre(14, 17, 30, 30, 30));
  EXPECT_THAT(subs,
              ElementsAre(ElementsAre(1, 11, 12), ElementsAre(2, 12, 7), ElementsAre(3, 13, 12)));
}

TEST_F(OverlayTest, AStaticMessageShownAgainRestartsInPlaceButRulingsPile) {
  OVERLAY_Show(37, 0, "Out of bounds");
  for (int i = 0; i < 50; ++i) OVERLAY_Update();
  Overlay* m = Message(37);
  ASSERT_EQ(m->state, kOverlayHolding);
  const int hold = m->hold;
  OVERLAY_Show(37, 5, "Traveling");
  EXPECT_THAT(Transients(), ElementsAre(37));
  EXPECT_EQ(m->hold, 120);
  EXPECT_LT(hold, 120);
  EXPECT_EQ(m->value, 5);
  EXPECT_STREQ(m->text, "Traveling");
  EXPECT_EQ(m->state, kOverlayHolding);

  OVERLAY_Show(49, 0, "Goaltending");
  OVERLAY_Show(49, 1, "Basket counts");
  EXPECT_THAT(Transients(), ElementsAre(49, 49, 37));
}

TEST_F(OverlayTest, AStaticMessageShownAgainDrawsItsWindowAnew) {
  OVERLAY_Show(48, 2, "Press shoot");
  Overlay* m = Message(48);
  m->window = WINDOW_create(8, 8, 32, MEM_defaultflags, false);
  ASSERT_NE(m->window, nullptr);
  OVERLAY_Show(48, 4, "Press pass");
  EXPECT_EQ(m->window, nullptr);
  EXPECT_EQ(m->right - m->left, 100);
}

TEST_F(OverlayTest, ADismissedCaptionEndsItsSlideHoldsBrieflyAndVanishesInPlace) {
  OVERLAY_Show(51, 0, nullptr);
  OVERLAY_Update();
  EXPECT_EQ(OVERLAY_Dismiss(kOverlayFromBottom), 1);
  Overlay* m = Message(51);
  EXPECT_EQ(m->hold, 120);
  int frames = 0;
  while (m->state != kOverlayLeaving) {
    OVERLAY_Update();
    ++frames;
  }
  EXPECT_EQ(m->y, 403);
  EXPECT_EQ(RunOut(51), 121);  // 120 ticks of hold, then one update ends it without a slide
  EXPECT_EQ(OVERLAY_Dismiss(kOverlayFromBottom), 0);

  OVERLAY_ShowSubstitution(0, 1, 2);
  Overlay* sub = Message(30);
  sub->hold = 500;
  OVERLAY_Dismiss(kOverlayFromBottom);
  EXPECT_EQ(sub->hold, 500);
  EXPECT_EQ(sub->state, kOverlaySlidingInToLeave);
}

TEST_F(OverlayTest, ModesAndReplaysKeepMessagesOff) {
  struct Case {
    const char* what;
    void (*set)();
    std::vector<int> passing;
  };
  const std::vector<int> ids = {0, 2, 3, 27, 28, 29, 33, 35, 36, 37, 38, 46, 47, 59};
  const Case cases[] = {
      {"one-on-one", [] { GAMESETUP.oneonone = 1; }, {0, 2, 28, 33, 36, 37, 47, 59}},
      {"one-on-one, small score",
       [] {
         GAMESETUP.oneonone = 1;
         DETAILSVARS.smallscoreovl = 1;
       },
       {0, 2, 28, 36, 37, 47, 59}},
      {"practice", [] { GAMESETUP.practice = 1; }, {36}},
      {"shoot-out", [] { GAMESETUP.threepoint = 1; }, {}},
      {"automatic replay", [] { REPLAYDATA.autoreplay = 1; }, {36}},
      {"replay viewer", [] { REPLAYDATA.transport = kReplayActive; }, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> passed;
    for (int id : ids) {
      GAMESETUP = {};
      REPLAYDATA = {};
      DETAILSVARS = {};
      c.set();
      OVERLAY_Shutdown();
      OVERLAY_Init();
      OVERLAY_Show(id, 0, nullptr);
      // A caption with nothing to show hides itself, but it was let through.
      for (const Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
        if (m->id == id && (m->visible || m->transient)) passed.push_back(id);
    }
    EXPECT_THAT(passed, ElementsAreArray(c.passing)) << c.what;
  }
}

TEST_F(OverlayTest, AReplayFreezesTheBottomCaptionsOnly) {
  OVERLAY_Show(51, 0, nullptr);
  OVERLAY_Show(36, -1, "Camera 2");
  OVERLAY_Show(37, 0, nullptr);
  REPLAYDATA.transport = kReplayActive;
  const int bottom = Message(51)->y, top = Message(36)->y;
  for (int i = 0; i < 3; ++i) OVERLAY_Update();
  EXPECT_EQ(Message(51)->y, bottom);
  EXPECT_EQ(Message(36)->y, top - 80 + 6);
  EXPECT_EQ(Message(37)->state, kOverlayHolding);
}

TEST_F(OverlayTest, CancelPurgeAndTheStatusMessage) {
  OVERLAY_Show(42, 2, nullptr);
  OVERLAY_Show(44, 3, nullptr);
  EXPECT_EQ(OVERLAY_CancelByValue(3), 44);
  EXPECT_EQ(OVERLAY_Cancel(42), 1);
  EXPECT_EQ(OVERLAY_Cancel(43), 0);
  OVERLAY_Update();
  EXPECT_THAT(Transients(), ElementsAre());

  const std::string long_text(100, 'w');
  OVERLAY_SetValue(47, 1, long_text.c_str());
  const Overlay* status = OVERLAYSTATUS.head;
  ASSERT_EQ(status->id, 47);
  EXPECT_EQ(status->visible, 1);
  EXPECT_EQ(std::string(status->text), long_text.substr(0, 79));
  EXPECT_EQ(status->right - status->left, 100);
  OVERLAY_SetValue(47, 0, "");
  EXPECT_EQ(status->visible, 0);

  OVERLAY_Show(51, 0, nullptr);
  OVERLAY_Show(50, 0, nullptr);
  OVERLAY_Show(37, 0, nullptr);
  OVERLAY_Purge();
  EXPECT_THAT(Ids(), ElementsAre(47, 4, 2, 1, 0));
  OVERLAY_Update();
  EXPECT_THAT(Transients(), ElementsAre());  // nothing waited any more
}

TEST_F(OverlayTest, NothingHappensOverTheFrontEndOrOutsideAMatch) {
  OVERLAY_Shutdown();
  OVERLAY_Show(37, 0, nullptr);
  OVERLAY_AddPermanent(2);
  EXPECT_THAT(Ids(), ElementsAre());
}

}  // namespace
