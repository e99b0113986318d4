// A join that nobody answers.

#include "game/net/session_fixture.h"
#include "game/screens/net/hosting.h"
#include "vaun/core/timing/timer.h"

namespace {

// Twenty seconds of the runtime's clock.
constexpr uint32_t kJoinLimitTicks = 2400;

class SilentAddress : public SessionTest {
 protected:
  SilentAddress() {
    // Twenty seconds of the game's clock pass in about one.
    platform::SetClockSpeed(20);
    platform::UseSimulatedNetwork();
    platform::BecomeTestMachine(1);
  }
};

TEST_F(SilentAddress, AUdpJoinGivesUpOnceItsTimeIsOver) {
  ASSERT_TRUE(MP_Open(kProtocolUdp, "Guesto"));
  // Machine 5 of the network is not there.
  const std::string nobody = wsock::inet_ntoa(platform::TestMachineAddress(5));
  const uint32_t start = TIMER_ticks();
  ASSERT_TRUE(MP_JoinUdpGame(nobody.c_str()));
  const std::optional<LPARAM> reason = MessageLog::AwaitValue(kMsgSessionEvent, kEventJoinFailed);
  const uint32_t waited = TIMER_ticks() - start;
  ASSERT_TRUE(reason.has_value()) << "no end to the join";
  EXPECT_EQ(*reason, kReasonTimedOut);
  EXPECT_GE(waited, kJoinLimitTicks);
  EXPECT_FALSE(MessageLog::Saw(kMsgPlayerConnected));
  EXPECT_EQ(MP_Session().connected, 0);
}

}  // namespace
