#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "support/runtime.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/windows/window.h"

namespace {

class OverlayDrawTest : public RuntimeTest {
 protected:
  OverlayDrawTest() { OVERLAY_SetDrawMode(1); }
  ~OverlayDrawTest() override {
    WINDOW_release();
    if (message_.window) WINDOW_destroy(message_.window);
    OVERLAY_SetDrawMode(0);
  }
  Overlay message_ = {};
};

TEST_F(OverlayDrawTest, MeasuresThenDrawsOnceIntoTheMessagesWindow) {
  message_.x = 100;
  message_.y = 50;
  OVERLAY_BeginMeasure();
  EXPECT_EQ(OVERLAY_BeginDraw(&message_), 1);
  OVERLAY_DrawBox(90, 50, 130, 60, 1, true);
  OVERLAY_DrawBox(95, 45, 120, 58, -1, false);
  EXPECT_EQ(OVERLAYMEASURING.left, 90);
  EXPECT_EQ(OVERLAYMEASURING.top, 45);
  EXPECT_EQ(OVERLAYMEASURING.right, 130);
  EXPECT_EQ(OVERLAYMEASURING.bottom, 60);
  int x, y;
  OVERLAY_Origin(&message_, &x, &y);
  EXPECT_EQ(x, 100);
  OVERLAY_EndMeasure();

  message_.left = 90, message_.top = 45, message_.right = 130, message_.bottom = 60;
  message_.originx = 10, message_.originy = 5;
  ASSERT_EQ(OVERLAY_BeginDraw(&message_), 1);
  ASSERT_NE(message_.window, nullptr);
  EXPECT_EQ(message_.window->width, 40);
  EXPECT_EQ(message_.window->height, 15);
  OVERLAY_Origin(&message_, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5);
  OVERLAY_DrawBox(0, 0, 20, 10, 3, true);
  const OverlayStyle& red = kOverlayStyleColours[3];
  EXPECT_EQ(GRAPH_getpixel(10, 5) | 0xFF000000, red.fill);
  EXPECT_EQ(GRAPH_getpixel(10, 0) | 0xFF000000, red.dark);   // top
  EXPECT_EQ(GRAPH_getpixel(19, 5) | 0xFF000000, red.dark);   // right
  EXPECT_EQ(GRAPH_getpixel(0, 5) | 0xFF000000, red.light);   // left
  EXPECT_EQ(GRAPH_getpixel(10, 9) | 0xFF000000, red.light);  // bottom
  EXPECT_EQ(GRAPH_getpixel(30, 12) & 0xFFFFFF, 0u);          // cleared, not drawn
  EXPECT_EQ(OVERLAY_BeginDraw(&message_), 0);                // drawn once
}

TEST_F(OverlayDrawTest, ABandBoxHasATwoPixelBorderAndDarkensDownItsBands) {
  message_.right = 40, message_.bottom = 32;
  ASSERT_EQ(OVERLAY_BeginDraw(&message_), 1);
  OVERLAY_DrawBandBox(0, 0, 40, 32, 1);
  const OverlayStyle& blue = kOverlayStyleColours[1];
  for (const int x : {0, 1, 38, 39}) EXPECT_EQ(GRAPH_getpixel(x, 16) | 0xFF000000, blue.dark) << x;
  EXPECT_EQ(GRAPH_getpixel(20, 3) | 0xFF000000, blue.fill) << "the top band";
  const uint32_t middle = GRAPH_getpixel(20, 16), bottom = GRAPH_getpixel(20, 28);
  EXPECT_NE(middle | 0xFF000000, blue.fill);
  EXPECT_LT(bottom & 0xFF, middle & 0xFF) << "darker down the box";
  OVERLAY_DrawLine(0, 31, 39, 31, 0xFFFFFFFF);
  EXPECT_EQ(GRAPH_getpixel(20, 31) | 0xFF000000, 0xFFFFFFFFu);
}

// In windows the portrait fills the box, and a player without one shows the maker's small logo.
TEST_F(OverlayDrawTest, APortraitBoxScalesThePortraitIntoItOrShowsTheMakersLogo) {
  const auto shape = [](int side, uint16_t colour) {
    SHAPE* made = SHAPE_create(side, side, 565, MEM_defaultflags);
    std::fill_n(reinterpret_cast<uint16_t*>(made->pixels()), side * side, colour);
    return made;
  };
  SHAPE* portrait = shape(24, 0xF800);
  SHAPE* logo = shape(10, 0x001F);
  OVERLAY_BeginMeasure();
  OVERLAY_DrawPortraitPicture(portrait, 4, 6);
  EXPECT_EQ(OVERLAYMEASURING.right - OVERLAYMEASURING.left, kOverlayPortraitSide);
  EXPECT_EQ(OVERLAYMEASURING.bottom - OVERLAYMEASURING.top, kOverlayPortraitSide);
  OVERLAY_EndMeasure();

  message_.right = 110, message_.bottom = 110;
  ASSERT_EQ(OVERLAY_BeginDraw(&message_), 1);
  OVERLAY_DrawPortraitPicture(portrait, 4, 6);
  const auto red = [](uint32_t pixel) { return (pixel >> 16 & 0xFF) > 200 && (pixel & 0xFF) < 40; };
  for (const auto& [x, y] : {std::pair{6, 8}, {50, 50}, {97, 99}})
    EXPECT_TRUE(red(GRAPH_getpixel(x, y))) << x;
  EXPECT_EQ(GRAPH_getpixel(104, 50) & 0xFFFFFF, 0u) << "nothing beyond the box";

  OverlayGraphic& maker = OVERLAYGRAPHICSDATA.maker;
  maker = {.height = 10, .width = 10, .shape = logo};
  OVERLAY_DrawPortraitPicture(nullptr, 60, 60);
  EXPECT_GT(GRAPH_getpixel(65, 65) & 0xFF, 200u) << "the logo";
  maker = {};
  MEM_free(logo);
  MEM_free(portrait);
}

TEST(OverlayFormatTest, WritesStatisticsAndPairs) {
  struct Case {
    int value, format;
    const char* text;
  };
  const Case stats[] = {{12, 0, "12"}, {47, 1, "47%"}, {5, 2, ".5"}, {0x8000 | 3, 0, ""}};
  char out[16];
  for (const Case& c : stats) {
    OVERLAY_FormatStat(c.value, c.format, out);
    EXPECT_EQ(std::string(out), c.text) << c.value;
  }
  OVERLAY_FormatPair(7, 15, 10, out);
  EXPECT_STREQ(out, "7/15");
  OVERLAY_FormatPair(6, 8, 13, out);
  EXPECT_STREQ(out, "6' 8");
  char small[4];
  OVERLAY_FormatPair(123, 456, 10, small);
  EXPECT_STREQ(small, "123");
}

}  // namespace
