#include "game/shell/crash.h"

#include <cinttypes>

#include "game/audio/sound_manager.h"
#include "game/base/tempdir.h"
#include "game/frontend/frame.h"
#include "game/league/engine.h"
#include "game/shell/display_setup.h"
#include "game/state/felock.h"
#include "platform/folder.h"
#include "platform/memory.h"
#include "platform/message_box.h"
#include "platform/mouse.h"
#include "platform/process.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/text/bounded_text.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/thread.h"
#include "vaun/display/main_window.h"
#include "vaun/geom/braxel.h"

namespace {

constexpr char kCrashCaption[] = "Kov Zuno Exception Handler";
constexpr UINT kAlarm = MB_ICONHAND | MB_SYSTEMMODAL | MB_SETFOREGROUND;
constexpr int kDeepestLocking = 32;
constexpr int kDeepestTrace = 40;  // a runaway recursion would not fit the box

// What a function's entry leaves where the frame register points.
struct StackFrame {
  uintptr_t outer_frame;
  uintptr_t return_address;
};

VAUN_PRINTF(1) std::string Text(const char* format, ...) {
  VAUN_FORMAT_TEXT(text, 2 * MAX_PATH, format);
  return text;
}

// Steps out to the caller; false when the chain of frames ends or is broken.
__attribute__((no_sanitize("address"))) bool StepOut(CONTEXT* context) {
  auto* const frame = reinterpret_cast<StackFrame*>(context->frame);
  if (context->frame % alignof(StackFrame) != 0 || IsBadWritePtr(frame, sizeof *frame))
    return false;
  if (frame->outer_frame <= context->frame) return false;
  *context = {frame->return_address, frame->outer_frame};
  return true;
}

// Only the game thread may: it goes on drawing while another thread fails.
void GiveUpDisplay() {
  if (g_bDisplayInitialised && g_braxel.setstate) g_braxel.setstate(braxel::kReleaseDisplay, 1);
}

// The window thread needs these to take the controls down. Leaving a lock too often is harmless.
void AbandonLocks() {
  for (CRITSECT* lock : {FETEXLOCK, FERENDERLOCK, SYSLOCK(), FELOCK})
    for (int depth = 0; depth < kDeepestLocking; ++depth) CRITSECT_leave(lock);
}

void ClearTheWayForABox() {
  if (THREAD_iscurrent(nullptr)) {
    GiveUpDisplay();
    AbandonLocks();
  }
  GRAPH_closewindow();
  const auto clear_display = ERRORHOOK.display_abort_callback.load();
  CRITSECT* const display_lock = clear_display ? clear_display() : nullptr;
  if (const auto before_box = ERRORHOOK.before_box_callback.load()) before_box();
  ShowCursor(TRUE);
  CRITSECT_leave(display_lock);
}

// The failing thread may have been the one that serves the windows, or be short of stack.
template <void (*kShow)(const std::string&)>
void ShowOnFreshThread(std::string text) {
  const LPTHREAD_START_ROUTINE routine = [](void* argument) -> DWORD {
    kShow(*static_cast<std::string*>(argument));
    return 0;
  };
  const HANDLE thread = CreateThread(nullptr, 0, routine, &text, 0, nullptr);
  if (!thread) return kShow(text);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

void ShowAbortBox(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "Abort Message", MB_OK | kAlarm);
}

std::string WithSourceOfError(std::string message) {
  const char* const path = ERRORHOOK.source_path;
  if (path) message += "\n\n";
  if (path && *path) message += Text("File:\t%s\nLine:\t%d\n", path, ERRORHOOK.source_line.load());
  return message;
}

std::string Describe(const EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* const record = exception ? exception->ExceptionRecord : nullptr;
  const std::string fault =
      record ? Text("Unhandled Exception 0x%4X occurred at address 0x%08" PRIXPTR "\n",
                    record->ExceptionCode, record->ExceptionAddress)
             : "Unhandled Exception occurred.  Address Unavailable.\n";
  return fault + CRASH_StackTrace(exception ? exception->ContextRecord : nullptr) +
         "\nDo you wish to save a dump file for this crash?\n";
}

}  // namespace

int APP_AbortHandler(const char* message) {
  const std::string text = WithSourceOfError(message);
  se_exit();
  ClearTheWayForABox();
  ShowOnFreshThread<ShowAbortBox>(text);
  ERROR_exit();
}

void CRASH_Filter(const EXCEPTION_POINTERS* exception) {
  const std::string report = Describe(exception);
  ClearTheWayForABox();
  // Shutting down waits for the mixer and the file devices, and one of them may be what failed.
  if (THREAD_iscurrent(nullptr)) Sound_Shutdown();
  ShowOnFreshThread<CRASH_AskThread>(report);
  se_exit();
  tempdir_exithandler();
  // A fault may leave any lock held, the loader's too, which the exit handlers would wait for (the
  // window's thread, which they join, unloads its libraries): with what matters done above, the
  // process ends at once, on any thread.
  ExitProcess(EXIT_FAILURE);
}

std::string CRASH_StackTrace(const CONTEXT* context) {
  if (!context || !context->frame || !platform::ModuleNameAt(context->instruction))
    return "\nStack Trace Unavailable\n";

  std::string trace = "\nStack Trace:\n\nAddress\t\tModule\n";
  CONTEXT place = *context;
  for (int depth = 0; depth < kDeepestTrace; ++depth) {
    const std::optional<std::string> module = platform::ModuleNameAt(place.instruction);
    if (!module) break;
    trace += Text("0x%08" PRIXPTR "\t%s\n", place.instruction, module->c_str());
    if (!StepOut(&place)) break;
  }
  return trace;
}

void CRASH_AskThread(const std::string& report) {
  if (MessageBoxA(nullptr, report.c_str(), kCrashCaption, MB_YESNO | kAlarm) != IDYES) return;

  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof folder, folder);
  const int number = CRASH_WriteDump(report);
  const std::string outcome =
      number >= 0 ? Text("Dump file saved to %s\\%s\n", folder, CRASH_DumpName(number).c_str())
                  : Text("The dump file could not be saved in %s\n", folder);
  MessageBoxA(nullptr, outcome.c_str(), kCrashCaption, MB_OK | kAlarm);
}
