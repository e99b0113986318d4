#include <gtest/gtest.h>

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_aim.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/actor.h"
#include "game/state/match_globals.h"
#include "support/game_fixture.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

// A blue field and a red marker, drawn from windows of those colours.
class OverlayAimTest : public GameTest {
 protected:
  OverlayAimTest() {
    field_ = WINDOW_new(120, 120, 32, 0);
    marker_ = WINDOW_new(4, 4, 32, 0);
    WINDOW_set(field_);
    WINDOW_clear(0xFF0000FF);
    WINDOW_set(marker_);
    WINDOW_clear(0xFFFF0000);
    WINDOW_release();
    OVERLAYAIMSHAPES = {nullptr, field_->shape, marker_->shape};
    shooter_.user = 1;
    ACTOR_Object(3) = &shooter_;
    MATCHGLOBALS.situationplayer = 3;
    OVERLAY_SetDrawMode(1);
    OVERLAY_Init();
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->id == 4) meter_ = m;
  }
  ~OverlayAimTest() override {
    WINDOW_release();
    OVERLAY_Shutdown();
    OVERLAY_SetDrawMode(0);
    ACTOR_Object(3) = nullptr;
    OVERLAYAIMSHAPES = {};
    MATCHGLOBALS = {};
    WINDOW_destroy(field_);
    WINDOW_destroy(marker_);
  }
  bool Red(int x, int y) {
    EXPECT_TRUE(WINDOW_set(meter_->window));
    return (GRAPH_getpixel(x, y) & 0x7FFF) == 0x7C00;  // 5-5-5 under the opaque bit
  }

  WINDOW *field_, *marker_;
  ACTOR shooter_ = {};
  Overlay* meter_ = nullptr;
};

TEST_F(OverlayAimTest, AnAimedShotShowsBothMarkersAndAnInboundOne) {
  ASSERT_NE(meter_, nullptr);
  EXPECT_EQ(meter_->x, 20);
  EXPECT_EQ(meter_->y, 20);
  MATCHGLOBALS.situation = kSituationShotAim;
  MATCHGLOBALS.aim[0] = 0;
  MATCHGLOBALS.aim[1] = 55;
  OVERLAY_DrawAimMeter(meter_);
  ASSERT_EQ(meter_->visible, 1);
  ASSERT_NE(meter_->window, nullptr);
  EXPECT_EQ(meter_->window->width, 120);
  EXPECT_FALSE(Red(60, 60));
  EXPECT_TRUE(Red(7, 59));    // across at 6 + 0
  EXPECT_TRUE(Red(59, 110));  // up at 6 + 55 * 103 / 55
  MATCHGLOBALS.situation = kSituationInbound;
  MATCHGLOBALS.aim[0] = -27;  // 6 - 50: truncated toward zero
  OVERLAY_DrawAimMeter(meter_);
  EXPECT_FALSE(Red(59, 110));
  EXPECT_FALSE(Red(7, 59));
  MATCHGLOBALS.aim[0] = 27;  // 6 + 50
  OVERLAY_DrawAimMeter(meter_);
  EXPECT_TRUE(Red(57, 59));
}

TEST_F(OverlayAimTest, HiddenForTheComputersPlayersAndOutsideTheSituations) {
  MATCHGLOBALS.situation = kSituationFreeThrow;
  EXPECT_EQ(OVERLAY_AimMarkers(), 2);
  shooter_.user = kComputerControlled;
  EXPECT_EQ(OVERLAY_AimMarkers(), 0);
  OVERLAY_DrawAimMeter(meter_);
  EXPECT_EQ(meter_->visible, 0);
  shooter_.user = 2;
  MATCHGLOBALS.situation = kSituationJumpBall;
  EXPECT_EQ(OVERLAY_AimMarkers(), 0);
  MATCHGLOBALS.situation = kSituationCheck;
  EXPECT_EQ(OVERLAY_AimMarkers(), 1);
}

}  // namespace
