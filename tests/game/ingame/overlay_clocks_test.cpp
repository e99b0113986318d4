#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_clocks.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/overlay/overlay_meters.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "support/game_fixture.h"
#include "support/png.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"

namespace {

class OverlayClocksTest : public GameTest {
 protected:
  OverlayClocksTest() {
    OVERLAY_SetDrawMode(1);
    OVERLAY_Init();
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next) {
      if (m->id == 0) clock_ = m;
      if (m->id == 1) shot_ = m;
    }
  }
  ~OverlayClocksTest() override {
    WINDOW_release();
    OVERLAY_Shutdown();
    OVERLAY_SetDrawMode(0);
    MATCHGLOBALS = {};
    GAMESETUP.shotclock = 0;
    GAMESETUP.oneonone = 0;
  }

  // The pixels of the digits' gold and amber in a column range of a clock's window.
  static int Lit(const Overlay* m, int left, int right) {
    EXPECT_TRUE(WINDOW_set(m->window));
    int n = 0;
    for (int y = 4; y < m->window->height - 4; ++y) {
      for (int x = left; x < right; ++x) {
        const uint32_t p = GRAPH_getpixel(x, y);
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        n += r > 24 && g > 14 && b < 16;
      }
    }
    return n;
  }
  static void Keep(const Overlay* m, const char* name) {
    if (const char* folder = std::getenv("KOV_SHOTS")) {
      WINDOW* w = WINDOW_new(m->window->width, m->window->height, 32, 0);
      WINDOW_set(w);
      SHAPE_draw(m->window->shape, 0, 0);
      SavePngArgb(std::string(folder) + "/" + name, reinterpret_cast<uint32_t*>(w->pixels),
                  w->width, w->height, w->pitch);
      WINDOW_destroy(w);
    }
  }

  Overlay* clock_ = nullptr;
  Overlay* shot_ = nullptr;
};

TEST_F(OverlayClocksTest, TheGameClockShowsInTheBottomRightCornerInTheLastMinute) {
  ASSERT_NE(clock_, nullptr);
  ASSERT_NE(OVERLAYCLOCKGRAPHICS.clock, nullptr);
  ASSERT_NE(OVERLAYCLOCKGRAPHICS.digits[11], nullptr);
  EXPECT_EQ(clock_->x, 630 - OVERLAYCLOCKGRAPHICS.clock->width);
  EXPECT_EQ(clock_->y, 460 - OVERLAYCLOCKGRAPHICS.clock->height);
  MATCHGLOBALS.gameclock = 3600;
  OVERLAY_DrawGameClock(clock_);
  EXPECT_EQ(clock_->visible, 0);
  EXPECT_EQ(clock_->window, nullptr);

  MATCHGLOBALS.gameclock = 3599;  // " 1:00"
  OVERLAY_DrawGameClock(clock_);
  ASSERT_EQ(clock_->visible, 1);
  ASSERT_NE(clock_->window, nullptr);
  EXPECT_EQ(clock_->window->depth, 15);
  EXPECT_EQ(Lit(clock_, 4, 20), 0);  // the blank
  EXPECT_GT(Lit(clock_, 22, 36), 10);
  EXPECT_GT(Lit(clock_, 35, 41), 4);  // the colon
  EXPECT_GT(Lit(clock_, 44, 58), 10);
  EXPECT_GT(Lit(clock_, 59, 74), 10);
  Keep(clock_, "gameclock_minute.png");

  MATCHGLOBALS.gameclock = 3594;  // "59.9 "
  OVERLAY_DrawGameClock(clock_);
  EXPECT_EQ(Lit(clock_, 4, 20), 0);
  EXPECT_GT(Lit(clock_, 21, 36), 10);
  EXPECT_GT(Lit(clock_, 38, 53), 10);
  EXPECT_GT(Lit(clock_, 53, 59), 2);  // the point
  EXPECT_GT(Lit(clock_, 59, 74), 10);
  Keep(clock_, "gameclock_tenths.png");

  GAMESETUP.oneonone = 1;
  OVERLAY_DrawGameClock(clock_);
  EXPECT_EQ(clock_->visible, 0);
}

TEST_F(OverlayClocksTest, TheShotClockShowsItsLastTenSecondsBelowTheGameClock) {
  ASSERT_NE(shot_, nullptr);
  GAMESETUP.shotclock = 1;
  const struct {
    int shot, game, situation;
    bool shown;
  } cases[] = {
      {601, 20000, 0, false}, {600, 20000, 0, true}, {300, 20000, kSituationFreeThrow, false},
      {500, 500, 0, false},   {500, 400, 0, false},  {-1, 20000, 0, false}};
  for (const auto& c : cases) {
    MATCHGLOBALS.shotclock = c.shot;
    MATCHGLOBALS.gameclock = c.game;
    MATCHGLOBALS.situation = c.situation;
    OVERLAY_DrawShotClock(shot_);
    EXPECT_EQ(shot_->visible, c.shown) << c.shot << " " << c.game;
  }
  MATCHGLOBALS.situation = 0;
  MATCHGLOBALS.shotclock = 541;  // 10 seconds
  MATCHGLOBALS.gameclock = 19000;
  OVERLAY_DrawShotClock(shot_);
  ASSERT_NE(shot_->window, nullptr);
  EXPECT_EQ(shot_->x, 630 - OVERLAYCLOCKGRAPHICS.shot->width);
  EXPECT_GT(Lit(shot_, 4, 20), 5);    // "1"
  EXPECT_GT(Lit(shot_, 21, 36), 10);  // "0"
  Keep(shot_, "shotclock.png");
  MATCHGLOBALS.shotclock = 300;  // 5 seconds: one digit
  MATCHGLOBALS.gameclock = 18000;
  OVERLAY_DrawShotClock(shot_);
  EXPECT_EQ(Lit(shot_, 4, 20), 0);
  EXPECT_GT(Lit(shot_, 21, 36), 10);
  GAMESETUP.shotclock = 0;
  OVERLAY_DrawShotClock(shot_);
  EXPECT_EQ(shot_->visible, 0);
}

