// The gathering, the matchmaker and the connection manager, with all machines in one process.

#include <random>

#include "party.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/net/gather/gathering.h"
#include "vaun/net/matchmaker/matchmaker.h"
#include "vaun/net/provider/udp.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

NETADDR AddressOf(int machine) { return {{2, 0, 0x18, 0x68, 10, 0, 0, uint8_t(machine)}}; }

std::string Padded(std::string text, size_t size) {
  text.resize(size);
  return text;
}

std::string Bytes(const NETADDR& address) { return {address.bytes, address.bytes + 20}; }

DWORD MillisecondsUntil(platform::Nanoseconds deadline) {
  return std::max<platform::Nanoseconds>(deadline - platform::Now(), 0) / platform::kMillisecond;
}

// A machine that speaks in raw datagrams.
class Wire {
 public:
  explicit Wire(int machine) {
    platform::BecomeTestMachine(machine);
    socket_ = wsock::socket(wsock::kFamilyIp, wsock::kDatagram);
    EXPECT_TRUE(wsock::bind(socket_, wsock::IpSocketAddress(wsock::kAnyAddress, kPort)));
  }
  ~Wire() { wsock::closesocket(socket_); }

  void Send(int machine, const std::string& bytes) {
    wsock::sendto(socket_, std::vector<uint8_t>(bytes.begin(), bytes.end()),
                  wsock::IpSocketAddress(platform::TestMachineAddress(machine), kPort));
  }

  // The next datagram with that command, or "nothing" when none comes within `patience`. An answer
  // comes within a few ticks; a second leaves room for a machine that is busy with other work.
  std::string Await(char command, DWORD patience = 1000) {
    const platform::Nanoseconds deadline = platform::DeadlineAfter(patience);
    uint8_t bytes[300];
    wsock::SOCKADDR sender;
    for (DWORD left;
         (left = MillisecondsUntil(deadline)) > 0 && wsock::select(socket_, left) == 1;) {
      const int length = wsock::recvfrom(socket_, bytes, &sender);
      if (length > 0 && bytes[0] == command) return {bytes, bytes + length};
    }
    return "nothing";
  }

 private:
  wsock::SOCKET socket_;
};

// A gathering on a machine of its own.
class Member {
 public:
  Member(int machine, const char* name, const GUID* provider = UDP_register(nullptr)) {
    platform::BecomeTestMachine(machine);
    gathering_.owner = this;
    EXPECT_TRUE(initnetgame(*this, nullptr, &kGame, provider, kPort, name, "info"));
  }
  ~Member() { closenetgame(*this); }
  operator NETGATHER*() { return &gathering_; }

  bool Host(uint32_t players, const char* password = nullptr) {
    NETGAMEDESC game = GameFor(players);
    return hostnetgame(*this, &game, password, [](NETGATHER*, const NETPLAYER* player, int, int) {
      return int{player->name != "cheat"s};
    });
  }

  int Join(const char* password = nullptr) {
    const NETADDR host = AddressOf(1);
    return joinnetgame(*this, &host, password);
  }

  // Of the game that it is in.
  Texts Players() {
    listnetplayers(*this, nullptr, [](NETGATHER* own, const NETPLAYER* player, int number, int) {
      return Note(own, std::to_string(number) + " " + player->name);
    });
    return TakeNotes();
  }

  Texts Games(int ticks) {
    const auto found = [](NETGATHER* own, const NETGAMEDESC* game, int players, const NETADDR*) {
      return Note(own, game->name + " "s + std::to_string(players));
    };
    EXPECT_TRUE(findnetgames(*this, found, ticks, nullptr));
    return TakeNotes();
  }

  void Listen() {
    setnetmsghandler(*this, [](NETGATHER* own, std::span<const uint8_t> message) {
      Note(own, {message.begin(), message.end()});
    });
  }

  Texts TakeNotes() {
    ScopedLock lock(CONNLOCK());
    return std::exchange(notes_, {});
  }

