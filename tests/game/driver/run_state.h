// What the two halves of the driver share.
#pragma once

#include <atomic>
#include <string>

// In memory that the game's process shares with the test's.
struct RunState {
  std::atomic<bool> failed = false;
  std::atomic<bool> may_end = false;  // the script has nothing more to do
};

inline RunState* g_run = nullptr;
inline std::string g_shot_suffix;
