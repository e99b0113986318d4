// The arrows at the screen's edge, the positions' names and the rectangle tests.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/base/text_table.h"
#include "game/render/player/player_arrows.h"

namespace {

using namespace plrarrow;

TEST(PlayerArrows, APointOutsideTheViewGetsTheArrowOfItsSideOnTheMarginsEdge) {
  // The viewport is 0-640 by 0-480; the margin leaves 10-630 by 10-470.
  struct Case {
    float x, y;
    int direction;
    float edgex, edgey;
  };
  for (const Case& c : {Case{320, 240, -1, 320, 240}, Case{11, 469, -1, 11, 469},
                        Case{320, 600, kDown, 320, 470}, Case{320, -5, kUp, 320, 10},
                        Case{700, 240, kRight, 630, 240}, Case{700, 700, kDownRight, 630, 470},
                        Case{700, 0, kUpRight, 630, 10}, Case{-40, 240, kLeft, 10, 240},
                        Case{-40, 900, kDownLeft, 10, 470}, Case{-40, 2, kUpLeft, 10, 10}}) {
    float x = c.x, y = c.y;
    EXPECT_EQ(Marker_EdgeDirection(&x, &y, 0, 0, 640, 480), c.direction) << c.x << "," << c.y;
    EXPECT_FLOAT_EQ(x, c.edgex);
    EXPECT_FLOAT_EQ(y, c.edgey);
  }
}

TEST(PlayerArrows, APositionOutsideTheFiveHasNoName) {
  char text[64] = "x";
  EXPECT_EQ(Marker_PositionName(text, 5), 0);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "x");
  EXPECT_EQ(Marker_PositionNumberName(text, -1), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(Marker_PositionName(text, 4), 1);
  EXPECT_EQ(std::string(text), TEXT_Get("GLOBALTXT_PG"));
  EXPECT_EQ(Marker_PositionNumberName(text, 0), 1);
  EXPECT_EQ(std::string(text), TEXT_Get("GLOBALTXT_POSNUM_C"));
}

TEST(PlayerArrows, RectanglesOverlapOnlyWhenTheyShareAnArea) {
  EXPECT_TRUE(RECT_Overlap(0, 0, 10, 10, 5, 5, 15, 15));
  EXPECT_TRUE(RECT_Overlap(0, 0, 10, 10, 2, 2, 4, 4));
  EXPECT_FALSE(RECT_Overlap(0, 0, 10, 10, 10, 0, 20, 10));  // touching edges share none
  EXPECT_FALSE(RECT_Overlap(0, 0, 10, 10, 0, 11, 10, 20));
}

}  // namespace