 private:
  static int Note(NETGATHER* gathering, const std::string& text) {
    static_cast<Member*>(gathering->owner)->notes_.push_back(text);
    return 1;
  }

  NETGATHER gathering_;
  Texts notes_;
};

// A host pings its players every 100 ticks, and the wait for one has room for a busy machine.
constexpr DWORD kPingPeriodMilliseconds = 2000;

std::string JoinDatagram(const std::string& name, const NETADDR& claimed) {
  return "j\0\0\1\2"s + Bytes(AddressOf(1)) + Padded("", 16) + Bytes(claimed) + Padded(name, 76);
}

using Gathering = NetGameTest;

TEST_F(Gathering, AWireThatHearsNothingGivesUpWithinItsPatience) {
  Wire lonely(2);
  const platform::Nanoseconds start = platform::Now();
  EXPECT_EQ(lonely.Await('a'), "nothing");
  EXPECT_LT(platform::Now() - start, 2 * platform::kSecond);
}

TEST_F(Gathering, SpeaksTheWireFormatAndKnowsAJoinerByHisDatagram) {
  Member host(1, "host");
  ASSERT_TRUE(host.Host(0));
  Wire peer(2);

  peer.Send(1, JoinDatagram("ann", AddressOf(7)));
  EXPECT_EQ(peer.Await('a'), "a\0\0\1\2"s + Bytes(AddressOf(1)) + "\0\0\0\1\0\0\0\0"s);
  EXPECT_EQ(peer.Await('*', kPingPeriodMilliseconds), "*");

  peer.Send(1, "*");
  peer.Send(1, "wVOGAME:f74576ca.014d11d2.b00000c0.4f967ea8\0"s);
  EXPECT_EQ(peer.Await('d'), "d\0\0\0\0"s + Padded("\2\0\x18\x68"s, 20) +
                                 "\xF7\x45\x76\xCA\x01\x4D\x11\xD2\xB0\0\0\xC0\x4F\x96\x7E\xA8"s +
                                 Padded("Friday night", 32) +
                                 "\1\2\3\4\0\5\1\6\0\0\0\7\x08\x09\x0A\x0B\0\0\0\x20"s +
                                 Padded("", 16) + Padded("\0\0\0\1"s, 64));

  const std::string asked = "\0\0\0\3"s + Bytes(AddressOf(1));
  peer.Send(1, "g" + asked + "\0\0\0\0"s);
  EXPECT_EQ(peer.Await('p'),
            "p" + asked + "\0\0\0\0"s + Bytes(AddressOf(2)) + Padded("ann", 52) + Padded("", 20));
  peer.Send(1, "g" + asked + "\0\0\0\1"s);
  EXPECT_EQ(peer.Await('?'), "?" + asked + "\0\0\0\1"s);

  // From here on he answers no ping.
  EXPECT_TRUE(Eventually([&] { return host.Players().size() == 1; }));
}

