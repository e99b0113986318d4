// Hosting and browsing: the descriptions that a hosted game is advertised with, the games found,
// joins by address and the lobby's list of players.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/net/session.h"
#include "game/screens/net/found_games.h"
#include "game/screens/net/hosting.h"
#include "game/screens/net/presence.h"
#include "game/screens/net/speed_bars.h"
#include "platform/clock.h"
#include "support/runtime.h"
#include "support/scratch_drive.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/windows/window.h"

namespace {

std::string NameField(const NETGAMEDESC& game) { return std::string(game.name, sizeof game.name); }

TEST(NetworkGameDescription, FillsTheNameFieldWithGameAndHostWithoutATerminator) {
  const MpVersion version = {2, 6, 0, 1};
  struct Case {
    const char* game;
    const char* host;
    std::string field;
  };
  const Case cases[] = {
      {"Twenty characters!!!", "TwelveLetter", "Twenty characters!!!TwelveLetter"},
      {"Short", "Me", "Short               Me          "},
      {"A name that runs on much too long", "A nickname too long",
       "A name that runs on A nickname t"},
  };
  for (const Case& c : cases) {
    const NETGAMEDESC game = MP_DescribeNetGame(c.game, c.host, version, false, false);
    EXPECT_EQ(NameField(game).substr(0, c.field.size()), c.field) << c.game;
  }
  const NETGAMEDESC locked = MP_DescribeNetGame("Game", "Host", version, true, true);
  EXPECT_EQ(std::vector<int>(locked.values8, locked.values8 + 4), (std::vector<int>{2, 6, 0, 1}));
  EXPECT_EQ(locked.values16[0], 1);
  EXPECT_EQ(locked.values16[1], 1);
  EXPECT_EQ(locked.max_players, 2u);
}

TEST(NetworkGameDescription, GivesTheUdpAndModemGamesTheirFixedNames) {
  const MpVersion version = {2, 6, 0, 1};
  const NETGAMEDESC udp = MP_DescribeUdpGame();
  EXPECT_STREQ(udp.name, "Kov Zuno");
  EXPECT_EQ(udp.values8[0], 0);
  const NETGAMEDESC modem = MP_DescribeModemGame(version);
  EXPECT_STREQ(modem.name, "Kov Zuno 2000 MODEM Game");
  EXPECT_EQ(modem.values8[1], 6);
  EXPECT_EQ(modem.max_players, 2u);
}

// Each test's own ports, apart from those of the tests that run beside it.
void UseOwnPorts() {
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  const int port = 22100 + static_cast<int>(std::hash<std::string>{}(name) % 500) * 4;
  WriteScratchFile("kov2000.ini", "[Multiplayer]\nudpport=" + std::to_string(port) +
                                      "\nipxport=" + std::to_string(port + 1) + "\n");
}

// A session open over UDP on this machine.
class OpenSession : public TimedRuntimeTest {
 protected:
  void SetUp() override {
    UseOwnPorts();
    ASSERT_TRUE(MP_Open(kProtocolUdp, "Tester"));
  }
  void TearDown() override { MP_Close(); }
};

TEST_F(OpenSession, RefusesToJoinWhatIsNoAddress) {
  // Names would be looked up, so only texts that are no name at all.
  for (const char* text : {"", static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(MP_JoinUdpGame(text)) << (text ? text : "null");
    MP_Shutdown();
  }
  EXPECT_TRUE(MP_JoinUdpGame("127.0.0.1"));
  EXPECT_FALSE(MP_JoinUdpGame("127.0.0.1")) << "a second join while one is under way";
}

TEST_F(OpenSession, HostsAUdpGameWithBothObjectsAndClosesThem) {
  ASSERT_TRUE(MP_HostUdpGame());
  MPSESSION& session = MP_Session();
  EXPECT_EQ(session.state, kSessionHosting);
  EXPECT_NE(session.hostmanager, nullptr);
  EXPECT_NE(session.clientlink, nullptr);
  EXPECT_STREQ(session.gamerecord.description.name, "Kov Zuno");
  MP_CloseUdpGame();
  EXPECT_EQ(session.hostmanager, nullptr);
  EXPECT_EQ(session.clientlink, nullptr);
}

// A found game as the search leaves it in the browse list.
void AddFoundGame(const char* name, const char* host, uint8_t major, uint8_t minor,
                  uint16_t one_on_one, uint16_t password) {
  auto* entry = static_cast<HOSTENTRY*>(MEM_alloc("HOSTENTRY", sizeof(HOSTENTRY), 0));
  *entry = {};
  std::strncpy(entry->hostname, host, sizeof entry->hostname - 1);
  std::strncpy(entry->game.description.name, name, kGameNameLength);
  entry->game.description.values8[0] = major;
  entry->game.description.values8[1] = minor;
  entry->game.description.values16[0] = one_on_one;
  entry->game.description.values16[1] = password;
  LIST_pushback(&MP_Session().browselist, entry);
}

TEST_F(OpenSession, ReadsTheFoundGames) {
  MP_Close();
  ASSERT_TRUE(MP_Open(kProtocolIpx, "Tester"));
  AddFoundGame("Evening Run", "Ranger", 2, 6, 0, 1);
  AddFoundGame("Lunch Break", "Bo", 1, 10, 1, 0);
  ASSERT_EQ(MP_GetFoundGameCount(), 2);
  EXPECT_STREQ(MP_GetFoundGameName(0), "Evening Run");
  EXPECT_STREQ(MP_GetFoundGameHost(1), "Bo");
  EXPECT_STREQ(MP_GetFoundGameVersion(0), "2.06.00");
  EXPECT_STREQ(MP_GetFoundGameVersion(1), "1.10.00");
  EXPECT_TRUE(MP_GetFoundGamePassword(0));
  EXPECT_FALSE(MP_GetFoundGamePassword(1));
  for (const int missing : {-1, 2}) {
    EXPECT_EQ(MP_GetFoundGame(missing), nullptr);
    EXPECT_EQ(MP_GetFoundGameName(missing), nullptr);
    EXPECT_EQ(MP_GetFoundGameVersion(missing), nullptr);
    EXPECT_FALSE(MP_GetFoundGamePassword(missing));
  }
  MP_FreeFoundGames();
  EXPECT_EQ(MP_GetFoundGameCount(), 0);
}

// The lobby's list, fed with presence messages as they come from the network.
class Lobby : public TimedRuntimeTest {
 protected:
  void SetUp() override {
    platform::SetClockSpeed(0);
    MP_Session().presencefactor = 1;
    MP_ClearPresence();
  }
  void TearDown() override {
    MP_ClearPresence();
    platform::SetClockSpeed(1);
  }

  static std::vector<uint8_t> Message(const char* nickname, uint32_t opentime) {
    std::vector<uint8_t> message(kPresenceMessageSize);
    message[0] = 25;
    std::strncpy(reinterpret_cast<char*>(&message[1]), nickname, 12);
    std::memcpy(&message[16], &opentime, 4);
    return message;
  }

  static void Hear(const char* nickname, uint32_t opentime = 7) {
    const std::vector<uint8_t> message = Message(nickname, opentime);
    MP_AddPresence(message.data(), static_cast<int>(message.size()));
  }

  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    PRESENCE entry;
    for (int n = 0; MP_GetPresence(n, &entry); ++n) names.push_back(entry.nickname);
    return names;
  }
};

TEST_F(Lobby, KeepsPlayersByNicknameAndTellsSessionsApart) {
  Hear("zora");
  Hear("Abe");
  Hear("abe");     // the same player again
  Hear("Abe", 8);  // another session of that name
  EXPECT_THAT(Names(), testing::ElementsAre("Abe", "Abe", "zora"));
  EXPECT_EQ(MP_GetPresenceCount(), 3);
}

TEST_F(Lobby, DropsMessagesThatAreNotWholePresences) {
  std::vector<uint8_t> message = Message("Abe", 1);
  MP_AddPresence(message.data(), kPresenceMessageSize - 1);
  message[0] = 23;
  MP_AddPresence(message.data(), kPresenceMessageSize);
  MP_AddPresence(nullptr, kPresenceMessageSize);
  // A nickname that fills its field is cut to twelve characters.
  message = Message("", 1);
  std::memset(&message[1], 'x', 15);
  MP_AddPresence(message.data(), kPresenceMessageSize);
  EXPECT_THAT(Names(), testing::ElementsAre(std::string(12, 'x')));
}

TEST_F(Lobby, GivesTheLastPlaceOfAFullListToANewcomer) {
  for (int n = 0; n < kMostPresences; ++n) Hear(("p" + std::to_string(100 + n)).c_str());
  Hear("zz-late");
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), static_cast<size_t>(kMostPresences));
  EXPECT_EQ(names.back(), "zz-late");
  EXPECT_EQ(names[kMostPresences - 2], "p198");
}

