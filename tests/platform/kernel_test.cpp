#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/clock_wait.h"
#include "platform/error.h"
#include "platform/sync.h"
#include "platform/thread.h"

namespace {

TEST(CriticalSection, ExcludesAndNests) {
  CRITICAL_SECTION section{};
  int total = 0;
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
      threads.emplace_back([&] {
        for (int n = 0; n < 500; ++n) {
          EnterCriticalSection(&section);
          EnterCriticalSection(&section);
          LeaveCriticalSection(&section);
          ++total;
          LeaveCriticalSection(&section);
        }
      });
  }
  EXPECT_EQ(total, 2000);

  ASSERT_TRUE(TryEnterCriticalSection(&section));
  std::jthread([&] {
    LeaveCriticalSection(&section);
    EXPECT_FALSE(TryEnterCriticalSection(&section));
  });
}

TEST(Wait, TakesWhatEachKindOfObjectGives) {
  const HANDLE objects[] = {CreateEventA(nullptr, FALSE, TRUE, nullptr),
                            CreateSemaphoreA(nullptr, 2, 2, nullptr),
                            CreateEventA(nullptr, TRUE, TRUE, nullptr)};
  for (const DWORD expected : {0, 1, 1, 2, 2})
    EXPECT_EQ(WaitForMultipleObjectsEx(3, objects, FALSE, 0, FALSE), expected);
  PulseEvent(objects[2]);
  EXPECT_EQ(WaitForMultipleObjectsEx(3, objects, FALSE, 1, FALSE), WAIT_TIMEOUT);
  EXPECT_FALSE(ReleaseSemaphore(objects[1], 3, nullptr));
  EXPECT_TRUE(ReleaseSemaphore(objects[1], 1, nullptr));
  EXPECT_EQ(WaitForSingleObject(objects[1], 0), WAIT_OBJECT_0);
  CloseHandle(objects[1]);
  EXPECT_EQ(WaitForSingleObject(objects[1], 0), WAIT_FAILED);
}

TEST(Wait, ANamedSemaphoreOrMutexIsOneObjectUntilItsLastHandleGoes) {
  const HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 2, "slots");
  ASSERT_NE(semaphore, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  const HANDLE same = OpenSemaphoreA(0, FALSE, "slots");
  const HANDLE again = CreateSemaphoreA(nullptr, 0, 9, "slots");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(ReleaseSemaphore(same, 2, nullptr)) << "past its maximum of two";
  LONG previous = -1;
  EXPECT_TRUE(ReleaseSemaphore(again, 1, &previous));
  EXPECT_EQ(previous, 1);
  for (const DWORD expected : {WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT})
    EXPECT_EQ(WaitForSingleObject(semaphore, 1), expected);
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "slots"), nullptr) << "a semaphore's name";
  const HANDLE others[] = {semaphore, CreateEventA(nullptr, TRUE, TRUE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjectsEx(2, others, FALSE, 0, FALSE), WAIT_FAILED);
  for (const HANDLE handle : {semaphore, same, again}) CloseHandle(handle);
  EXPECT_EQ(OpenSemaphoreA(0, FALSE, "slots"), nullptr);

  // The mutex nests for its owner and is held against the others.
  const HANDLE mutex = CreateMutexA(nullptr, TRUE, "door");
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  std::jthread([] {
    const HANDLE door = OpenMutexA(0, FALSE, "door");
    EXPECT_EQ(WaitForSingleObject(door, 5), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(door));
    CloseHandle(door);
  });
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST(Thread, StartsWhenResumedAndSignalsItsEnd) {
  DWORD seen = 0, id = 0;
  const auto body = [](void* out) -> DWORD {
    *static_cast<DWORD*>(out) = GetCurrentThreadId();
    ExitThread(0);
  };
  const HANDLE thread = CreateThread(nullptr, 0, body, &seen, CREATE_SUSPENDED, &id);
  EXPECT_EQ(WaitForSingleObject(thread, 5), WAIT_TIMEOUT);
  ResumeThread(thread);
  ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(seen, id);
  EXPECT_NE(seen, GetCurrentThreadId());
}

TEST(Clock, TimersFollowASteppedClock) {
  platform::SetClockSpeed(0);
  const DWORD start = GetTickCount();
  const HANDLE fired = CreateSemaphoreA(nullptr, 0, 100, nullptr);
  const auto count = [](UINT, UINT, uintptr_t semaphore, uintptr_t, uintptr_t) {
    ReleaseSemaphore(reinterpret_cast<HANDLE>(semaphore), 1, nullptr);
  };
  const auto user = reinterpret_cast<uintptr_t>(fired);
  EXPECT_EQ(timeKillEvent(timeSetEvent(5, 1, count, user, TIME_ONESHOT)), TIMERR_NOERROR);
  timeSetEvent(25, 1, count, user, TIME_ONESHOT);
  const UINT periodic = timeSetEvent(10, 1, count, user, TIME_PERIODIC);

  platform::StepClock(39);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(WaitForSingleObject(fired, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 39u);

  timeKillEvent(periodic);
  platform::SetClockSpeed(1000);
  EXPECT_EQ(WaitForSingleObject(fired, 10'000), WAIT_TIMEOUT);
  platform::SetClockSpeed(1);
}

// A thread that times its wait from an earlier moment is not held up by a step that comes before
// the wait; a sleep of the thread that steps the clock moves it on itself.
TEST(Clock, AWaitUntilAMomentAndASleepKeepToAStoppedClock) {
  platform::SetClockSpeed(0);
  const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const platform::Nanoseconds due = platform::Now() + 10 * platform::kMillisecond;
  platform::StepClock(10);
  EXPECT_EQ(platform::WaitForAnyUntil(1, &event, due), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(platform::WaitForAnyUntil(1, &event, platform::kNever), WAIT_OBJECT_0);

  // Another sleeper wakes on the steps of this thread's sleep.
  const platform::Nanoseconds wake = platform::Now() + 15 * platform::kMillisecond;
  std::thread sleeper([wake] { platform::SleepUntil(wake); });
  int steps = 0;
  platform::SetSleepStep([&] {
    ++steps;
    platform::StepClock(8);
  });
  const DWORD start = GetTickCount();
  Sleep(20);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(GetTickCount() - start, 24u);
  sleeper.join();
  platform::SetSleepStep({});
  platform::SetClockSpeed(1);
  CloseHandle(event);
}

}  // namespace