TEST_F(Gathering, AdmitsListsAndRemovesPlayersOnABadNetwork) {
  Member host(1, "host"), ann(2, "ann"), cheat(3, "cheat"), bob(4, "bob"), late(5, "late");
  ASSERT_TRUE(host.Host(3, "sixteen letters!"));
  platform::UseSimulatedNetwork({.loss_percent = 5, .duplicate_percent = 30});
  EXPECT_EQ(ann.Join("sixteen letters"), kJoinWrongPassword);
  EXPECT_EQ(ann.Join("sixteen letters! and more"), kJoined);
  EXPECT_EQ(cheat.Join("sixteen letters!"), kJoinRefused);
  EXPECT_EQ(bob.Join("sixteen letters!"), kJoined);
  EXPECT_EQ(late.Join("sixteen letters!"), kJoinGameFull);
  EXPECT_THAT(bob.Players(), ElementsAre("0 host", "1 ann", "2 bob"));

  NETGAMEDESC game;
  ASSERT_TRUE(querynetgame(bob, nullptr, &game));
  EXPECT_THAT(game.values16, ElementsAre(5, 6));
  EXPECT_THAT(game.values32, ElementsAre(7, 0x08090A0B));

  platform::UseSimulatedNetwork();
  const NETADDR address_of_ann = AddressOf(2);
  killnetplayer(bob, &address_of_ann);
  EXPECT_THAT(errors.Take(),
              ElementsAre("NET_killplayer - ONLY THE GAME SERVER MAY CALL killnetplayer.\n"));
  killnetplayer(host, &address_of_ann);
  EXPECT_THAT(host.Players(), ElementsAre("0 host", "2 bob"));
  EXPECT_TRUE(Eventually([&] { return ann.Players().empty(); }));

  // Without pings bob gives the game up, while the host keeps his place.
  ASSERT_TRUE(stopnetadvertising(host, false));
  EXPECT_THAT(late.Games(60), IsEmpty());
  EXPECT_TRUE(Eventually([&] { return bob.Players().empty(); }));
  EXPECT_THAT(host.Players(), ElementsAre("0 host", "2 bob"));
  ASSERT_TRUE(restartnetadvertising(host));
  EXPECT_THAT(late.Games(240), ElementsAre("Friday night 2"));
}

TEST_F(Gathering, ListsItsProvidersAndClosesEverythingAtTheEnd) {
  Member host(1, "host"), ann(2, "ann");
  static Texts names;
  const auto note = [](const GUID*, const char* name, int, int) {
    names.push_back(name);
    return 1;
  };
  enumnetproviders(note, 0, 0, kMostPlayers + 1);
  EXPECT_THAT(names, IsEmpty());
  enumnetproviders(note, 0, 0, kMostPlayers);
  EXPECT_THAT(names, testing::Contains("UDP"));

  ASSERT_TRUE(host.Host(2));
  ASSERT_EQ(ann.Join(), kJoined);
  closeallnetgames();
  EXPECT_EQ(closenetgame(ann), 0);
  const Wire binds_the_hosts_port(1);
}

using Manager = NetGameTest;

ProviderSelector UdpOn(int machine) {
  platform::BecomeTestMachine(machine);
  return SelectProvider(UDP_register(nullptr));
}

// Every command at every length, with random bytes. The batch ends with a message, which is waited
// for so that no queue overflows.
void Pester(Wire& stranger, int machine, Party& victim) {
  std::mt19937 random(machine);
  for (const char command : "wrdjagp?bK*=q!\xFF"s) {
    for (size_t length = 0; length <= 290; ++length) {
      std::string datagram(1, command);
      while (datagram.size() <= length) datagram += 1 + random() % 255;  // no text ends
      stranger.Send(machine, datagram);
      if (length % 30 != 0) continue;
      stranger.Send(machine, "<boo");
      ASSERT_EQ(victim.Next(), "message boo");
    }
  }
}

TEST_F(Manager, AStrangersDatagramsChangeNothing) {
  Party host, guest;
  ASSERT_TRUE(host.Host(UdpOn(1), kPort, 4));
  ASSERT_TRUE(guest.Visit(UdpOn(2), kPort, "ann"));
  Wire stranger(3);
  const NETADDR address = AddressOf(1);
  ASSERT_TRUE(CONMAN_joingame(guest.manager, &address, 0, kPassword));
  ASSERT_EQ(host.Next(), "asked");
  for (int refusals = 0; refusals < 20; ++refusals) {
    stranger.Send(2, "!");
    THREAD_sleepticks(5);  // spread over the time in which her link is opening
  }
  ASSERT_EQ(guest.Next(), "joined");
  ASSERT_EQ(host.Next(), "connected ann");

  Pester(stranger, 1, host);
  Pester(stranger, 2, guest);
  stranger.Send(1, "q");
  EXPECT_EQ(stranger.Await('!'), "!");

  // She can list the players only of a game that she has not joined, and has not been thrown out.
  ASSERT_TRUE(CONMAN_listplayers(guest.manager, &address));
  EXPECT_EQ(guest.Next(), "over");
  Party onlooker;
  ASSERT_TRUE(onlooker.Visit(UdpOn(4), kPort, "bob"));
  ASSERT_TRUE(CONMAN_listplayers(onlooker.manager, &address));
  EXPECT_THAT(onlooker.Next(2), ElementsAre("listed ann", "over"));
  ASSERT_TRUE(guest.Send("still here"));
  EXPECT_EQ(host.Next(), "data still here");
  ASSERT_TRUE(Eventually([&] { return CONMAN_sendflagged(guest.manager, "ping", 4); }));
  EXPECT_EQ(host.Next(), "data ping");
  ASSERT_TRUE(CONMAN_sendtopeerflagged(host.manager, host.newest, "pong", 4));
  EXPECT_EQ(guest.Next(), "data pong");
}

