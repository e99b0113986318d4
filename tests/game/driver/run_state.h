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
inline int g_game_thread_id = 0;  // the kernel's, in the game's process