TEST_F(Lobby, ReadsSafelyWhileTheNetworkAdds) {
  std::thread network([] {
    for (int n = 0; n < 2000; ++n) Hear(("n" + std::to_string(n % 150)).c_str(), n / 150);
  });
  for (int n = 0; n < 2000; ++n) {
    PRESENCE entry;
    if (MP_GetPresence(n % kMostPresences, &entry)) {
      ASSERT_NE(entry.heard, 0u);
      ASSERT_LT(std::strlen(entry.nickname), static_cast<size_t>(kNicknameSize));
    }
  }
  network.join();
  EXPECT_EQ(MP_GetPresenceCount(), kMostPresences);
}

// Forgetting needs a client link to send through, as the lobby has, and so a clock that runs.
class LobbyOnline : public Lobby {
 protected:
  void Open(int protocol) {
    UseOwnPorts();
    platform::SetClockSpeed(1);
    ASSERT_TRUE(MP_Open(protocol, "Tester"));
    ASSERT_TRUE(MP_OpenClientLink());
  }
  void TearDown() override {
    MP_Close();
    Lobby::TearDown();
  }
};

TEST_F(LobbyOnline, ForgetsASilentPlayerAfterTwoSecondsTimesTheFactor) {
  Open(kProtocolIpx);
  for (const int factor : {1, 15}) {
    MP_Session().presencefactor = factor;
    Hear("Abe");
    platform::StepClock(2000 * factor - 500);
    Hear("Bo");
    MP_SendPresence();
    EXPECT_THAT(Names(), testing::ElementsAre("Abe", "Bo")) << factor;
    platform::StepClock(1000);
    MP_SendPresence();
    EXPECT_THAT(Names(), testing::ElementsAre("Bo")) << factor;
    MP_ClearPresence();
  }
}

}  // namespace

