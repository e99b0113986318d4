#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/base/vpath.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_aim.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/actor.h"
#include "game/state/match_globals.h"
#include "support/game_fixture.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/devices/blocking_file.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/shapes/shape.h"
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
    MATCHGLOBALS.aiming = 1;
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
  // A user who shoots without aiming sees no meter.
  MATCHGLOBALS.aiming = 0;
  EXPECT_EQ(OVERLAY_AimMarkers(), 0);
  MATCHGLOBALS.aiming = 1;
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

// The meter as the match shows it, from the shapes that the renderer keeps.
TEST_F(OverlayAimTest, TheShippedMeterShowsItsMarkersWhereTheAimPutsThem) {
  char archive[kPathSize];
  VPATH_MakePath(archive, "miscgame", "common.viv");
  int handle = 0;
  ASSERT_TRUE(FILE_openarchive(archive, 0, kFileDefaultPriority, &handle));
  void* common = FILE_loadandunpack((std::string(archive) + "|common.fsh").c_str(), 0);
  FILE_closearchive(handle, kFileDefaultPriority);
  ASSERT_NE(common, nullptr);
  OVERLAY_FindAimShapes(static_cast<const SHAPEFILE*>(common));
  ASSERT_NE(OVERLAYAIMSHAPES.field, nullptr);
  ASSERT_NE(OVERLAYAIMSHAPES.marker, nullptr);
  EXPECT_NE(OVERLAYAIMSHAPES.bar, nullptr);
  EXPECT_GE(OVERLAYAIMSHAPES.field->width, 116);
  EXPECT_GE(OVERLAYAIMSHAPES.field->height, 116);
  MATCHGLOBALS.situation = kSituationFreeThrow;
  MATCHGLOBALS.aim[1] = 27;
  const auto pixels = [&](int aim) {
    MATCHGLOBALS.aim[0] = static_cast<int16_t>(aim);
    OVERLAY_DrawAimMeter(meter_);
    EXPECT_TRUE(WINDOW_set(meter_->window));
    return std::pair(GRAPH_getpixel(6 + 5 * 103 / 55, 58), GRAPH_getpixel(6 + 50 * 103 / 55, 58));
  };
  const auto left = pixels(5), right = pixels(50);
  EXPECT_NE(left.first, right.first) << "the marker is drawn at the left, then not";
  EXPECT_NE(left.second, right.second) << "and at the right";
  // Under the field a caption says what the aim is for: the situation's own words, in white.
  const auto caption = [&](int situation) {
    MATCHGLOBALS.situation = static_cast<int16_t>(situation);
    OVERLAY_DrawAimMeter(meter_);
    EXPECT_TRUE(WINDOW_set(meter_->window));
    std::vector<bool> lit;
    for (int y = OVERLAYAIMSHAPES.field->height; y < meter_->window->height; ++y)
      for (int x = 0; x < meter_->window->width; ++x)
        lit.push_back((GRAPH_getpixel(x, y) & 0x7FFF) == 0x7FFF);
    return lit;
  };
  const std::vector<bool> inbound = caption(kSituationInbound),
                          free_throw = caption(kSituationFreeThrow);
  EXPECT_GE(std::count(inbound.begin(), inbound.end(), true), 40) << "the inbound's caption";
  EXPECT_GE(std::count(free_throw.begin(), free_throw.end(), true), 40) << "the free throw's";
  EXPECT_NE(inbound, free_throw);
  WINDOW_release();
  OVERLAY_FindAimShapes(nullptr);
  EXPECT_EQ(OVERLAYAIMSHAPES.marker, nullptr);
  MEM_free(common);
}

}  // namespace
