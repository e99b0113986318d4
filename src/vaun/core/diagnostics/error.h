// Fatal errors, reported through one replaceable hook.
#pragma once

#include <atomic>

struct CRITSECT;

// Marks a function whose argument number `index` is a printf format for those that follow it.
#define VAUN_PRINTF(index) __attribute__((format(printf, index, index + 1)))

// The default report function: offers the message to the abort callback, then shows it in a box and
// ends the program. Returns 0 if the callback dealt with it, 1 if another abort is in progress.
int ERROR_abort(const char* format, ...) VAUN_PRINTF(1);

// Ends the program with a failure code, from any thread.
[[noreturn]] void ERROR_exit();

struct ErrorHook {
  // Where the latest report came from.
  std::atomic<const char*> source_path = nullptr;
  std::atomic<int> source_line = 0;

  int (*report)(const char* format, ...) VAUN_PRINTF(1) = ERROR_abort;

  // Returns 0 when it has dealt with the error; the reporter then goes on and fails quietly.
  std::atomic<int (*)(const char* message)> abort_callback = nullptr;

  // Clears the screen for the box. Returns a lock that it has entered, or null.
  std::atomic<CRITSECT* (*)()> display_abort_callback = nullptr;
  std::atomic<void (*)()> before_box_callback = nullptr;
  std::atomic<void (*)()> after_box_callback = nullptr;  // only when error_count is not 0

  std::atomic<int> error_count = 0;           // raised before each out-of-memory report
  std::atomic<bool> location_switch = false;  // the box's caption names the file and line
  std::atomic<bool> report_switch = false;    // whether calls that may fail quietly report
  std::atomic<bool> abort_in_progress = false;
};

extern ErrorHook ERRORHOOK;

// Reports through the hook, with the caller's file and line. It may return, so go on to fail:
//   ERROR_report("FILE_load - unable to open file %s\n", name);
#define ERROR_report(...)                                              \
  (ERRORHOOK.source_path = __FILE__, ERRORHOOK.source_line = __LINE__, \
   ERRORHOOK.report(__VA_ARGS__))

// Makes ERROR_abort the report function again.
void ERROR_setdefaulthook();

// Shows the Abort/Retry/Ignore box of a failed assertion. Abort ends the program; Retry gives true.
bool ASSERT_fail(const char* file, int line, const char* expression);

// Stops in the debugger, if one is attached.
void ASSERT_break();

// Checked in every build. The program may go on after a failure.
#define ASSERT(expression) \
  ((expression) || !ASSERT_fail(__FILE__, __LINE__, #expression) ? void() : ASSERT_break())
