#include "vaun/core/diagnostics/error.h"

#include <cstdlib>

#include "platform/message_box.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/text/bounded_text.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/thread.h"

constinit ErrorHook ERRORHOOK;

namespace {

constexpr int kMessageSize = 508;
constexpr int kCaptionSize = 128;
constexpr int kAssertionSize = 512;

void ShowAbortBox(const char* message) {
  char caption[kCaptionSize] = "Abort Message";
  const char* path = ERRORHOOK.source_path;
  if (ERRORHOOK.location_switch && path) {
    std::snprintf(caption, sizeof caption, "Abort from file \"%s\", line %d", path,
                  ERRORHOOK.source_line.load());
  }

  const auto clear_display = ERRORHOOK.display_abort_callback.load();
  CRITSECT* display_lock = clear_display ? clear_display() : nullptr;
  if (const auto before_box = ERRORHOOK.before_box_callback.load()) before_box();

  ShowCursor(TRUE);
  MessageBoxA(nullptr, message, caption,
              MB_OKCANCEL | MB_ICONHAND | MB_SYSTEMMODAL | MB_SETFOREGROUND);

  const auto after_box = ERRORHOOK.after_box_callback.load();
  if (after_box && ERRORHOOK.error_count != 0) {
    PRINT_channel(kChannelAlert, "%s\n", caption);
    PRINT_channel(kChannelAlert, "  %s", message);
    after_box();
  }
  CRITSECT_leave(display_lock);
}

}  // namespace

// The exit handlers take down what the main thread is using, so only it may run them.
void ERROR_exit() {
  if (!THREAD_iscurrent(nullptr)) ExitProcess(EXIT_FAILURE);
  std::exit(EXIT_FAILURE);
}

int ERROR_abort(const char* format, ...) {
  if (ERRORHOOK.abort_in_progress.exchange(true)) return 1;
  VAUN_FORMAT_TEXT(message, kMessageSize, format);

  const auto handle = ERRORHOOK.abort_callback.load();
  if (handle && handle(message) == 0) {
    ERRORHOOK.abort_in_progress = false;
    return 0;
  }
  ShowAbortBox(message);
  ERROR_exit();
}

void ERROR_setdefaulthook() { ERRORHOOK.report = ERROR_abort; }

bool ASSERT_fail(const char* file, int line, const char* expression) {
  DEBUG_printf("%s(%d) : Assertion Failed: %s\n", file, line, expression);

  char text[kAssertionSize];
  std::snprintf(text, sizeof text,
                "Assertion Failed!\n\nFile:\t%s\nLine:\t%d\n\n\n%s is FALSE\n\n\n"
                "(Press Retry to debug the application)",
                file, line, expression);
  const int answer =
      MessageBoxA(nullptr, text, "VAUN Library",
                  MB_ABORTRETRYIGNORE | MB_ICONHAND | MB_TASKMODAL | MB_SETFOREGROUND);
  if (answer != IDABORT) return answer == IDRETRY;

  // The caller may hold locks that the exit handlers wait for; the program knows how to let go.
  if (ERRORHOOK.abort_callback) {
    ERRORHOOK.source_path = file;
    ERRORHOOK.source_line = line;
    ERROR_abort("Assertion Failed: %s\n", expression);
  }
  ERROR_exit();
}

void ASSERT_break() { DebugBreak(); }