TEST_F(Manager, ACutPasswordMatchesNothingAndASilentJoinerTimesOut) {
  Party host;
  ASSERT_TRUE(host.Host(UdpOn(1), kPort, 8));
  const std::string requests[] = {"\xFF", "\xFFsw", "\xFFswish", "\xFFswishy\0"s, ""};
  std::vector<std::unique_ptr<Member>> members;
  for (size_t each = 0; each < std::size(requests); ++each)
    members.push_back(std::make_unique<Member>(2 + each, "intruder"));

  std::vector<std::jthread> intruders;
  for (size_t each = 0; each < std::size(requests); ++each) {
    intruders.emplace_back([&member = *members[each], &request = requests[each]] {
      ASSERT_EQ(member.Join(), kJoined);
      if (request.empty()) return;
      CONN conn;
      conn.gathered.peer = AddressOf(1);
      ASSERT_TRUE(opennetconn(&conn, 250, 0x8004, member));
      EXPECT_TRUE(CONN_write(&conn, request.data(), request.size()));
      EXPECT_TRUE(Eventually([&] { return conn.lifetime == 0; }));
      CONN_close(&conn);
    });
  }
  const Texts events = host.Next(10);
  EXPECT_EQ(std::ranges::count(events, "removed 1"), 4);
  EXPECT_EQ(std::ranges::count(events, "removed 2"), 1);
}

TEST_F(Manager, AJoinerWhoseFirstLinkRequestIsLostKeepsHisPlace) {
  Party host;
  ASSERT_TRUE(host.Host(UdpOn(1), kPort, 2));
  Wire joiner(2);
  joiner.Send(1, JoinDatagram("ann", AddressOf(2)));
  for (int second = 0; second < 8; ++second) {
    joiner.Send(1, "=knock");
    THREAD_sleep(1000);
  }
  joiner.Send(1, "q");
  EXPECT_THAT(joiner.Await('='), testing::StartsWith("="));
}

