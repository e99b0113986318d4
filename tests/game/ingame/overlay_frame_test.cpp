// The overlay drawn into real frames by each 3D driver: into windows that are blitted with the
// software driver, as textured quads with the card's. KOV_SHOTS keeps the frames of each slide.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/base/pcutil.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/render/startup/overlay_textures.h"
#include "game/render/texture_budget.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/team_record.h"
#include "support/archive_entry.h"
#include "support/driver_test.h"
#include "support/game_fixture.h"
#include "vaun/font/game_font.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/drawing/draw.h"

namespace {

constexpr int kTicksPerFrame = 4;

class OverlayFrameTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    StartGameModules();
    MATCHGLOBALS = {};
    MATCHSETUP = {};
    DETAILSVARS = {};
    DISPLAYINFO.screen_width = 640;
    DISPLAYINFO.screen_height = 480;
    DETAILSVARS.smallscoreovl = 1;
    DETAILSVARS.textureupdate = 1;
    GEOM_setstride(sizeof(BRAXELVERTEX));
    View_SetFullScreen(kNormalFieldOfView);
    TexMem_RegisterSlotTypes();
    DTEX_upload();
  }

  void TearDown() override {
    OVERLAY_Shutdown();
    RENDINIT_ForgetOverlayTextures();
    OVERLAY_SetDrawMode(0);
    DETAILSVARS = {};
    TEAMRECS[0] = TEAMRECS[1] = {};
    StopGameModules();
    DriverTest::TearDown();
  }

  // As the match's start does, with two of the shipped teams; or with the card's quads whatever
  // the card and screen.
  void Start(bool quads = false) {
    std::strcpy(MATCHSETUP.home_team.ABBREV, "LLL");
    std::strcpy(MATCHSETUP.home_team.CITYNAME, "Lago Largo");
    std::memcpy(MATCHSETUP.home_team.TEAMABR2, "LL", 2);
    std::strcpy(MATCHSETUP.away_team.ABBREV, "PM");
    std::strcpy(MATCHSETUP.away_team.CITYNAME, "Port Meridian");
    std::memcpy(MATCHSETUP.away_team.TEAMABR2, "PM", 2);
    RENDINIT_ChooseOverlayDrawMode();
    RENDINIT_MakeOverlayTextures(nullptr);
    OVERLAY_SetDrawMode(quads ? 0 : RENDER_OverlayDrawMode());
    OVERLAY_LoadGraphics();
    OVERLAY_Init();
    if (g_bSoftDriver)
      FONT_UseSoft();
    else
      FONT_Use3D();
  }

  // One drawn frame of the match, which here shows only the overlay over black.
  platform::Frame Frame(const std::string& name) {
    ScopedLock lock(FELOCK);
    g_braxel.window(braxel::kBackPage);
    g_braxel.clearwindow();
    // The software driver's page as the overlay's windows reach it.
    if (g_bSoftDriver) {
      PCUTIL_SelectBackBuffer();
      WINDOW_clear(0);
      WINDOW_release();
    }
    MATCHGLOBALS.ticksincedraw = kTicksPerFrame;
    RENDER_SetZ(0);
    OVERLAY_Update();
    RENDER_SetZ(1);
    return Show(name);
  }

  static bool Amber(uint16_t pixel) {
    const int r = pixel >> 11, g = (pixel >> 5) & 63, b = pixel & 31;
    return r > 22 && g > 24 && g < 56 && b < 12;
  }
  static int Count(const platform::Frame& frame, int left, int top, int right, int bottom,
                   bool (*test)(uint16_t)) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += test(frame.at(x, y));
    return n;
  }
};

std::string Numbered(const char* what, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "overlay_%s_%03d", what, n);
  return name;
}

