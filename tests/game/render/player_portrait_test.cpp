// The portraits' cards, and the names that a created player's face is put together from.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "game/render/player/player_looks.h"
#include "game/render/player/player_portraits.h"

namespace {

using namespace plrportrait;

TEST(PlayerPortrait, ACardPartlyOffTheScreenIsCutNotMovedAndOneWhollyOffIsNotDrawn) {
  struct Case {
    int x, y, width, height;
    bool drawn;
    int cx, cy, cwidth, cheight;
  };
  for (const Case& c :
       {Case{100, 100, 84, 84, true, 100, 100, 84, 84},
        Case{-20, 100, 84, 84, true, 0, 100, 64, 84}, Case{100, -30, 84, 84, true, 100, 0, 84, 54},
        Case{600, 440, 84, 84, true, 600, 440, 40, 40}, Case{-90, 100, 84, 84, false, 0, 0, 0, 0},
        Case{700, 100, 84, 84, false, 0, 0, 0, 0}}) {
    int x = c.x, y = c.y, width = c.width, height = c.height;
    ASSERT_EQ(Portrait_Clip(&x, &y, &width, &height, 640, 480), c.drawn) << c.x << "," << c.y;
    if (!c.drawn) continue;
    EXPECT_EQ(x, c.cx);
    EXPECT_EQ(y, c.cy);
    EXPECT_EQ(width, c.cwidth);
    EXPECT_EQ(height, c.cheight);
  }
}

TEST(PlayerPortrait, TheFirstSizeFlagChoosesTheCardAndNoSizeDrawsNothing) {
  PORTRAITSIZE size{};
  ASSERT_TRUE(Portrait_Size(kLarge | kNumber, 0, 0, &size));
  EXPECT_EQ(size.cardwidth, 144);
  EXPECT_EQ(size.stripheight, 13);
  EXPECT_EQ(size.namefield, 6);
  ASSERT_TRUE(Portrait_Size(kSmall | kMedium, 0, 0, &size));
  EXPECT_EQ(size.cardwidth, 114) << "medium is looked for before small";
  ASSERT_TRUE(Portrait_Size(kFree, 50, 70, &size));
  EXPECT_EQ(size.cardheight, 70);
  EXPECT_EQ(size.stripheight, 0);
  EXPECT_FALSE(Portrait_Size(kNameStrip | kNumber, 0, 0, &size));
}

TEST(PlayerPortrait, ANumberWithItsTopBitSetPrintsAsDoubleZero) {
  char text[8];
  Portrait_NumberText(static_cast<int8_t>(128), text);
  EXPECT_STREQ(text, "00");
  Portrait_NumberText(23, text);
  EXPECT_STREQ(text, "23");
}

TEST(FaceComposer, EachPartFileCarriesOneCharacterOfTheCode) {
  using Names = std::array<std::string, 4>;
  EXPECT_EQ(PLRFACE_PartNames("bcde", true), (Names{"AZZZ.fsh", "ZBZZ.fsh", "ZZCZ.fsh", ""}));
  EXPECT_EQ(PLRFACE_PartNames("BCDE", false)[3], "ZZZE.fsh");
  EXPECT_EQ(PLRFACE_PartNames("BCD7", false)[3], "zzz7.fsh");
  EXPECT_EQ(PLRFACE_PartNames("BCDEmask", false)[3], "mask.fsh");
  EXPECT_EQ(PLRFACE_PartNames("BC", false)[0], "") << "a code of fewer than four characters";
}

TEST(FaceComposer, AnExtensionReplacesEverythingFromTheFirstDotWhenItFits) {
  char name[16] = "0abc.x.bin";
  EXPECT_TRUE(PATH_SetExtFsh(name, sizeof name));
  EXPECT_STREQ(name, "0abc.fsh");
  std::strcpy(name, "4hd");
  EXPECT_TRUE(PATH_SetExtBin(name, sizeof name));
  EXPECT_STREQ(name, "4hd.bin");
  char tight[8] = "abcdef";
  EXPECT_FALSE(PATH_SetExtBin(tight, sizeof tight));
  EXPECT_STREQ(tight, "abcdef");
}

}  // namespace
