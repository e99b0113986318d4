// Named memory, semaphores and mutexes between two processes: the test and another run of it.

#include <gmock/gmock.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/error.h"
#include "platform/mapping.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "support/second_program.h"

namespace {

constexpr char kPartVariable[] = "KOV_TEST_OTHER_PROCESS";
constexpr DWORD kPatienceMs = 20000;

// The files behind this run's names.
std::vector<std::filesystem::path> OwnNames() {
  const std::string prefix = "kov." + std::to_string(geteuid()) + "." + getenv("KOV_TEST_SCOPE");
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm"))
    if (entry.path().filename().string().starts_with(prefix + ".")) names.push_back(entry.path());
  return names;
}

// The other process reads the board and answers on it, makes a semaphore of its own, takes the
// mutex and says so, then is killed holding it.
void BeTheOther() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const HANDLE board = OpenFileMappingA(FILE_MAP_WRITE, FALSE, "board");
  ASSERT_NE(board, nullptr);
  auto* const words = static_cast<uint32_t*>(MapViewOfFile(board, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words[0], 7u);
  words[1] = words[0] + 1;
  ASSERT_NE(CreateSemaphoreA(nullptr, 0, 1, "left behind"), nullptr);
  const HANDLE door = OpenMutexA(0, FALSE, "door");
  ASSERT_EQ(WaitForSingleObject(door, kPatienceMs), WAIT_OBJECT_0);
  ASSERT_TRUE(ReleaseSemaphore(OpenSemaphoreA(0, FALSE, "done"), 1, nullptr));
  for (;;) pause();
}

TEST(SharedNames, ReachAnotherProcessAndOutliveNoneThatEnded) {
  if (getenv(kPartVariable)) return BeTheOther();

  const HANDLE board =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "board");
  auto* const words = static_cast<uint32_t*>(MapViewOfFile(board, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(words, nullptr);
  words[0] = 7;
  const HANDLE done = CreateSemaphoreA(nullptr, 0, 1, "done");
  const HANDLE door = CreateMutexA(nullptr, FALSE, "door");
  ASSERT_TRUE(done && door);

  SecondProgram other(kPartVariable, "other");
  ASSERT_EQ(WaitForSingleObject(done, kPatienceMs), WAIT_OBJECT_0);
  EXPECT_EQ(words[1], 8u) << "the other process wrote into the same memory";
  EXPECT_EQ(WaitForSingleObject(door, 0), WAIT_TIMEOUT) << "the other holds it";
  const HANDLE theirs = CreateSemaphoreA(nullptr, 0, 1, "left behind");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  CloseHandle(theirs);
  for (const auto& name : OwnNames())
    EXPECT_EQ(std::filesystem::status(name).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << name;

  other.Kill();
  EXPECT_FALSE(other.Passed());
  EXPECT_EQ(WaitForSingleObject(door, kPatienceMs), WAIT_OBJECT_0) << "left by the killed one";
  EXPECT_TRUE(ReleaseMutex(door));
  const HANDLE fresh = CreateSemaphoreA(nullptr, 1, 1, "left behind");
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "nobody held the name that the killed one made";
  EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);

  for (const HANDLE handle : {fresh, done, door, board}) CloseHandle(handle);
  UnmapViewOfFile(words);
  EXPECT_EQ(OpenFileMappingA(FILE_MAP_WRITE, FALSE, "board"), nullptr);
  EXPECT_THAT(OwnNames(), testing::IsEmpty());
}

}  // namespace
