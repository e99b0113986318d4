// An evening of games over each kind of network. The test is the host, and each guest is another
// process that runs the same test with its part named in the environment.

#include <sys/prctl.h>

#include <optional>
#include <sstream>

#include "party.h"
#include "platform/process.h"
#include "support/scratch_drive.h"
#include "support/second_program.h"
#include "support/telephone_exchange.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/manager/manager_core.h"
#include "vaun/net/matchmaker/matchmaker.h"
#include "vaun/net/provider/ipx.h"
#include "vaun/net/provider/udp.h"

namespace {

using testing::ElementsAre;

constexpr char kPartVariable[] = "KOV_TEST_GUEST";
constexpr int kPackets = 40;  // several windows' worth

// Each program has a clock of its own. It runs slow while the program waits for the other, so that
// a busy machine trips no time-out, and fast only where nothing but time has to pass. A modem's
// pauses are too many for that.
constexpr double kPatientSpeed = 0.25;
constexpr double kHurriedSpeed = 6;
constexpr double kModemSpeed = 2;

// A guest's link is silent to the host for its first four seconds, which it counts in polls.
class HurryThroughKnocking {
 public:
  explicit HurryThroughKnocking(const CONMAN* guest) {
    guest_ = guest;
    TIMER2_add(Poll);
  }
  ~HurryThroughKnocking() { TIMER2_remove(Poll); }

 private:
  static void Poll() {
    if (guest_->gathering.open_links == 0) return;
    platform::SetClockSpeed(++polls_ < kSilentPolls ? kHurriedSpeed : kPatientSpeed);
  }

  static constexpr int kSilentPolls = 4 * 120;
  static inline const CONMAN* guest_;
  static inline int polls_;
};

// A program of the machine may hold the game's usual ports, so the run's games are on the port of
// its subnet, and so is the matchmaker.
struct Network {
  const char* name;
  ProviderSelector (*select)(int port);
  bool host_on_port;  // else on any
  bool guest_on_port;
  const char* when_full;  // null where nobody picks up
};

ProviderSelector SelectUdp(int) { return SelectProvider(UDP_register(nullptr)); }
ProviderSelector SelectIpx(int) { return SelectProvider(IPX_register(nullptr)); }
ProviderSelector SelectModem(int) { return kSelectModem; }

ProviderSelector SelectMatchmaker(int port) {
  const std::string server =
      "NM" + wsock::inet_ntoa(platform::TestMachineAddress(1)) + ":" + std::to_string(port);
  return SelectProvider(UDPMS_register(nullptr, server.c_str()));
}

const Network kNetworks[] = {
    {"Udp", SelectUdp, true, true, "failed 4"},
    {"Ipx", SelectIpx, false, true, "failed 4"},
    {"Matchmaker", SelectMatchmaker, false, false, "failed 2"},  // the server says yes or no only
    {"Modem", SelectModem, false, false, nullptr},
};

// A guest is another run of the test.
struct Guest : SecondProgram {
  explicit Guest(const std::string& part) : SecondProgram(kPartVariable, part) {}
};

class TwoPrograms : public NetGameTest, public testing::WithParamInterface<Network> {
 protected:
  bool ByModem() const { return !GetParam().when_full; }

  void MoveTo(int machine, const std::string& modem) {
    platform::SetClockSpeed(ByModem() ? kModemSpeed : kPatientSpeed);
    platform::UseLoopbackNetwork(subnet_);
    platform::BecomeTestMachine(machine);
    SetEnvironmentVariableA("KOV_MODEM", "COM1");
    SetEnvironmentVariableA("KOV_COM1", modem.c_str());
  }

  Guest Invite(const std::string& name) {
    return Guest(name + " " + std::to_string(subnet_) + " " + std::to_string(++machines_) + " " +
                 exchange_->Device(1));
  }

  void FindGame(Party& guest) {
    if (ByModem()) {
      ASSERT_TRUE(
          CONMAN_parseaddr(guest.manager, TelephoneExchange::kNumber, 0, &guest.found.address));
    } else {
      ASSERT_TRUE(CONMAN_findgames(guest.manager, 12000));
      ASSERT_THAT(guest.Next(2), ElementsAre("found Friday night", "over"));
    }
  }

