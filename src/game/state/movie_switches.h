// Two switches that typed words toggle, for whoever debugs the movie player. Any thread.
#pragma once

#include <atomic>

inline std::atomic<bool> g_movieDebugSwitches[2];
