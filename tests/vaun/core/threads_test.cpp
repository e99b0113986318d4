#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "platform/clock.h"
#include "support/runtime.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/machine/system_forwarders.h"
#include "vaun/core/timing/tick_clock.h"

namespace {

using testing::ElementsAre;

TEST(Locks, AreReusedAndMayBeMadeOnSeveralThreads) {
  CRITSECT* lock = CRITSECT_create();
  CRITSECT_destroy(lock);
  EXPECT_EQ(CRITSECT_create(), lock);

  std::set<CRITSECT*> made;
  {
    std::jthread threads[4];
    for (auto& thread : threads) {
      thread = std::jthread([&] {
        for (int i = 0; i < 200; ++i) {
          CRITSECT_destroy(CRITSECT_create());
          CRITSECT* kept = CRITSECT_create();
          ScopedLock outer(lock);
          ScopedLock inner(lock);
          made.insert(kept);
        }
      });
    }
  }
  EXPECT_EQ(made.size(), 800u);
}

void WaitAt(void* gate) { EVENT_wait(static_cast<HANDLE>(gate)); }

TEST(Threads, ARecordFollowsItsThreadAndThenGoesStale) {
  const HANDLE gate = EVENT_create();
  THREADREC first{};
  EXPECT_FALSE(THREAD_wait(&first, 0));
  ASSERT_TRUE(THREAD_createwithdata(WaitAt, gate, 0, kPriorityTimeCritical, &first));
  EXPECT_EQ(THREAD_getpriority(&first), kPriorityTimeCritical);
  EXPECT_FALSE(THREAD_wait(&first, 1));
  EVENT_set(gate);
  EXPECT_TRUE(THREAD_wait(&first, 0));

  THREADREC second;
  THREAD_createwithdata(WaitAt, gate, 0, 99, &second);
  EXPECT_EQ(second.index, first.index);
  EXPECT_EQ(THREAD_getpriority(&second), kPriorityNormal);
  THREAD_forget(&first);
  EXPECT_TRUE(THREAD_isdone(&first));
  EXPECT_FALSE(THREAD_isdone(&second));
  EVENT_setandclose(gate);
  EXPECT_TRUE(THREAD_wait(&second, 0));
}

TEST(Threads, KnowThemselvesAndTheMainThread) {
  static THREADREC record;
  const auto body = [] {
    EXPECT_TRUE(THREAD_iscurrent(&record));
    EXPECT_FALSE(THREAD_iscurrent(nullptr));
    THREAD_setpriority(nullptr, kPriorityBelowNormal);
    THREAD_exit();
  };
  // More of them than the table has entries.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(SYSW_threadcreate(body, 0, 0, &record));
    ASSERT_TRUE(THREAD_wait(&record, 0));
  }
  EXPECT_TRUE(THREAD_iscurrent(nullptr));
  EXPECT_EQ(THREAD_getpriority(kCallingThread), kPriorityBelowNormal);
}

TEST(Threads, AKilledThreadEndsInItsWait) {
  static std::atomic<bool> unwound;
  struct Witness {
    ~Witness() { unwound = true; }
  };
  const auto body = [](void* never) {
    Witness witness;
    WaitAt(never);
    ADD_FAILURE() << "It went on";
  };
  THREADREC record;
  THREAD_createwithdata(body, EVENT_create(), 0, 0, &record);
  THREAD_kill(&record);
  EXPECT_TRUE(THREAD_isdone(&record));
  EXPECT_TRUE(Eventually([] { return unwound.load(); }));
}

TEST(Events, TellWhichWasSignalled) {
  const HANDLE events[] = {EVENT_create(), EVENT_createmanual()};
  EXPECT_FALSE(EVENT_waitticks(events[0], 1));
  EVENT_set(events[0]);
  EVENT_setmanual(events[1]);
  EXPECT_EQ(EVENT_waitany(2, events), events[0]);
  EXPECT_EQ(EVENT_waitany(2, events), events[1]);
  EXPECT_TRUE(EVENT_test(events[1]));
  EVENT_reset(events[1]);
  EXPECT_EQ(EVENT_waitmany(2, events, 0), nullptr);
  EVENT_destroy(events[0]);
  EXPECT_EQ(EVENT_wait(events[0]), nullptr);
}

