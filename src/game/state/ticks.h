// The rate of the runtime's timer, which the application starts: TIMER_ticks() counts this many a
// second. The match keeps a clock of its own (court.h).
#pragma once

inline constexpr int kTicksPerSecond = 120;