TEST_F(Manager, TheApplicationDecidesWhoGetsIn) {
  Party host, guest;
  ASSERT_TRUE(host.Host(UdpOn(1), kPort, 4));
  NETADDR address;
  ASSERT_TRUE(CONMAN_ownaddr(host.manager, &address));
  EXPECT_EQ(address, AddressOf(1));
  EXPECT_FALSE(Party().Host(UdpOn(1), kPort, 4)) << "the port is taken";
  ASSERT_TRUE(guest.Visit(UdpOn(2), kPort, "ann"));

  const NETGAMEDESC renamed = {.name = "Saturday", .max_players = 4};
  ASSERT_TRUE(CONMAN_setgamedesc(host.manager, &renamed));
  ASSERT_TRUE(CONMAN_querygame(guest.manager, &address));
  ASSERT_THAT(guest.Next(2), ElementsAre("found Saturday", "over"));
  EXPECT_EQ(guest.found.players, -1);
  EXPECT_EQ(guest.found.description.max_players, 3u);

  host.admits = false;
  ASSERT_TRUE(CONMAN_joingame(guest.manager, &address, 0, kPassword));
  EXPECT_EQ(guest.Next(), "failed 8");

  ASSERT_TRUE(CONMAN_stopaccepting(host.manager));
  EXPECT_TRUE(Eventually([&] {
    return CONMAN_joingame(guest.manager, &address, 1, kPassword) && guest.Next() == "failed 2";
  }));
  host.admits = true;
  ASSERT_TRUE(CONMAN_resumeaccepting(host.manager));
  ASSERT_TRUE(CONMAN_joingame(guest.manager, &address, 0, kPassword));
  EXPECT_EQ(guest.Next(), "joined");

  ASSERT_TRUE(Eventually([&] { return host.newest != nullptr; }));
  const NETPLAYER by_address = {AddressOf(2)};
  EXPECT_TRUE(CONMAN_droppeer(host.manager, &by_address));
  EXPECT_FALSE(CONMAN_droppeer(host.manager, &by_address));
  EXPECT_EQ(guest.Next(), "closed");
  EXPECT_FALSE(CONMAN_joingame(guest.manager, &address, 0, kPassword));
}

TEST_F(Manager, KeepsItsOwnPacketsFromTheApplication) {
  Party host, owner;
  ASSERT_TRUE(host.Host(kSelectLocalOnly, 0, 2));
  ASSERT_TRUE(owner.SitDownAt(host));
  ASSERT_EQ(owner.Next(), "joined");
  for (const std::string& packet : {"\xC9 lost"s, "\xFF\0renamed\0\0"s, "\xC8"s})
    ASSERT_TRUE(owner.Send(packet));
  EXPECT_THAT(host.Next(3), ElementsAre("asked", "connected owner", "data \xC8"));
  EXPECT_TRUE(CONMAN_peerislocal(host.newest));
  owner.Leave();
  EXPECT_EQ(host.Next(), "closed owner");
}

TEST_F(Manager, DialsNoPartOfANumber) {
  Party guest;
  ASSERT_TRUE(guest.Visit(kSelectModem, 0, "ann"));
  NETADDR number;
  EXPECT_TRUE(CONMAN_parseaddr(guest.manager, "0,00441632960123456", 0, &number));
  EXPECT_FALSE(CONMAN_parseaddr(guest.manager, "0,004416329601234567", 0, &number));
  ASSERT_TRUE(CONMAN_joingame(guest.manager, &number, 0, nullptr));
  EXPECT_EQ(guest.Next(), "failed 0");
}

using Matchmaker = NetGameTest;

// The library has one connection, so this host searches for its own game.
TEST_F(Matchmaker, PublishesFiltersAndChatsOnABadNetwork) {
  const RunningServer server;
  platform::UseSimulatedNetwork({.loss_percent = 10, .duplicate_percent = 30});
  const char long_text[] = "NM0000000012.0000000000.000000000.1:8528";  // 10.0.0.1, in octal
  Member host(2, "host", UDPMS_register(nullptr, long_text));
  EXPECT_THAT(host.Games(0), IsEmpty());
  ASSERT_TRUE(host.Host(2));
  EXPECT_THAT(host.Games(0), ElementsAre("Friday night 1"));
  const NETGAMEDESC renamed = {.name = "Saturday", .values8 = {0, 7}};
  ASSERT_TRUE(setnetgameinfo(host, &renamed));
  EXPECT_THAT(host.Games(0), ElementsAre("Saturday 1"));
  ASSERT_TRUE(stopnetadvertising(host, false));
  ASSERT_TRUE(restartnetadvertising(host));
  EXPECT_THAT(host.Games(0), testing::Contains("Saturday 1"));

  host.Listen();
  const uint8_t letters[] = "abcdefghij";
  for (int each = 0; each < 10; ++each) ASSERT_TRUE(sendnetmsg(host, {letters + each, 1}));
  std::string heard;
  EXPECT_TRUE(Eventually([&] {
    for (const std::string& note : host.TakeNotes()) heard += note;
    return heard.ends_with("j");
  }));
  EXPECT_EQ(heard, "abcdefghij");
}