TEST(TickSchedule, KeepsItsRateForAnHourAcrossAWrapOfTheClock) {
  constexpr uint32_t kStart = 0xFFFF0000;
  uint32_t now = kStart;
  TickSchedule schedule(120, now);
  for (int tick = 0; tick < 120 * 3600; ++tick) {
    const int delay = schedule.NextDelay(now) + 1;
    ASSERT_TRUE(delay == 8 || delay == 9) << tick;
    now += delay;
  }
  EXPECT_NEAR(now - kStart, 3'600'000, 3);
}

TEST(TickSchedule, CatchesUpAfterAShortStallOnly) {
  for (const auto& [stall, expected] : {std::pair(500, 68), std::pair(2000, 1)}) {
    TickSchedule schedule(120, 0);
    int hurried = 0;
    while (schedule.NextDelay(stall + hurried) == 1) ++hurried;
    EXPECT_EQ(hurried, expected) << stall;
  }
}

using TimerTest = TimedRuntimeTest;

TEST_F(TimerTest, JudgesTheRateAsked) {
  const std::tuple<int, int, std::vector<std::string>> cases[] = {
      {0, 100, {}},
      {1, 1, {}},
      {-5, 100, {"TIMER_init - BAD TIMER FREQUENCY SPECIFIED -5\n"}},
      {20000, 100, {"TIMER_init - BAD TIMER FREQUENCY SPECIFIED 20000\n"}},
      {1500, 0, {"TIMER_init - MULTIMEDIA TIMER CANNOT SUPPORT THIS FREQUENCY.\n"}},
  };
  for (const auto& [asked, rate, reports] : cases) {
    TIMER_init(asked);
    EXPECT_EQ(DISPLAYINFO.timer_rate, rate) << asked;
    EXPECT_EQ(errors.Take(), reports);
  }
}

TEST_F(TimerTest, NeverRunsAheadOfTheClock) {
  const DWORD start = GetTickCount();
  TIMER_init(120);
  TIMER_settimeout(12);
  TIMER_waittimeout();
  const uint32_t ticks = TIMER_ticks();
  EXPECT_GE(ticks, 13u);
  EXPECT_GE(GetTickCount() - start + 2, (ticks - 1) * 1000 / 120);

  TIMER_shutdown();
  TIMER_reset();
  TIMER_settimeout(-1);  // as if the counter had wrapped since
  EXPECT_TRUE(TIMER_timedout());
  TIMER_settimeout(1);
  EXPECT_FALSE(TIMER_timedout());
}

TEST_F(TimerTest, TheFirstDeltaAfterARestartCountsFromTheRestart) {
  TIMER_init(500);
  TIMER_wait(30);
  TIMER_delta();
  TIMER_init(500);
  TIMER_wait(5);
  const int delta = TIMER_delta();
  const uint32_t ticks = TIMER_ticks();
  TIMER_shutdown();
  EXPECT_GE(delta, 5);
  EXPECT_LE(static_cast<uint32_t>(delta), ticks);
}

// Each step of a stopped clock by one period brings one tick, however long the thread takes
// between a tick and its sleep.
TEST_F(TimerTest, TicksOnceForEachPeriodThatAStoppedClockIsStepped) {
  platform::SetClockSpeed(0);
  TIMER_init(120);
  const TimerFunction dawdle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
  TIMER_addtickhook(dawdle);
  const uint32_t first = TIMER_ticks();
  for (int period = 1; period <= 24; ++period) {
    platform::StepClock(period * 1000 / 120 - (period - 1) * 1000 / 120);
    ASSERT_TRUE(Eventually([&] { return TIMER_ticks() - first == static_cast<uint32_t>(period); }))
        << "period " << period << ": " << TIMER_ticks() - first << " ticks";
  }
  TIMER_removetickhook(dawdle);
  TIMER_shutdown();
  platform::SetClockSpeed(1);
}

std::array<std::atomic<int>, 17> calls;

template <int kIndex>
void Count() {
  ++calls[kIndex];
}

template <int kIndex>
int CountingTask(intptr_t argument, int) {
  Count<kIndex>();
  return argument << kIndex;
}

template <int... kIndices>
constexpr auto MakeTasks(std::integer_sequence<int, kIndices...>) {
  return std::array{CountingTask<kIndices>...};
}
constexpr auto kTasks = MakeTasks(std::make_integer_sequence<int, calls.size()>());