TEST_P(OverlayFrameTest, TheScoreBarTheClocksAndACaptionWithItsPicturesReachTheFrame) {
  MATCHGLOBALS.gameclock = 42 * 60;
  MATCHGLOBALS.shotclock = 7 * 60;
  MATCHGLOBALS.period = 3;
  GAMESETUP.shotclock = 1;
  TEAMRECS[0].score = 88;
  TEAMRECS[1].score = 91;
  TEAMRECS[1].run = 14;
  Start();
  EXPECT_EQ(OverlayDrawMode, GetParam() == "rastsz" ? 1 : 0);
  ASSERT_NE(OVERLAYGRAPHICSDATA.header.shape, nullptr);
  ASSERT_NE(OVERLAYGRAPHICSDATA.away.shape, nullptr) << "the away side's crest";
  EXPECT_EQ(OVERLAYGRAPHICSDATA.header.texture != nullptr, OverlayDrawMode == 0);

  OVERLAY_Show(34, -1, nullptr);  // the away side's scoring run, from below
  platform::Frame frame;
  for (int n = 0; n < 20; ++n) frame = Frame(Numbered("slide_in", n));
  // The score bar at the top left: its translucent box over black, white names and scores.
  EXPECT_GT(Count(frame, 12, 12, 90, 48, [](uint16_t p) { return p == 0xFFFF; }), 20);
  // The game clock in the last minute and the shot clock, their digits in gold and amber.
  EXPECT_GT(Count(frame, 540, 420, 640, 470, Amber), 40) << "the game clock";
  EXPECT_GT(Count(frame, 580, 10, 640, 60, Amber), 20) << "the shot clock";
  // The caption's head with its amber cap, and the crest of the side on the run below it.
  EXPECT_GT(Count(frame, 0, 400, 58, 424, Amber), 200) << "the head's cap";
  EXPECT_GT(Count(frame, 0, 426, 48, 470, [](uint16_t p) { return p != 0; }), 400) << "the crest";

  // It holds, slides out, and is gone.
  for (int n = 0; n < 40; ++n) frame = Frame(Numbered("slide_out", n));
  EXPECT_EQ(Count(frame, 0, 400, 58, 424, Amber), 0);
}

// A card that cannot change a texture within a frame draws the overlay with quads on any screen
// but 640 x 480; the clocks' windows then go through the ring of textures, one for each tile.
TEST_P(OverlayFrameTest, WhereATextureMayNotChangeInAFrameTheClocksGoThroughTheRing) {
  if (GetParam() == "rastsz") GTEST_SKIP() << "the software driver draws into windows";
  DETAILSVARS.textureupdate = 0;
  MATCHGLOBALS.gameclock = 9 * 60 + 30;
  MATCHGLOBALS.shotclock = 8 * 60;
  GAMESETUP.shotclock = 1;
  Start(/*quads=*/true);
  ASSERT_NE(RENDINIT_OverlayTextures().slots[0], nullptr);
  platform::Frame frame;
  for (int n = 0; n < 3; ++n) frame = Frame(Numbered("ring", n));
  EXPECT_GT(Count(frame, 540, 420, 640, 470, Amber), 40) << "the game clock";
  EXPECT_GT(Count(frame, 580, 10, 640, 60, Amber), 20) << "the shot clock";
}

// A crest whose shapes lie outside its bytes is left out, and the match draws on without it.
TEST_P(OverlayFrameTest, ADamagedCrestIsLeftOut) {
  ReplaceArchiveEntry("demo/miscgame/smlogos.viv", "LL.fsh", kShapesOutsideTheirBytes);
  TEAMRECS[0].score = 12;
  Start();
  EXPECT_EQ(OVERLAYGRAPHICSDATA.home.shape, nullptr) << "the damaged crest";
  EXPECT_NE(OVERLAYGRAPHICSDATA.away.shape, nullptr) << "the away side's crest";
  OVERLAY_Show(34, -1, nullptr);
  const platform::Frame frame = Frame("without_a_crest");
  EXPECT_GT(Count(frame, 12, 12, 90, 48, [](uint16_t p) { return p == 0xFFFF; }), 20);
}

RUN_WITH_EACH_DRIVER(OverlayFrameTest);

}  // namespace
