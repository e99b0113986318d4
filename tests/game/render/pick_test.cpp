#include <gtest/gtest.h>

#include "game/render/scene/pick.h"
#include "game/state/details.h"

namespace {

// A colour as a 5-6-5 or 5-5-5 pixel, as the display would store it.
uint16_t Pixel(uint32_t colour, bool six) {
  const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
  return static_cast<uint16_t>(six ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                   : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}

TEST(Pick, EachObjectsColourCodesItsNumberInBaseThree) {
  struct Case {
    int object;
    uint32_t colour;
  };
  for (const Case& c :
       {Case{0, 0xFF7F0000}, Case{2, 0xFF007F00}, Case{8, 0xFF00007F}, Case{10, 0xFFFE007F}}) {
    EXPECT_EQ(PICK_ColourFor(c.object), c.colour) << c.object;
  }
}

TEST(Pick, EveryCodeDecodesInBothPixelFormatsAndNothingElseDoes) {
  for (bool six : {false, true}) {
    DETAILSVARS.format565 = six;
    for (int object = 0; object < kPickableObjects; ++object)
      EXPECT_EQ(PICK_DecodePixel(Pixel(PICK_ColourFor(object), six)), object) << six;
    EXPECT_EQ(PICK_DecodePixel(0), -1) << "bare floor reads black";
    EXPECT_EQ(PICK_DecodePixel(0xFFFF), -1) << "white is no code";
  }
  DETAILSVARS.format565 = 0;
}

}  // namespace
