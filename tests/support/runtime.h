// Starts the runtime library for a test, and keeps its error reports from ending the program.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"

// While it lives, reports from any thread are collected and return to their reporter.
class ErrorCapture {
 public:
  ErrorCapture() {
    Take();
    ERRORHOOK.report = Collect;
    ERRORHOOK.abort_callback = [](const char* message) { return Collect("%s", message); };
    ERRORHOOK.report_switch = true;
  }

  ~ErrorCapture() {
    ERROR_setdefaulthook();
    ERRORHOOK.abort_callback = nullptr;
    ERRORHOOK.report_switch = false;
  }

  // The reports since the last call.
  std::vector<std::string> Take() {
    std::scoped_lock lock(mutex_);
    return std::exchange(reports_, {});
  }

 private:
  VAUN_PRINTF(1) static int Collect(const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::scoped_lock lock(mutex_);
    reports_.emplace_back(text);
    return 0;
  }

  static inline std::mutex mutex_;
  static inline std::vector<std::string> reports_;
};

// A fixture with the main heap. A report that the test does not take fails it:
//   EXPECT_THAT(errors.Take(), ElementsAre("SYNCTASK_add - LIST FULL\n"));
class RuntimeTest : public testing::Test {
 protected:
  RuntimeTest() {
    // One heap for the process, since modules keep blocks from one test to the next.
    [[maybe_unused]] static const int heap = MEM_startup();
  }

  ~RuntimeTest() override {
    for (const std::string& report : errors.Take()) ADD_FAILURE() << "Reported: " << report;
  }

  ErrorCapture errors;
};

// The same with the timer running at the game's rate.
class TimedRuntimeTest : public RuntimeTest {
 protected:
  TimedRuntimeTest() { TIMER_init(120); }
  ~TimedRuntimeTest() override { TIMER_shutdown(); }
};

// Waits for a condition, and gives up only after far longer than any should take.
template <typename Condition>
[[nodiscard]] bool Eventually(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