  void BeGuest(std::istringstream part) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::string name, modem;
    int machine;
    part >> name >> subnet_ >> machine >> modem;
    MoveTo(machine, modem);

    Party guest;
    ASSERT_TRUE(
        guest.Visit(GetParam().select(subnet_), GetParam().guest_on_port ? subnet_ : 0, name));
    ASSERT_NO_FATAL_FAILURE(FindGame(guest));
    const HurryThroughKnocking hurry(guest.manager);
    ASSERT_TRUE(CONMAN_joingame(guest.manager, &guest.found.address, name == "latecomer" ? 1 : 0,
                                name == "intruder" ? "swis" : kPassword));
    const char* const refusal = name == "intruder" ? "failed 1" : GetParam().when_full;
    const bool welcome = name == "regular" || name == "victim";
    ASSERT_EQ(guest.Next(), welcome ? "joined" : refusal);
    if (welcome) EchoUntilToldToGo(guest);
  }

  static void EchoUntilToldToGo(Party& guest) {
    for (std::string event; (event = guest.Next()) != "data go";) {
      ASSERT_THAT(event, testing::StartsWith("data "));
      ASSERT_TRUE(guest.Send("echo" + event.substr(4)));
    }
  }

  static void ExpectEchoes(Party& host) {
    const auto packet = [](int number) { return std::string(1 + 5 * number, 'A' + number); };
    for (int number = 0; number < kPackets; ++number) ASSERT_TRUE(host.Send(packet(number)));
    for (int number = 0; number < kPackets; ++number)
      ASSERT_EQ(host.Next(), "data echo " + packet(number));
  }

  void BeHost() {
    const Subnet subnet;
    subnet_ = subnet.number;
    MoveTo(1, exchange_.emplace().Device(0));
    std::optional<RunningServer> server;
    if (GetParam().select == SelectMatchmaker) server.emplace(subnet.number);
    Party host, owner;
    ASSERT_TRUE(host.Host(GetParam().select(subnet_), GetParam().host_on_port ? subnet_ : 0, 2));
    ASSERT_TRUE(owner.SitDownAt(host));
    ASSERT_THAT(host.Next(2), ElementsAre("asked", "connected owner"));

    ASSERT_TRUE(Invite("intruder").Passed());
    if (!ByModem()) {
      ASSERT_THAT(host.Next(2), ElementsAre("asked", "removed 1"));
    }

    Guest regular = Invite("regular");
    ASSERT_THAT(host.Next(2), ElementsAre("asked", "connected regular"));
    EXPECT_EQ(CONMAN_peerisanswered(host.newest), ByModem());
    ASSERT_NO_FATAL_FAILURE(ExpectEchoes(host));
    EXPECT_TRUE(ByModem() || Invite("latecomer").Passed());
    ASSERT_TRUE(host.Send("go"));
    ASSERT_EQ(host.Next(), "closed regular");
    EXPECT_TRUE(regular.Passed());

    {
      const Guest killed_at_the_brace = Invite("victim");
      ASSERT_THAT(host.Next(2), ElementsAre("asked", "connected victim"));
    }
    platform::SetClockSpeed(kHurriedSpeed);
    EXPECT_EQ(host.Next(), "timed out victim");

    host.Leave();
    EXPECT_THAT(owner.Next(2), ElementsAre("joined", "closed"));
  }

  int subnet_ = 0;
  int machines_ = 1;
  std::optional<TelephoneExchange> exchange_;
};

TEST_P(TwoPrograms, GuestsAreFoundRefusedHeardAndMissed) {
  if (const char* part = getenv(kPartVariable)) return BeGuest(std::istringstream(part));
  BeHost();
}

INSTANTIATE_TEST_SUITE_P(Over, TwoPrograms, testing::ValuesIn(kNetworks),
                         [](const auto& network) { return network.param.name; });

}  // namespace
