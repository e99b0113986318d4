// The controller input queues: packets in, frames out, the state check, and the sampling thread.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <vector>

#include "game/base/network_game.h"
#include "game/input/controller_queues.h"
#include "game/input/input_service.h"
#include "game/input/user_input.h"
#include "game/state/game_setup.h"
#include "platform/player_input.h"
#include "platform/window_messages.h"
#include "support/game_fixture.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/display/main_window.h"

using namespace platform;

namespace {

constexpr int kScanJ = 0x24;
constexpr int kKeyboardUser = 2;

std::vector<uint8_t> InputPacket(int frames, std::array<uint32_t, 4> words) {
  std::vector<uint8_t> packet(kInputPacketBytes);
  packet[0] = uint8_t(kPacketInput | (frames - 1) << 6);
  std::memcpy(packet.data() + 4, words.data(), sizeof words);
  return packet;
}

class ControllerQueues : public GameTest {
 protected:
  ControllerQueues() {
    ControllerInput_Init();
    ControllerInput_Flush();
  }
  ~ControllerQueues() override {
    ControllerInput_SetEnabled(false);
    ControllerInput_Shutdown();
  }

  static std::array<uint32_t, kMatchUsers> Take() {
    std::array<uint32_t, kMatchUsers> input{};
    EXPECT_TRUE(ControllerInput_TakeFrame(input.data()));
    return input;
  }
};

TEST_F(ControllerQueues, PacketsFillTheirSideFrameByFrameUntilFull) {
  const uint8_t repeat_of_two[] = {kPacketInputRepeat | 1 << 6};
  EXPECT_TRUE(ControllerInput_PushFrames(InputPacket(3, {1, 2, 3, 4}), false));
  EXPECT_TRUE(ControllerInput_PushFrames(InputPacket(1, {5, 6, 7, 8}), false));
  EXPECT_TRUE(ControllerInput_PushFrames(repeat_of_two, false));
  std::vector<std::array<uint32_t, kMatchUsers>> frames;
  for (int i = 0; i < 6; ++i) frames.push_back(Take());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i][0], 1u) << i;
  for (int i = 3; i < 6; ++i) EXPECT_EQ(frames[i][3], 8u) << i;
  EXPECT_EQ(frames[5][kQueuesPerSide], 0u) << "a local game's other side is idle";
  uint32_t none[kMatchUsers];
  EXPECT_FALSE(ControllerInput_TakeFrame(none)) << "the match never runs ahead of its input";

  // The remote side takes four frames a packet until it has no room for four more.
  int pushed = 0;
  while (!ControllerInput_IsQueueFull(kRemoteQueues, InputPacket(4, {})))
    pushed += ControllerInput_PushFrames(InputPacket(4, {9, 9, 9, 9}), true);
  EXPECT_EQ(pushed, 32);
  EXPECT_FALSE(ControllerInput_PushFrames(InputPacket(1, {}), true));
  EXPECT_FALSE(ControllerInput_IsQueueFull(kLocalQueues, InputPacket(4, {})));
  const uint8_t truncated[] = {kPacketInput, 0, 0, 0, 1};
  EXPECT_FALSE(ControllerInput_PushFrames(truncated, false));
  EXPECT_TRUE(ControllerInput_IsQueueFull(kLocalQueues, {}));

  ControllerInput_Flush();
  EXPECT_FALSE(ControllerInput_IsQueueFull(kRemoteQueues, InputPacket(4, {})));
  EXPECT_FALSE(ControllerInput_TakeFrame(none));
}