namespace {

// A cell of the found games' speed column, as the lobby's grid draws it.
class SpeedColumn : public RuntimeTest {
 protected:
  static constexpr int kWidth = 80, kHeight = 12;

  SpeedColumn() : window_(WINDOW_new(kWidth, kHeight, 32, 0)) { WINDOW_set(window_); }
  ~SpeedColumn() override {
    WINDOW_release();
    WINDOW_destroy(window_);
  }

  uint32_t At(int x, int y) const {
    uint32_t pixel;
    std::memcpy(&pixel, WINDOW_current()->address(x, y), sizeof pixel);
    return pixel & 0xFFFFFF;
  }

  // The row of the cell's middle, a character a pixel: '.' for the ground, 'w' for white, 'g',
  // 'y' and 'r' for the bars' colours.
  std::string Middle() const {
    std::string row;
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t pixel = At(x, kHeight / 2);
      row += pixel == 0xFFFFFF   ? 'w'
             : pixel == 0x00AA00 ? 'g'
             : pixel == 0xE2E250 ? 'y'
             : pixel == 0xAA0000 ? 'r'
                                 : '.';
    }
    return row;
  }

  WINDOW* window_;
};

// 80 pixels give bars of 13, the first two in, each two after the last.
std::string Bars(int count, char colour, char ground = '.') {
  std::string row = std::string(2, ground);
  for (int bar = 0; bar < 5; ++bar)
    row += std::string(13, bar < count ? colour : ground) + std::string(2, ground);
  return row + std::string(80 - row.size(), ground);
}

TEST_F(SpeedColumn, ShowsFewerBarsAndWarmerColoursAsAGameAnswersMoreSlowly) {
  struct Case {
    uint32_t latency;
    int bars;
    char colour;
  };
  const Case cases[] = {{0, 5, 'g'},   {79, 5, 'g'},  {80, 4, 'g'},    {134, 4, 'g'},
                        {135, 3, 'y'}, {199, 3, 'y'}, {200, 2, 'r'},   {245, 1, 'r'},
                        {299, 1, 'r'}, {300, 0, 'r'}, {100000, 0, 'r'}};
  for (const Case& c : cases) {
    WINDOW_clear(0xFF000000);
    NETCONN_DrawSpeedBars(0, 0, kWidth, kHeight, c.latency, /*selected=*/false);
    EXPECT_EQ(Middle(), Bars(c.bars, c.colour)) << c.latency;
    EXPECT_EQ(At(2, 0), 0u) << "a pixel above the bars";
  }
  // The selected row's cell is white under its bars.
  NETCONN_DrawSpeedBars(0, 0, kWidth, kHeight, 140, /*selected=*/true);
  EXPECT_EQ(Middle(), Bars(3, 'y', 'w'));
  EXPECT_EQ(At(2, kHeight - 1), 0xFFFFFFu);
}

}  // namespace
