// Odds and ends of the system layer.
#pragma once

#include <cstdint>
#include <span>

// Sets a variable of the program's environment.
void ENV_set(const char* name, const char* value);

// Returns the library's error code and, given a buffer, describes it there.
int SYS_lasterror(std::span<char> buffer);

// Sets the calling thread's system error code.
void SYS_setlasterror(uint32_t code);

// The event counter that the video decoder reads. Any thread.
void SYS_countevent();
uint32_t SYS_eventcount();

// Reports that the library cannot do this.
void movevideowindow();

// Fillers for tables of functions.
inline intptr_t SYS_identity(intptr_t value) { return value; }
inline void SYS_nohook() {}
inline void MMX_done() {}
inline int SYS_false() { return 0; }
inline int SYS_true() { return 1; }
inline int SYS_true2() { return 1; }
inline int SYS_true3() { return 1; }
inline int SYS_true4() { return 1; }
