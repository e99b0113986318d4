// The tick counter, which is the program's sense of time, and the timer threads.
#pragma once

#include <cstdint>

using TimerFunction = void (*)();

// Starts or restarts the timer at 1 to 1000 ticks a second (0 means 100), counting from 0, and
// TIMER_delta with it. A failure is reported and leaves it stopped.
void TIMER_init(int rate);
void TIMER_shutdown();

// Ticks since TIMER_init or TIMER_reset. It wraps: compare differences. Any thread.
uint32_t TIMER_ticks();

// Ticks since the previous call.
int TIMER_delta();

// Zeroes the counter, the mark of TIMER_delta and the time-out.
void TIMER_reset();

// The one time-out of the program.
void TIMER_settimeout(int ticks);
bool TIMER_timedout();

// Waits that run the timed tasks meanwhile. The first returns 1, the second the ticks overshot.
int TIMER_waittimeout();
int TIMER_wait(int ticks);

// Ticks that fall due between these two are lost. They nest; resuming returns the depth left.
void TIMER_suspendwake();
int TIMER_resumewake();

// Up to eight short functions that the timer thread calls after every tick.
void TIMER_addtickhook(TimerFunction hook);
void TIMER_removetickhook(TimerFunction hook);

// The secondary timer: up to eight functions that a thread of their own calls once a tick. It runs
// while it has functions. Once TIMER2_remove returns on another thread, the function is not
// running, so hold no lock that the functions take.
void wininittimer();
void TIMER2_add(TimerFunction function);
void TIMER2_remove(TimerFunction function);
