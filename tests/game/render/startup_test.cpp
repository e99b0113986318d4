#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "game/render/startup/head_names.h"
#include "game/render/startup/overlay_textures.h"
#include "game/render/startup/resources.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/player.h"
#include "support/runtime.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/texture/render_state.h"

namespace {

std::string Text(const HeadName& name) { return name.data(); }

SEPLAYER Player(const char* face, int id = 77) {
  SEPLAYER player{};
  std::strncpy(player.PLAYERPKG, face, sizeof player.PLAYERPKG - 1);
  player.PLAYERID = static_cast<int16_t>(id);
  return player;
}

TEST(HeadNames, ALeaguePlayersFilesComeFromHisFaceName) {
  const HEADNAMES names = RENDINIT_HeadNames(Player("xjones.fsh"), 1);
  EXPECT_EQ(Text(names.texture[0]), "0jones.fsh");
  EXPECT_EQ(Text(names.texture[1]), "1jones.fsh");
  EXPECT_EQ(Text(names.alttexture), "0jones.fsh");
  EXPECT_EQ(Text(names.model[0]), "2jones.bin");
  EXPECT_EQ(Text(names.altmodel[2]), "4jones.bin");
  EXPECT_EQ(Text(RENDINIT_HeadNames(Player("xjones.fsh"), 2).texture[0]), "0jones.fs_")
      << "the finer face";
}

TEST(HeadNames, ACreatedPlayersFilesAreNamedByHisNumber) {
  SEPLAYER player = Player("cpab", 512);
  player.ISCREATED = 1;
  HEADNAMES names = RENDINIT_HeadNames(player, 3);
  EXPECT_EQ(Text(names.texture[0]), "");
  EXPECT_EQ(Text(names.alttexture), "0512.fsh");
  EXPECT_EQ(Text(names.model[1]), "3cpb.bin");
  EXPECT_EQ(Text(names.altmodel[1]), "3512.bin");
  player.CUSTOMFACE = 1;
  EXPECT_EQ(Text(RENDINIT_HeadNames(player, 3).model[0]), "2cpa.bin");
}

TEST(HeadNames, AFaceNameThatIsNotAPlainFileNameGivesNoFileAtAll) {
  for (const char* face : {"x..\\..\\boot", "x/etc/pw", "xc:win.ini", "xtoolongname.fsh",
                           "xjones.fshh", "", "xjo nes"}) {
    EXPECT_FALSE(RENDINIT_IsPlainFileName(face)) << face;
    const HEADNAMES names = RENDINIT_HeadNames(Player(face), 1);
    EXPECT_EQ(Text(names.alttexture), "") << face;
    EXPECT_EQ(Text(names.altmodel[0]), "") << face;
  }
  EXPECT_TRUE(RENDINIT_IsPlainFileName("xjones_2.fsh"));
  EXPECT_TRUE(RENDINIT_IsPlainFileName("xjones"));
}

class SlotNamesTest : public RuntimeTest {
 protected:
  SlotNamesTest() {
    GAMESETUP = {};
    DETAILSVARS = {};
    MATCHSETUP = {};
    std::strcpy(MATCHSETUP.court_model, "staa.bin");
    std::strcpy(MATCHSETUP.court_shapes, "staa.fsh");
    g_bSoftDriver = false;
  }
  ~SlotNamesTest() override { GAMESETUP = {}; }
};

TEST_F(SlotNamesTest, ThePlaygroundHasItsOwnHoopAndBoardAndNoCameras) {
  GAMESETUP.courtflag = 1;
  const SlotNames names = RENDINIT_SlotNames();
  EXPECT_EQ(names[kSlotHoop], "ohoop.bin");
  EXPECT_EQ(names[kSlotOutdoorBackboard], "obbd.bin");
  EXPECT_EQ(names[kSlotBackboard], "glah");
  EXPECT_EQ(names[kSlotCourtsideCameras], "glah");
  EXPECT_EQ(names[kSlotCourt], "staa.bin");
}

TEST_F(SlotNamesTest, AnOldArenaAndTheSoftwareDriverHaveTheirOwnFiles) {
  GAMESETUP.historicarena = 1;
  g_bSoftDriver = true;
  const SlotNames names = RENDINIT_SlotNames();
  EXPECT_EQ(names[kSlotBackboard], "hsftbbd.bin");
  EXPECT_EQ(names[kSlotScoreboard], "hscbrd.bin");
  EXPECT_EQ(names[kSlotShotClocks], "histshot.bin");
  EXPECT_EQ(names[kSlotCourtsideCameras], "glah");
  EXPECT_EQ(names[kSlotReflection], "reflect.fsh");
  g_bSoftDriver = false;
}

TEST_F(SlotNamesTest, TheBoardsFollowThePlayoffsRound) {
  EXPECT_EQ(RENDINIT_SlotNames()[kSlotAdBoards], "xboardr.fsh");
  GAMESETUP.mode = kModePlayoffs;
  feglobal.playoffround = 3;
  EXPECT_EQ(RENDINIT_SlotNames()[kSlotAdBoards], "zboardf.fsh");
  feglobal.playoffround = 1;
  EXPECT_EQ(RENDINIT_SlotNames()[kSlotAdBoards], "yboardp.fsh");
  feglobal.playoffround = 0;
}

TEST_F(SlotNamesTest, TheArenaNamesTheCourtsFiles) {
  std::strcpy(MATCHSETUP.home_team.location.model, "STAB");
  RENDINIT_ArenaFileNames("50");
  EXPECT_STREQ(MATCHSETUP.court_model, "STAB.bin");
  EXPECT_STREQ(MATCHSETUP.court_shapes, "50stad.fsh");
  g_bSoftDriver = true;
  RENDINIT_ArenaFileNames("rd");
  EXPECT_STREQ(MATCHSETUP.court_model, "sftrdcrt.bin");
  EXPECT_STREQ(MATCHSETUP.court_shapes, "sftrdcrt.fsh");
  g_bSoftDriver = false;
}

TEST_F(SlotNamesTest, PlaygroundUniformsDrawnByLotNeverRepeatOneAnother) {
  GAMESETUP.courtflag = 1;
  EXPECT_EQ(RENDINIT_SideFileNames("xx", "xx")[0], "p1hom.fsh") << "a match of five";
  EXPECT_EQ(RENDINIT_SideFileNames("xx", "xx")[6], "p4hom.fsh");
  GAMESETUP.oneonone = 1;
  std::string last_away;
  for (int match = 0; match < 50; ++match) {
    const auto names = RENDINIT_SideFileNames("xx", "xx");
    EXPECT_NE(names[0], names[6]);
    EXPECT_NE(names[0], last_away) << "the home side follows the last one drawn";
    last_away = names[6];
  }
  std::strcpy(MATCHSETUP.away.players[0].PLAYERPKG, "xstreet.fsh");
  EXPECT_EQ(RENDINIT_SideFileNames("xx", "xx")[6], "p6hom.fsh");
  EXPECT_EQ(RENDINIT_SideFileNames("xx", "xx")[1], "") << "no court texture of a side outdoors";
}

TEST_F(SlotNamesTest, EachBlockOfAnArrayIsFreedOnceAndTheArrayCleared) {
  void* a = MEM_alloc("a", 16, MEM_defaultflags);
  void* b = MEM_alloc("b", 16, MEM_defaultflags);
  void* blocks[] = {a, b, a, nullptr, b};
  RENDINIT_FreeUnique(blocks, 5);
  for (void* block : blocks) EXPECT_EQ(block, nullptr);
}

}  // namespace

// The overlay is drawn in two dimensions by the software driver, and by a card that cannot change
// a texture within a frame on the one screen size for which its windows are made.
TEST_F(SlotNamesTest, TheOverlayIsDrawnFlatWhereItsTexturesCannotChange) {
  struct Case {
    bool soft, update;
    int width, height, mode;
  };
  const int width = DISPLAYINFO.screen_width, height = DISPLAYINFO.screen_height;
  for (const Case& c : {Case{true, true, 800, 600, 1}, Case{false, false, 640, 480, 1},
                        Case{false, false, 800, 600, 0}, Case{false, true, 640, 480, 0}}) {
    g_bSoftDriver = c.soft;
    DETAILSVARS.textureupdate = c.update;
    DISPLAYINFO.screen_width = c.width;
    DISPLAYINFO.screen_height = c.height;
    RENDINIT_ChooseOverlayDrawMode();
    EXPECT_EQ(RENDER_OverlayDrawMode(), c.mode) << c.soft << c.update << c.width;
  }
  DISPLAYINFO.screen_width = width;
  DISPLAYINFO.screen_height = height;
  g_bSoftDriver = false;
}