// A palette of six-bit components behind an 8-bit digit: widened, kept for the display in the
// order blue, green, red, and attached to the digit.
TEST(OverlayDigitPalette, IsWidenedKeptAndAttachedToTheShapesBeforeIt) {
  constexpr int kShapeAt = 32, kPaletteAt = 52, kSize = kPaletteAt + 16 + 3 * 256;
  std::vector<uint8_t> bytes(kSize);
  SHAPEFILE header = {{'S', 'H', 'P', 'I'}, kSize, 2, {'G', 'I', 'M', 'X'}};
  std::memcpy(bytes.data(), &header, sizeof header);
  const SHAPEENTRY entries[] = {{{'0', '0', '0', '0'}, kShapeAt},
                                {{'p', 'a', 'l', ' '}, kPaletteAt}};
  std::memcpy(bytes.data() + 16, entries, sizeof entries);
  const SHAPE digit = SHAPE_header(kShape8Bit, 2, 1);
  std::memcpy(bytes.data() + kShapeAt, &digit, sizeof digit);
  const SHAPE palette = SHAPE_header(kClutVga, 256, 1);
  std::memcpy(bytes.data() + kPaletteAt, &palette, sizeof palette);
  const uint8_t entry[] = {10, 20, 30};  // red, green, blue of entry 1
  std::memcpy(bytes.data() + kPaletteAt + 16 + 3, entry, sizeof entry);
  SHAPEFILE* file = SHAPE_parsefile(bytes);
  ASSERT_NE(file, nullptr);

  OVERLAY_ConvertDigitPalette(file);
  EXPECT_EQ(SHAPE_entry(file, 1)->type, kClutRgb);
  EXPECT_EQ(OVERLAYCLOCKGRAPHICS.palette[1], 0x00285078u);
  EXPECT_EQ(SHAPE_clut(SHAPE_entry(file, 0)), SHAPE_entry(file, 1));
  OVERLAYCLOCKGRAPHICS = {};
}

// The shoot-out's meters fill a bar a point of their shooter, with his total under them.
class OverlayMetersTest : public OverlayClocksTest {
 protected:
  static Overlay* Meter(int id) {
    for (Overlay* m = OVERLAYSTATUS.head; m; m = m->next)
      if (m->id == id) return m;
    return nullptr;
  }
  // The bars' gold and amber down the middle of a meter's window.
  static int Bars(const Overlay* m) {
    EXPECT_TRUE(WINDOW_set(m->window));
    int n = 0;
    for (int y = 0; y < 212; ++y) {
      const uint32_t p = GRAPH_getpixel(20, y);
      n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 120 && (p & 0xFF) < 120;
    }
    return n;
  }
};

TEST_F(OverlayMetersTest, EachShooterHasAMeterInABottomCornerThatCountsHisRacks) {
  OVERLAY_Shutdown();
  for (const int shooters : {1, 2}) {
    GAMESETUP.threepoint = static_cast<int16_t>(shooters);
    OVERLAY_Init();
    OVERLAY_InitShootout();
    ASSERT_NE(OVERLAYMETERGRAPHICS.meter, nullptr);
    MATCHGLOBALS.shootout[0] = {.player = 0, .score = {3, 4, 0}};
    MATCHGLOBALS.shootout[1] = {.player = 1, .score = {1, 0, 0}};
    Overlay* right = Meter(7);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(Meter(8) != nullptr, shooters == 2);
    EXPECT_EQ(right->x, 638 - OVERLAYMETERGRAPHICS.meter->width);
    EXPECT_EQ(right->y, 460 - OVERLAYMETERGRAPHICS.meter->height);
    OVERLAY_DrawScoreMeter(right);
    ASSERT_NE(right->window, nullptr);
    // Alone he is the first shooter; of two, the meter at the right is the second's.
    const int total = shooters == 1 ? 7 : 1;
    EXPECT_EQ(std::string(right->text), std::to_string(total));
    EXPECT_EQ(Bars(right), 5 * total) << "a bar of five rows a point";
    Keep(right, ("meter_" + std::to_string(shooters) + ".png").c_str());
    if (Overlay* left = Meter(8)) {
      EXPECT_EQ(left->x, 2);
      OVERLAY_DrawScoreMeter(left);
      EXPECT_STREQ(left->text, "7");
    }
    OVERLAY_Shutdown();
  }
  GAMESETUP.threepoint = 0;
  MATCHGLOBALS = {};
}

}  // namespace
