// The providers, and connections on their real threads.

#include <gmock/gmock.h>

#include <future>
#include <random>

#include "platform/clock.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/test_network.h"
#include "support/runtime.h"
#include "support/second_program.h"
#include "vaun/net/layers/layers.h"
#include "vaun/net/layers/memory_pipe.h"
#include "vaun/net/layers/shared_memory.h"
#include "vaun/net/provider/ipx.h"
#include "vaun/net/socket_link.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr int kPort = 6248;
constexpr int kPatienceMs = 60'000;
constexpr int kEndlessLifetime = 100'000'000;

std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

const NETPROVIDER& Ipx() { return PROVIDER_find(*IPX_register(nullptr))->provider; }

// A provider's socket on one machine of the test network.
struct Station {
  Station(const NETPROVIDER& provider, int machine, int port = kPort) {
    platform::BecomeTestMachine(machine);
    socket = provider.open(
        port, this, [](void* self, const NETADDR*) { ++static_cast<Station*>(self)->arrivals; });
    if (!socket) return;
    provider.ownaddr(socket, &address);
    if (&provider == &UDP_provider)
      UDP_parseaddr(socket, wsock::gethostname().c_str(), 0, &address);
  }
  ~Station() {
    if (socket) SOCK_close(socket);
  }

  // The type and then the payload.
  void Send(const Station& to, std::string_view packet) {
    ASSERT_TRUE(Eventually(
        [&] { return SOCK_send(socket, &to.address, packet[0], BytesOf(packet.substr(1))); }));
  }

  std::string Take(uint8_t type = 0, NETADDR from = {}) {
    uint8_t buffer[kMaxPacketPayload];
    const int length = SOCK_recv(socket, &from, &type, buffer);
    sender = from;
    return type ? char(type) + std::string(buffer, buffer + length) : "";
  }

  bool Hears(int count) {
    return Eventually([&] { return arrivals >= count; });
  }

  std::atomic<int> arrivals = 0;
  NETSOCKET* socket;
  NETADDR address = {};
  NETADDR sender = {};
};

// A bare socket of the platform's.
struct Bare {
  Bare(int machine, const wsock::SOCKADDR& own)
      : handle(wsock::socket(wsock::Family(own.family), wsock::kDatagram)) {
    platform::BecomeTestMachine(machine);
    EXPECT_TRUE(wsock::bind(handle, own));
  }
  ~Bare() { wsock::closesocket(handle); }

  std::string Receive() {
    uint8_t buffer[512];
    if (wsock::select(handle, kPatienceMs) != 1) return "nothing";
    return std::string(buffer, buffer + std::max(wsock::recvfrom(handle, buffer, &sender), 0));
  }

  wsock::SOCKET handle;
  wsock::SOCKADDR sender = {};
};

class Providers : public TimedRuntimeTest {
 protected:
  Providers() { platform::UseSimulatedNetwork(); }
};

TEST_F(Providers, QueueEightPacketsAndGiveTheNewestFirst) {
  Station a(UDP_provider, 1), b(UDP_provider, 2), c(UDP_provider, 3);
  for (const auto& packet : {"\0none"s, "xlost"s, "=1"s, "=2"s, "y"s, "z"s, "z"s, "q1"s, "q2"s})
    a.Send(b, packet);
  ASSERT_TRUE(b.Hears(8));
  c.Send(b, "=3");
  ASSERT_TRUE(b.Hears(9));
  EXPECT_EQ(SOCK_waiting(b.socket), 8);

  SOCK_discard(b.socket, nullptr, 'z');
  SOCK_discard(b.socket, &c.address, 'q');
  for (const char* expected : {"q2", "q1", "y", "=2", "=1", ""})
    EXPECT_EQ(b.Take('=', a.address), expected);
  EXPECT_EQ(b.Take(), "=3");
  EXPECT_EQ(b.sender, c.address);
}