TEST_F(Matchmaker, AStrangerCannotUnseatAHostOrFeedItACutRecord) {
  const RunningServer server;
  Party host;
  platform::BecomeTestMachine(2);
  ASSERT_TRUE(host.Host(SelectProvider(UDPMS_register(nullptr, "NM10.0.0.1:8528")), 0, 2));

  using qorvex::Kind;
  platform::BecomeTestMachine(3);
  const qorvex::Channel stranger(wsock::kAnyAddress, 0);
  wsock::SOCKADDR at = wsock::IpSocketAddress(platform::TestMachineAddress(1), 8528);
  uint32_t serial = 0;
  const auto ask = [&](Kind kind, uint32_t value, size_t size = 0) {
    stranger.Send({kind, 1234, ++serial, value, std::vector<uint8_t>(size, 0xFF)}, at);
    return stranger.Receive(100'000, &at).value_or(qorvex::Message{});
  };
  for (uint32_t kind = 0; kind < 16; ++kind) stranger.Send({Kind{kind}, 4321 + kind, 9, 1}, at);
  wsock::SOCKADDR ignored;
  ASSERT_TRUE(stranger.Receive(100'000, &ignored)) << "only the greeting is answered";

  ASSERT_EQ(ask(Kind::kHello, 0).kind, Kind::kYes);
  EXPECT_EQ(ask(Kind::kNextGame, 0).kind, Kind::kNo) << "he has not logged in";
  for (const size_t size : {0, 71, 73, 256, 72}) {
    ASSERT_EQ(ask(Kind::kLogIn, 0, size).kind, Kind::kYes);
    const uint32_t game = ask(Kind::kNextGame, 0).value;
    EXPECT_EQ(ask(Kind::kSelect, game).kind, size == 72 ? Kind::kYes : Kind::kNo) << size;
  }
  EXPECT_EQ(host.Next(), "asked");
}

TEST_F(Matchmaker, FindsOnlyWhatTheFilterAsksFor) {
  const RunningServer server;
  const qorvex::Channel other_host(wsock::kAnyAddress, 0);
  std::vector<uint8_t> record(72);
  record[0] = 'X';
  record[33] = 7;
  const wsock::SOCKADDR to = wsock::IpSocketAddress(platform::TestMachineAddress(1), 8528);
  other_host.Send({qorvex::Kind::kHello, 1234, 1}, to);
  other_host.Send({qorvex::Kind::kLogIn, 1234, 2, 1, record}, to);

  Member player(2, "ann", UDPMS_register(nullptr, "NM10.0.0.1:8528"));
  MSFILTER filter = {.wanted = {.values8 = {9, 6}}, .second_fixed_words = {0, 1}};
  ASSERT_TRUE(setnetplayerinfo(player, &filter));
  EXPECT_THAT(player.Games(0), IsEmpty());
  filter.wanted.values8[1] = 7;
  ASSERT_TRUE(setnetplayerinfo(player, &filter));
  EXPECT_THAT(player.Games(0), ElementsAre("X 1"));
  other_host.Send({qorvex::Kind::kBye, 1234, 3}, to);
  EXPECT_THAT(player.Games(0), IsEmpty());

  const MSFILTER too_long = {.string_fields = 2, .string_lengths = {20, 13}};
  ASSERT_TRUE(setnetplayerinfo(player, &too_long));
  EXPECT_THAT(
      errors.Take(),
      ElementsAre("setnetfilter - FILTER STRING FIELD LENGTHS MUST NOT EXCEED 32 BYTES.\n"));
  ASSERT_TRUE(setnetplayerinfo(player, &filter));

  EXPECT_FALSE(Party().Visit(SelectProvider(UDPMS_register(nullptr, "NMnowhere:1")), 0, "bob"));
}

}  // namespace