TEST_F(ControllerQueues, ACheckFailsOnlyOnTheSameFrameWithAnotherValue) {
  ControllerInput_RecordCheck(600, 0xABCD);
  ControllerInput_RecordCheck(601, 0);
  struct Case {
    int32_t frame;
    uint32_t value;
    bool passes;
  };
  // A frame before the first, from a peer, indexes no entry.
  for (const Case& c : {Case{600, 0xABCD, true}, Case{601, 5, true}, Case{600 + 480, 7, true},
                        Case{600, 0, true}, Case{-360, 0xABCE, true}, Case{600, 0xABCE, false}}) {
    ControllerInput_Flush();
    ControllerInput_RecordCheck(600, 0xABCD);
    EXPECT_EQ(ControllerInput_CheckFrame(c.frame, c.value), c.passes) << c.frame;
    EXPECT_EQ(ControllerInput_IsInSync(), c.passes) << c.frame;
  }
  ControllerInput_Flush();
  EXPECT_TRUE(ControllerInput_IsInSync());

  int32_t frame = 0;
  uint32_t value = 0;
  EXPECT_FALSE(ControllerInput_HistoryEntry(-360, &frame, &value));
  EXPECT_FALSE(ControllerInput_TakeScheduledCheck(&frame, &value));
  ControllerInput_ScheduleCheck(570, 0x1234);
  ASSERT_TRUE(ControllerInput_TakeScheduledCheck(&frame, &value));
  EXPECT_EQ(frame, 570);
  EXPECT_EQ(value, 0x1234u);
  EXPECT_FALSE(ControllerInput_TakeScheduledCheck(&frame, &value));
}

// A network game's sample that is under way when sampling stops goes before the stop returns: none
// reaches the other machine after the stop, behind what this machine sends next.
TEST_F(ControllerQueues, NoSampleGoesOutOnceSamplingHasStopped) {
  static std::atomic<int> sending, sent;
  NetworkGameCalls& calls = MP_NetworkCalls();
  const NetworkGameCalls before = calls;
  calls.session_state = [] { return 1; };
  calls.send_input = [](const uint8_t*, int) {
    ++sending;
    THREAD_sleep(20);  // longer than a frame: the sampler is nearly always sending
    ++sent;
    return true;
  };
  MP_SetReach(true);
  GAMESETUP.mode = kModeMultiplayer;
  ControllerInput_SetEnabled(true);
  ASSERT_TRUE(Eventually([] { return sending > 1; }));
  ControllerInput_SetEnabled(false);
  const int at_stop = sending;
  EXPECT_EQ(sent, at_stop) << "a sample was still on its way";
  THREAD_sleep(60);
  EXPECT_EQ(sending, at_stop);
  MP_SetReach(false);
  calls = before;
}

// A sampler that the machine keeps waiting, here for the users' lock, samples every frame that
// fell due meanwhile once it runs: the match has a word for each tick of its clock.
TEST_F(ControllerQueues, ALateSamplerCatchesUpTheFramesThatFellDue) {
  const uint32_t start = TIMER_ticks();
  ControllerInput_Restart(start);
  ControllerInput_SetEnabled(true);
  {
    const ScopedLock held(USERINPUT_Lock());
    THREAD_sleep(200);
  }
  uint32_t taken = 0;
  EXPECT_TRUE(Eventually([&] {
    for (uint32_t frame[kMatchUsers]; ControllerInput_TakeFrame(frame);) ++taken;
    return taken >= (TIMER_ticks() - start) / 2;
  })) << taken
      << " of " << (TIMER_ticks() - start) / 2 << " frames";
}

// The thread samples the users' input into this machine's queues while sampling is on.
TEST_F(ControllerQueues, TheSamplerQueuesAKeyboardUsersActions) {
  ControllerInput_Shutdown();
  ASSERT_NE(GRAPH_initwindow(640, 480, false), nullptr);
  ASSERT_TRUE(USERINPUT_Init());
  uint32_t frame[kMatchUsers];
  THREAD_sleepticks(8);
  EXPECT_FALSE(ControllerInput_TakeFrame(frame)) << "nothing is sampled while sampling is off";

  PressKey(kScanJ);
  EXPECT_TRUE(WaitUntilMessagesHandled());
  EXPECT_FALSE(ControllerInput_SetEnabled(true));
  EXPECT_TRUE(Eventually([&] { return ControllerInput_TakeFrame(frame); }));
  EXPECT_EQ(frame[kKeyboardUser], 0xFF000000 | 1u << kActionShoot | 1u << kActionJump);
  EXPECT_EQ(frame[0], 0u);
  ReleaseKey(kScanJ);
  USERINPUT_WaitKeyUp(kScanJ);
  EXPECT_TRUE(ControllerInput_SetEnabled(false));
  USERINPUT_Shutdown();
  GRAPH_closewindow();
}

}  // namespace