TEST_F(Providers, RefuseANinthPacketAndOneTooLong) {
  NETSOCKET* threadless = UDP_open(kPort, nullptr, nullptr);
  EXPECT_EQ(UDP_open(kPort, nullptr, nullptr), nullptr);
  EXPECT_EQ(SOCK_send(threadless, nullptr, 'x', BytesOf(std::string(282, 'x'))), 0);
  EXPECT_EQ(SOCK_sendroom(threadless), 1);
  EXPECT_EQ(SOCK_send(threadless, nullptr, 'x', {}), 1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(SOCK_send(threadless, nullptr, 'x', BytesOf("abc")), 3);
  EXPECT_EQ(SOCK_send(threadless, nullptr, 'x', BytesOf("abc")), 0);
  EXPECT_EQ(SOCK_sendroom(threadless), 0);
  SOCK_close(threadless);
}

TEST_F(Providers, CallTheIdleCallbackAndSendWhatIsQueuedAtTheClose) {
  Station stays(UDP_provider, 1);
  {
    Station leaves(UDP_provider, 2);
    SOCK_setidle(leaves.socket, [](void* self) { ++static_cast<Station*>(self)->arrivals; });
    leaves.Send(stays, "a");
    EXPECT_TRUE(leaves.Hears(1));
    for (int i = 0; i < 7; ++i) leaves.Send(stays, "b");
  }
  EXPECT_TRUE(stays.Hears(8));
}

TEST_F(Providers, FindEachOtherOverRealUdpOnTheSamePort) {
  // The subnet's port is the run's own, where a program of the machine may hold the usual one.
  const Subnet subnet;
  platform::UseLoopbackNetwork(subnet.number);
  for (const NETPROVIDER* provider : {&UDP_provider, &Ipx()}) {
    Station host(*provider, 1, subnet.number);
    ASSERT_TRUE(provider->advertise(host.socket, "GAME"));
    Station searcher(*provider, 2, subnet.number);
    ASSERT_TRUE(provider->enumerate(searcher.socket, "GAME"));
    ASSERT_TRUE(host.Hears(1));
    EXPECT_EQ(host.Take(), "wGAME\0"s);
    EXPECT_EQ(host.sender, searcher.address);

    const std::string longest(1 + kMaxPacketPayload, 'd');
    host.Send(searcher, longest);
    EXPECT_TRUE(Eventually([&] { return searcher.Take() == longest; }));
    provider->stopadvertise(host.socket);
  }
}

TEST(HostSockets, ReachThemselvesOverLoopbackAndWakeAtTheClose) {
  EXPECT_TRUE(wsock::gethostbyname(wsock::gethostname().c_str()));
  Bare own(1, wsock::IpSocketAddress(*wsock::inet_addr("127.0.0.1"), 0));
  const wsock::SOCKET handle = own.handle;
  wsock::SOCKADDR address;
  ASSERT_EQ(wsock::getsockname(handle, &address), wsock::kIpAddressLength);
  wsock::sendto(handle, BytesOf("hello"), address);
  EXPECT_EQ(own.Receive(), "hello");

  auto received = std::async(std::launch::async, [&] {
    wsock::SOCKADDR sender;
    return wsock::recvfrom(handle, {}, &sender);
  });
  EXPECT_EQ(wsock::select(handle, 20), 0);
  wsock::closesocket(handle);
  EXPECT_EQ(received.get(), wsock::kSocketError);
}

TEST_F(Providers, IpxAdvertisesAnswersQueriesAndWithdraws) {
  const wsock::SOCKADDR advertising_socket = {wsock::kFamilyIpx,
                                              {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x52}};
  Bare watcher(2, advertising_socket);
  Station host(Ipx(), 1);
  const std::string record =
      "\0\2\x08\xBE"s + "GAME" + std::string(44, 0) + "\0\0\0\0\0\0\x0A\0\0\1\x18\x68"s;
  ASSERT_TRUE(IPX_advertise(host.socket, "GAME"));
  EXPECT_EQ(watcher.Receive(), record + "\0\1"s);
  const wsock::SOCKADDR listener = watcher.sender;
  for (const auto& query : {"\0\1\x08\xBE!"s, "\0\1\x08"s, "\0\1\0\4"s, "\0\1\xFF\xFF"s})
    wsock::sendto(watcher.handle, BytesOf(query), listener);
  EXPECT_EQ(watcher.Receive(), record + "\0\1"s);
  IPX_stopadvertise(host.socket);
  EXPECT_EQ(watcher.Receive(), record + "\0\x10"s);

  // Of two records, only the game that is wanted is asked.
  Station searcher(Ipx(), 3);
  IPX_enumerate(searcher.socket, "GAME");
  EXPECT_EQ(watcher.Receive(), "\0\1\x08\xBE"s);
  std::string other = record + "\0\1"s;
  other[4] = 'T';
  wsock::sendto(watcher.handle, BytesOf(other + record.substr(2) + "\0\1"s), watcher.sender);
  ASSERT_TRUE(host.Hears(1));
  SOCK_send(searcher.socket, nullptr, '<', {});  // game sockets hear no broadcasts
  searcher.Send(host, "z");
  ASSERT_TRUE(host.Hears(2));
  for (const auto& expected : {"z"s, "wGAME\0"s, ""s}) EXPECT_EQ(host.Take(), expected);
  EXPECT_EQ(searcher.arrivals, 0);

  platform::BecomeTestMachine(2);  // where the watcher has the advertising socket
  EXPECT_EQ(IPX_advertise(host.socket, "GAME"), 0);
}

TEST_F(Providers, ParseFormatAndCompareAddresses) {
  Station station(UDP_provider, 1, 40000);
  const auto reprint = [&](const NETPROVIDER& provider, const char* text, int port) {
    NETADDR address;
    char printed[kAddressTextSize];
    if (!provider.parseaddr(station.socket, text, port, &address)) return "refused"s;
    provider.formataddr(station.socket, &address, std::span(printed), &port);
    return printed + (":" + std::to_string(port));
  };
  EXPECT_EQ(reprint(UDP_provider, "10.1.2.3", 0), "10.1.2.3:40000");
  EXPECT_EQ(reprint(UDP_provider, "localhost", 7), "127.0.0.1:7");
  for (const char* text : {"", "10.1.2.3.", "nowhere"})
    EXPECT_EQ(reprint(UDP_provider, text, 7), "refused");
  EXPECT_EQ(reprint(Ipx(), "0 0 0 0,0 0140 140 0x12 0x34 0x56", kPort),
            "0x0 0x0 0x0 0x0 0x0 0x60 0x8c 0x12 0x34 0x56 :6248");
  for (const char* text : {"1 2 3 4 5 6 7 8 9", "1 2 3 4 5 6 7 8 9 256", "-1 2 3 4 5 6 7 8 9 10"})
    EXPECT_EQ(reprint(Ipx(), text, kPort), "refused");

  const NETADDR udp = {2, 0, 0x9C, 0x40, 10, 0, 0, 1};
  EXPECT_EQ(station.address, udp);
  const auto equal_but_for = [&](const NETPROVIDER& provider, std::vector<int> zeroed) {
    NETADDR other = udp;
    for (const int index : zeroed) other.bytes[index] = 0;
    return provider.compareaddr(station.socket, &udp, &other);
  };
  EXPECT_TRUE(equal_but_for(UDP_provider, {2, 3}));
  EXPECT_FALSE(equal_but_for(UDP_provider, {2}));
  EXPECT_FALSE(equal_but_for(UDP_provider, {7}));
  EXPECT_TRUE(equal_but_for(Ipx(), {0, 2, 3}));
  EXPECT_FALSE(equal_but_for(Ipx(), {4}));
}

TEST_F(Providers, RegisterOnceAndUdpOnlyWithARealAddress) {
  WritePrivateProfileStringA(
      "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
      "EnableAutodial", "1", "C:\\GAME\\registry.ini");
  const GUID* ipx = IPX_register("first");
  EXPECT_EQ(IPX_register("second"), ipx);
  SetEnvironmentVariableA("KOV_NET_ADDRESS", "127.0.0.1");
  EXPECT_EQ(UDP_register("UDP Protocol"), nullptr);
  SetEnvironmentVariableA("KOV_NET_ADDRESS", "10.0.0.5");
  EXPECT_NE(UDP_register("UDP Protocol"), nullptr);
  EXPECT_EQ(UDP_localaddresstext(), "10.0.0.5");
  EXPECT_EQ(UDP_autodial(0), 1);
  EXPECT_EQ(UDP_autodial(-1), 0);

  std::vector<std::string> names;
  for (const auto& entry : PROVIDER_registrations()) names.push_back(entry.provider.name);
  EXPECT_THAT(names, ElementsAre("first", "UDP Protocol"));
}

// Each writer numbers its payloads, and the other end checks that none is missing or out of turn.
struct Tally {
  struct Payload {
    int writer;
    int number;
    char padding[24];
  };
  static constexpr int kWriters = 2;

  void Watch(CONN* conn) {
    conn->owner = this;
    conn->disconnected = [](CONN* lost) { ++static_cast<Tally*>(lost->owner)->losses; };
    conn->receive = [](CONN* from, std::span<const uint8_t> bytes) {
      auto* tally = static_cast<Tally*>(from->owner);
      if (++tally->offers % 300 == 0) return 0;
      Payload payload = {};
      MEM_copy(&payload, bytes.data(), std::min(bytes.size(), sizeof payload));
      EXPECT_EQ(payload.number, tally->next.at(payload.writer)++);
      ++tally->total;
      return 1;
    };
  }

  std::array<int, kWriters> next = {};
  int offers = 0;
  std::atomic<int> total = 0;
  std::atomic<int> losses = 0;
};

void WriteFromBothEnds(CONN* a, CONN* b, int each) {
  std::vector<std::jthread> writers;
  for (int index = 0; index < 2 * Tally::kWriters; ++index) {
    writers.emplace_back([=] {
      for (Tally::Payload payload = {index / 2}; payload.number < each; ++payload.number) {
        const int length = 8 + payload.number % sizeof payload.padding;
        ASSERT_TRUE(Eventually([&] { return CONN_write(index % 2 ? a : b, &payload, length); }));
      }
    });
  }
  for (CONN* conn : {a, b}) {
    const Tally& tally = *static_cast<Tally*>(conn->owner);
    EXPECT_TRUE(Eventually([&] { return tally.total == Tally::kWriters * each; }));
  }
}

class Connections : public Providers {
 protected:
  Connections() { CONNpackettimeout = kEndlessLifetime; }

  template <typename Open>
  static void OpenBoth(CONN* a, CONN* b, Open open) {
    auto second = std::async(std::launch::async, open, b, 1);
    EXPECT_TRUE(open(a, 0));
    EXPECT_TRUE(second.get());
  }

  static int OpenLocal(CONN* conn, int isclient) {
    return MEMDATA_open(conn, "LOCAL", 512, isclient);
  }

  Tally tallies[2];
};

TEST_F(Connections, CrossALossyNetworkWhileAStrangerSendsRubbish) {
  platform::UseSimulatedNetwork(
      {.loss_percent = 20, .reorder_percent = 10, .duplicate_percent = 5});
  platform::SetClockSpeed(20);
  SocketLink a(kPort), b(kPort + 1);
  UDP_parseaddr(a.socket, "10.0.0.1", kPort + 1, &a.peer);
  UDP_parseaddr(b.socket, "10.0.0.1", kPort, &b.peer);
  tallies[0].Watch(&a);
  tallies[1].Watch(&b);
  OpenBoth(&a, &b, [](CONN* conn, int) {
    return CONN_open(conn, &LLPACKET_layer, &SocketLink::kOps, 250, 0x8004);
  });

  Bare stranger(2, wsock::IpSocketAddress(wsock::kAnyAddress, kPort + 1));
  const std::jthread pest([&](std::stop_token stop) {
    const auto victim = wsock::IpSocketAddress(platform::TestMachineAddress(1), kPort);
    for (std::minstd_rand dice; !stop.stop_requested(); Sleep(20)) {
      std::string rubbish = "=\0\0\xFF\xFF\0\0"s;  // a close, but not the peer's
      rubbish.resize(dice() % 2 ? dice() % 8 : dice() % 400, dice());
      if (dice() % 2) std::ranges::generate(rubbish, std::ref(dice));
      wsock::sendto(stranger.handle, BytesOf(rubbish), victim);
    }
  });
  WriteFromBothEnds(&a, &b, 100);
  EXPECT_EQ(tallies[0].losses + tallies[1].losses, 0);

  platform::UseSimulatedNetwork();
  EXPECT_EQ(CONN_close(&a), 1);
  EXPECT_TRUE(Eventually([&] { return tallies[1].losses == 1; }));
}

TEST_F(Connections, SharedMemoryCarriesSeveralWritersAndReportsAClosedEnd) {
  CONN server, client, third;
  tallies[0].Watch(&server);
  tallies[1].Watch(&client);
  OpenBoth(&server, &client, OpenLocal);
  EXPECT_EQ(OpenLocal(&third, 0), 0);
  EXPECT_EQ(CONN_write(&server, "", 0), 0);
  WriteFromBothEnds(&server, &client, 1000);

  EXPECT_EQ(CONN_close(&server), 1);
  EXPECT_TRUE(Eventually([&] { return tallies[1].losses == 1; }));
  EXPECT_EQ(CONN_write(&client, "x", 1), 0);
  EXPECT_EQ(CONN_close(&client), 1);
  EXPECT_EQ(tallies[0].losses, 0);

  // The names are free again, and an end that has stopped running is given up.
  CONNpackettimeout = 30;
  LAYEROPS stopped = MEMDATA_layer;
  stopped.poll = nullptr;
  OpenBoth(&server, &client, [&](CONN* conn, int isclient) {
    return CONN_open(conn, isclient ? &stopped : &MEMDATA_layer, "LOCAL", 512, isclient);
  });
  EXPECT_TRUE(Eventually([&] { return tallies[0].losses == 1; }));
  CONN_closeall();
}

TEST(MemoryPipe, WrapsAtAndBeforeTheEndOfItsArea) {
  MEMPIPE writer, reader, second_reader;
  ASSERT_TRUE(writer.Create("RING", 32));
  ASSERT_TRUE(reader.Open("RING"));
  EXPECT_FALSE(second_reader.Open("RING"));
  const auto write = [&](int length, char fill) {
    return writer.Write(BytesOf(std::string(length, fill)));
  };
  const auto read = [&] {
    const auto message = reader.Wait(0);
    const std::string text(message.begin(), message.end());
    if (!message.empty()) reader.Drop(message);
    return text;
  };

  // The second message ends exactly at the end, with nothing read yet.
  for (const int second : {12, 10, 6}) {
    ASSERT_TRUE(write(12, 'a') && write(second, 'b'));
    EXPECT_FALSE(write(3, 'x'));
    EXPECT_EQ(read(), std::string(12, 'a'));
    EXPECT_FALSE(write(12, 'x'));
    EXPECT_TRUE(write(11, 'c'));
    EXPECT_FALSE(writer.HasRoom(1));
    EXPECT_EQ(read(), std::string(second, 'b'));
    EXPECT_EQ(read(), std::string(11, 'c'));
    EXPECT_TRUE(write(28, 'd'));
    EXPECT_EQ(read(), std::string(28, 'd'));
    EXPECT_EQ(read(), "");
  }
  reader.Close();
  writer.Close();
}

}  // namespace