// Waits for `count` more calls of a function.
bool AwaitCalls(int index, int count) {
  const int goal = calls[index] + count;
  return Eventually([&] { return calls[index] >= goal; });
}

class CallbackTest : public TimedRuntimeTest {
 protected:
  CallbackTest() { std::fill(calls.begin(), calls.end(), 0); }
  ~CallbackTest() override {
    for (SyncTaskFunction task : kTasks) SYNCTASK_remove(task);
  }
};

TEST_F(CallbackTest, AHookRunsOnceATick) {
  TIMER_shutdown();
  TIMER_addtickhook(Count<0>);
  TIMER_addtickhook(Count<0>);
  TIMER_init(500);
  TIMER_wait(10);
  TIMER_shutdown();
  TIMER_removetickhook(Count<0>);
  EXPECT_EQ(calls[0], TIMER_ticks());
}

TEST_F(CallbackTest, SuspendingStopsTheTicksButNotTheSecondaryTimer) {
  TIMER2_add(Count<0>);
  TIMER_suspendwake();
  ASSERT_TRUE(AwaitCalls(0, 4));
  const uint32_t frozen = TIMER_ticks();
  ASSERT_TRUE(AwaitCalls(0, 3));
  EXPECT_EQ(TIMER_ticks(), frozen);
  EXPECT_EQ(TIMER_resumewake(), 0);
  EXPECT_EQ(TIMER_resumewake(), 0);
  EXPECT_GE(TIMER_wait(1), 0);
  TIMER2_remove(Count<0>);
}

void RemoveSelf() {
  TIMER2_remove(RemoveSelf);
  Count<3>();
}

TEST_F(CallbackTest, TheSecondaryTimerLosesFunctionsStopsAndStartsAgain) {
  for (TimerFunction function : {Count<0>, Count<1>, Count<2>}) TIMER2_add(function);
  ASSERT_TRUE(AwaitCalls(1, 1));
  TIMER2_remove(Count<1>);
  const int last = calls[1];
  ASSERT_TRUE(AwaitCalls(2, 2));
  EXPECT_EQ(calls[1], last);
  TIMER2_remove(Count<0>);
  TIMER2_remove(Count<2>);

  for (int round = 1; round <= 2; ++round) {
    TIMER2_add(RemoveSelf);
    EXPECT_TRUE(Eventually([&] { return calls[3] == round; }));
  }
}

TEST_F(CallbackTest, SixteenTasksRunWhenDueAndOnceATick) {
  TIMER_shutdown();  // the task clock has moved, and now stands
  for (SyncTaskFunction task : kTasks) SYNCTASK_add(task, 0, 0);
  EXPECT_THAT(errors.Take(), ElementsAre("SYNCTASK_add - LIST FULL\n"));
  SYNCTASK_add(kTasks[0], 0, 100000);
  SYNCTASK_add(kTasks[1], 100000, 0);
  SYNCTASK_remove(kTasks[2]);
  EXPECT_EQ(SYNCTASK_poll(1), 0xFFFA);
  EXPECT_EQ(SYNCTASK_poll(1), 0);
  TIMER_init(120);
  EXPECT_EQ(SYNCTASK_poll(1), 0xFFF8);
}

int WaitingTask(intptr_t, int) {
  Count<0>();
  TIMER_wait(3);
  SYNCTASK_remove(WaitingTask);
  SYNCTASK_add(kTasks[1], 0, 100000);  // takes over the entry, and must keep its own delay
  return 7;
}

TEST_F(CallbackTest, ATaskMayWaitAndGiveUpItsEntry) {
  SYNCTASK_add(WaitingTask, 0, 0);
  EXPECT_EQ(SYNCTASK_waitpoll(100000), 7);
  EXPECT_EQ(SYNCTASK_waitpoll(3), 0);
  EXPECT_EQ(calls[0], 1);
  EXPECT_EQ(calls[1], 0);
}

TEST_F(CallbackTest, TasksMayBeAddedAndPolledFromSeveralThreads) {
  std::jthread threads[4];
  for (int i = 0; i < 4; ++i) {
    threads[i] = std::jthread([i] {
      SYNCTASK_add(kTasks[i], 1, 0);
      while (calls[i] < 3) TIMER_wait(1);
      SYNCTASK_remove(kTasks[i]);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(SYNCTASK_poll(1), 0);
}

}  // namespace
