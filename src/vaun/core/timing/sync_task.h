// Timed tasks: up to 16 functions that are run by whichever thread polls, as every waiting loop
// does. All of these calls are safe from any thread.
#pragma once

#include <cstdint>

// `argument` is that of the poll; `lateness` is the ticks since the task fell due.
using SyncTaskFunction = int (*)(intptr_t argument, int lateness);

// Runs `function` after `delay` ticks and then every `period` ticks; one that is there already is
// rescheduled. A full table is reported. Returns how many other threads were adding at the time.
int SYNCTASK_add(SyncTaskFunction function, int period, int delay);
void SYNCTASK_remove(SyncTaskFunction function);

// Runs the due tasks, at most once a tick, and returns the OR of their results. Never sleeps.
int SYNCTASK_poll(intptr_t argument);

// Polls for `ticks`, or until a poll gives a result other than 0, which it returns.
int SYNCTASK_waitpoll(int ticks);
