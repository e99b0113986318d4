// How the program ends when it cannot go on: a fatal error, or a fault of its own.
#pragma once

#include <string>

#include "platform/exception.h"

// Where every fatal error ends, on any thread: shows the message and exits with a failure code.
[[noreturn]] int APP_AbortHandler(const char* message);

// The unhandled-exception filter: reports the fault, offers a dump and exits with a failure code.
[[noreturn]] void CRASH_Filter(const EXCEPTION_POINTERS* exception);

// The return addresses on the stack, with their modules.
std::string CRASH_StackTrace(const CONTEXT* context);

// Shows the report as a question, and on "yes" writes the dump.
void CRASH_AskThread(const std::string& report);

// KOVDUMP.NNN, or in a network game HOSTDATA.NNN or SLAVDATA.NNN.
std::string CRASH_DumpName(int number);

// Saves the report and the game's state under the first such name that the current folder lacks.
// Returns the number, or -1 when the file could not be written.
int CRASH_WriteDump(const std::string& report);

// Reads a dump, or with `network` both sides', prints its report and stops in the debugger while
// the image is in memory. The game is not changed by it.
constexpr int kNewestDump = -1;
void CRASH_LoadDump(int number, bool network);
