#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/ingame/overlay/overlay_headline.h"
#include "game/ingame/overlay/overlay_measure.h"

#include "support/game_fixture.h"
#include "support/png.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

class OverlayHeadlineTest : public GameTest {
 protected:
  OverlayHeadlineTest() {
    OVERLAY_SetDrawMode(1);
    OVERLAY_Init();
  }
  ~OverlayHeadlineTest() override {
    WINDOW_release();
    OVERLAY_Shutdown();
    OVERLAY_SetDrawMode(0);
  }
};

TEST_F(OverlayHeadlineTest, SitsOnABlueBoxAsWideAsItsTextAndDrawsOnce) {
  OVERLAY_Show(36, -1, "Camera 2");
  Overlay* m = OVERLAYSTATUS.head;
  ASSERT_EQ(m->id, 36);
  FONT_Select(kFontSmallBanner);
  const int width = FONT_TextWidth(kFontCurrent, "Camera 2") + 22;
  EXPECT_GT(width, 40);
  EXPECT_EQ(m->right - m->left, width);
  EXPECT_EQ(m->bottom - m->top, 19);
  EXPECT_EQ(m->originx, width / 2);

  OVERLAY_DrawHeadline(m);
  ASSERT_NE(m->window, nullptr);
  ASSERT_TRUE(WINDOW_set(m->window));
  const uint32_t fill = kOverlayStyleColours[1].fill;
  EXPECT_EQ(GRAPH_getpixel(3, 3) | 0xFF000000, fill);
  int white = 0;
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < width; ++x) white += (GRAPH_getpixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 20);  // the text
  if (const char* folder = std::getenv("KOV_SHOTS"))
    SavePngArgb(std::string(folder) + "/headline.png",
                reinterpret_cast<uint32_t*>(m->window->pixels), m->window->width, m->window->height,
                m->window->pitch);
  WINDOW* drawn = m->window;
  OVERLAY_DrawHeadline(m);
  EXPECT_EQ(m->window, drawn);
}

TEST_F(OverlayHeadlineTest, TheStatusMessageShowsAndHidesByItsValue) {
  Overlay* status = OVERLAYSTATUS.head;
  ASSERT_EQ(status->id, 47);
  EXPECT_EQ(status->visible, 0);
  OVERLAY_SetValue(47, 1, "Waiting for the other players");
  EXPECT_EQ(status->visible, 1);
  EXPECT_GT(status->right - status->left, 100);
  status->hold = 3;
  OVERLAY_DrawStatus(status);
  EXPECT_EQ(status->hold, 180);
  OVERLAY_SetValue(47, 0, "");
  EXPECT_EQ(status->visible, 0);
}

}  // namespace
