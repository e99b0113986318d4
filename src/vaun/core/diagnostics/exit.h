// The orderly end of the program.
#pragma once

// <atomic> leaks a macro named SYS_exit, the number of a system call, which nothing here needs.
#include <atomic>
#undef SYS_exit

// Has `handler` run at exit, before those that were registered earlier.
void SYS_atexit(void (*handler)());

// Runs the exit handlers and ends the program with code 0.
[[noreturn]] void SYS_exit();
