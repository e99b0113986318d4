// For tests of two programs on the loopback network: a subnet of their own, and the other program,
// which runs the same test with its part named in the environment.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/scratch_drive.h"

// Holds a port of the real machine, whose number no other test can then have for its subnet. No
// other program can hold that port on all addresses meanwhile, so the test's games use it too.
class Subnet {
 public:
  Subnet() {
    sockaddr_in address = {.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    socklen_t size = sizeof address;
    EXPECT_TRUE(bind(socket_, generic, size) == 0 && getsockname(socket_, generic, &size) == 0);
    number = ntohs(address.sin_port);
  }
  ~Subnet() { close(socket_); }

  uint16_t number;

 private:
  const int socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
};

// The current test again, in a process of its own, with `variable` set to `part`. It is killed at
// the latest when this goes.
class SecondProgram {
 public:
  SecondProgram(const char* variable, const std::string& part) {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::string program = "/proc/self/exe";
    std::string filter =
        std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name();
    std::string brief = "--gtest_brief=1";
    char* const arguments[] = {program.data(), filter.data(), brief.data(), nullptr};

    // It has a drive of its own, not ours: a killed program leaves it behind, inside ours.
    std::string variables[] = {variable + ("=" + part), "TMPDIR=" + ScratchFolder().string()};
    std::vector<char*> environment = {variables[0].data(), variables[1].data()};
    for (char** each = environ; *each; ++each)
      if (!std::string_view(*each).starts_with("KOV_TEST_FOLDER=")) environment.push_back(*each);
    environment.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&id_, program.c_str(), nullptr, nullptr, arguments, environment.data()),
              0);
  }
  SecondProgram(SecondProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

  ~SecondProgram() {
    Kill();
    Passed();
  }

  void Kill() {
    if (id_ > 0) kill(id_, SIGKILL);
  }

  // Waits for its end.
  bool Passed() {
    int status = -1;
    if (id_ > 0) waitpid(std::exchange(id_, 0), &status, 0);
    return status == 0;
  }

 private:
  pid_t id_ = 0;
};
