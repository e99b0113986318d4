// The switches, the free-space check and the screen state, which need no window.

#include <gmock/gmock.h>

#include "game/frontend/screen_switch.h"
#include "game/shell/application.h"
#include "game/shell/switches.h"
#include "platform/process.h"
#include "support/game_fixture.h"
#include "vaun/texture/render_state.h"

namespace {

using testing::ExitedWithCode;

class Switches : public GameTest {
 protected:
  ~Switches() override { g_bSoftDriver = g_bD3DDriver = false; }

  static void Parse(const std::string& command_line, const std::string& registry = "") {
    WriteScratchFile("registry.ini",
                     "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vo Radoru\\Kov Zuno 2000]\n" + registry);
    g_switches = {};
    APP_ParseCommandLine(command_line);
  }
};

TEST_F(Switches, AreSplitJoinedAndCut) {
  Parse("  window nosound;Host connect:192.168.100.200:123456;nickname:abcdefghijklmnopq");
  EXPECT_TRUE(g_switches.windowed && g_switches.nosound && g_switches.host && g_switches.connect);
  EXPECT_STREQ(g_switches.address, "192.168.100.200:123");
  EXPECT_STREQ(g_switches.nickname, "abcdefghijklmno");

  Parse("WINDOW;NOSOUND " + std::string(300, 'x') + " MATCHMAKER");
  EXPECT_FALSE(g_switches.windowed || g_switches.nosound || g_switches.matchmaker);

  SetEnvironmentVariableA("ZEVOVUD", "HOST WIN");
  Parse("DOW");
  SetEnvironmentVariableA("ZEVOVUD", nullptr);
  EXPECT_TRUE(g_switches.host && g_switches.windowed);
}

TEST_F(Switches, ChooseTheDriverAndTheCard) {
  WriteScratchFile("braxd/mine.dll", "");
  const struct {
    const char* command_line;
    const char* registry;
    std::string driver;
    CARDKIND card;
  } cases[] = {
      {"", "", "rastsz", kCardSoftware},
      {"missing", "Braxel Driver=DX\n3D Card=3dfx Voodoo3 AGP", "rastd6z", kCardVoodoo3},
      {"", "Braxel Driver=dx\n3D Card=Another", "rastd6z", kCardUnknown},
      {"rastd6z.dll", "Braxel Driver=softdraw\n3D Card=Riva 128", "rastd6z", kCardUnknown},
      {"mine", "Braxel Driver=dx", "mine", kCardUnknown},
      {"", "Braxel Driver=custom", "customz", kCardUnknown},
      {"3dfx", "3D Card=Voodoo2", "rastv2z", kCardVoodoo},
      {"3dfx", "3D Card=Voodoo Rush", "rastvz", kCardVoodoo},
      {"..\\Controls", "Braxel Driver=..\\saves\\evil", "rastsz", kCardSoftware},
  };
  for (const auto& [command_line, registry, driver, card] : cases) {
    SCOPED_TRACE(registry);
    Parse(command_line, registry);
    EXPECT_EQ(g_switches.driverpath, "braxd\\" + driver + ".dll");
    EXPECT_EQ(g_switches.cardkind, card);
    EXPECT_EQ(g_bSoftDriver, driver == "rastsz");
    EXPECT_EQ(g_bD3DDriver, driver == "rastd6z");
  }
}

TEST(FreeSpace, WarnsBelowEitherLimitAndRefusesAFullDisk) {
  const auto warning = [](uint64_t cluster_bytes, uint32_t clusters) {
    testing::internal::CaptureStderr();
    APP_CheckFreeSpace(cluster_bytes, clusters);
    return testing::internal::GetCapturedStderr();
  };
  feglobal.language = kGerman;
  EXPECT_EQ(warning(500 * 1024, 150), "");
  EXPECT_EQ(warning(1 << 20, 1 << 22), "");
  EXPECT_THAT(warning(1024, 74'999), testing::HasSubstr("Möchten Sie"));
  EXPECT_NE(warning(1 << 20, 149), "");
  EXPECT_EXIT(APP_CheckFreeSpace(512, 1), ExitedWithCode(1), "Ihre Festplatte ist voll");
}

TEST(Screens, KeepTheWayBackAcrossDetours) {
  GAMESETUP = {};
  SCREEN_Set(kScreenStandings);
  SCREEN_Set(kScreenTeamStats);
  int id;
  EXPECT_TRUE(SCREEN_TakeChange(&id));
  EXPECT_EQ(id, kScreenTeamStats);
  EXPECT_FALSE(SCREEN_TakeChange(&id));

  for (int detour = 0; detour < 16; ++detour) {
    SCREEN_PushHistory();
    SCREEN_Set(200 + detour);
  }
  EXPECT_EQ(SCREEN_GetPrevious(), 214);
  SCREEN_PopHistory();
  EXPECT_EQ(SCREEN_GetPrevious(), 211);  // the top entry was replaced twice
  for (int detour = 0; detour < 20; ++detour) SCREEN_PopHistory();
  EXPECT_EQ(SCREEN_GetPrevious(), kScreenStandings);
}

TEST(Screens, AllLeadToGameSetUpWhileAttractModeEndsExceptFromAMatch) {
  GAMESETUP = {};
  SCREEN_Set(kScreenStartMatch);
  GAMESETUP.attractstate = kAttractEnding;
  SCREEN_Set(kScreenTeamStats);
  EXPECT_EQ(SCREEN_GetCurrent(), kScreenTeamStats);
  SCREEN_Set(kScreenStandings);
  EXPECT_EQ(SCREEN_GetCurrent(), kScreenGameSetup);
  GAMESETUP = {};
}

}  // namespace
