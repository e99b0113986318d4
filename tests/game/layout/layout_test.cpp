// What the layout manager decides without a window; tests/game/gallery shows the rest.

#include <gtest/gtest.h>

#include <string>

#include "game/frontend/layout/layout_file.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/layout/toolbar_menus.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"

namespace {

constexpr std::string_view kFile =
    "[item1]\r\n\r\n"
    " xpos=1\r\n"
    "xpos:  -12px\r\n"
    "ypos=north\r\n"
    "SHAPE_file_up=x.fsh\n"
    "SHAPE_file=y.fsh\n"
    "text=\"TXT_A B\" ; a note\r\n"
    "font\r\n"
    "IDENT=0123456789ABCDEFGHIJ\tmore\r\n"
    "[item10]\n"
    "width=5\n"
    "[item1]\n"
    "height=7\n"
    "[item2]\n"
    "text=last";

TEST(LayoutFile, NumbersComeFromTheFirstSuchSectionAndAreOtherwiseZero) {
  EXPECT_EQ(LAYFILE_GetInt(kFile, "[item1]", "xpos"), -12);
  EXPECT_EQ(LAYFILE_GetInt(kFile, "[item10]", "width"), 5);
  for (const char* key : {"ypos", "width", "height", "XPOS"})
    EXPECT_EQ(LAYFILE_GetInt(kFile, "[item1]", key), 0) << key;
  EXPECT_EQ(LAYFILE_GetInt(kFile, "[item3]", "xpos"), 0);
}

TEST(LayoutFile, StringsMatchByPrefixAndAreCut) {
  const std::array<const char*, 3> cases[] = {{"[item1]", "SHAPE_file", "up=x.fsh"},
                                              {"[item1]", "text", "TXT_A B "},
                                              {"[item1]", "font", ""},
                                              {"[item1]", "IDENT", "0123456789ABCDE"},
                                              {"[item2]", "text", "last"},
                                              {"[item3]", "text", ""}};
  for (const auto& [section, key, expected] : cases) {
    char value[16] = "stale";
    LAYFILE_GetString(kFile, section, key, value);
    EXPECT_STREQ(value, expected) << key;
  }
}

// The screens of each menu, the disabled ones in brackets, and then the disabled buttons' bits.
std::string Describe(int screen) {
  const ToolbarMenus menus = ChooseToolbarMenus(screen);
  std::string text;
  for (const TOOLBARMENU& menu : {menus.main, menus.team, menus.stats, menus.league}) {
    for (size_t entry = 0; entry < menu.entries.size(); ++entry) {
      const std::string number = std::to_string(menu.entries[entry].screen);
      text += (menu.disabled >> entry & 1 ? "(" + number + ")" : number) + " ";
    }
    text += "| ";
  }
  return text + std::to_string(menus.disabled_buttons);
}

class ToolbarMenusTest : public testing::Test {
  void TearDown() override {
    feglobal = {};
    GAMESETUP = {};
    g_bInMatch = false;
  }
};

TEST_F(ToolbarMenusTest, FollowTheGameModeAndTheLeague) {
  EXPECT_EQ(Describe(kScreenUserStats), "| 19 20 61 50 35 | 24 25 93 (26) | 117 | 0");

  GAMESETUP.mode = kModePlayoffs;
  feglobal.leaguekind = kLeaguePlayoffsOnly;
  EXPECT_EQ(Describe(kScreenPlayoffTree),
            "| 19 (20) 61 (35) | 24 25 93 26 57 99 | (13) 10 102 96 | 0");

  GAMESETUP.mode = kModeSeason;
  feglobal.tradedeadline = feglobal.deadlinepassed = 1;
  EXPECT_EQ(Describe(kScreenSchedule),
            "| 19 (20) 61 (35) | 24 25 93 26 (57) (99) | (37) 10 102 96 103 56 | 0");

  GAMESETUP.mode = kModeFranchise;
  feglobal.seasonphase = 4;
  feglobal.seasonindex = feglobal.hasleaders = 1;
  EXPECT_EQ(
      Describe(kScreenTeamRank),
      "| (19) (35) 107 (112) 109 | 24 25 26 (57) (99) | (111) 114 (106) 97 (102) 98 101 | 36");

  feglobal.networkgame = 1;
  EXPECT_EQ(Describe(kScreenGameSetup), "| 19 20 61 50 35 | 24 25 93 26 | 117 6 | 0");
}

TEST_F(ToolbarMenusTest, AMatchCanBeLeftOnlyFromItsBreaks) {
  g_bInMatch = true;
  EXPECT_EQ(Describe(kScreenEndGame), "41 5 | 24 25 26 54 | 60 58 59 65 | | 0");
  EXPECT_EQ(Describe(kScreenShotChart), "41 5 | 24 25 26 (54) | 60 58 59 65 | | 4");

  GAMESETUP.mode = kModeSeason;
  EXPECT_EQ(Describe(kScreenEndGame), "5 | 24 25 26 54 | 60 58 59 65 | | 4");
  GAMESETUP.oneonone = 1;
  EXPECT_EQ(Describe(kScreenPause), "41 100 5 | 24 25 26 54 | 60 58 59 65 | | 0");
}

}  // namespace
