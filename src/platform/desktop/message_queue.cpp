#include "platform/message_queue.h"

#include <algorithm>
#include <utility>

#include "platform/clock_wait.h"
#include "platform/desktop/state.h"
#include "platform/desktop/wheel_driver.h"
#include "platform/player_input.h"
#include "platform/thread.h"

using namespace platform::desktop;
using platform::Nanoseconds;

namespace {

constexpr size_t kQueueLimit = 10000;

// Runs a window's procedure with the lock let go.
LRESULT Deliver(Locked& desktop, const MSG& message) {
  const Window* window = desktop->find(message.hwnd);
  if (!window) return 0;
  const WNDPROC procedure = window->procedure;
  desktop.lock().unlock();
  const LRESULT result = procedure(message.hwnd, message.message, message.wParam, message.lParam);
  desktop.lock().lock();
  return result;
}

void ServeSent(Locked& desktop, Queue& queue) {
  while (!queue.sent.empty()) {
    const std::shared_ptr<SentMessage> sent = std::move(queue.sent.front());
    queue.sent.pop_front();
    sent->result = Deliver(desktop, sent->message);
    sent->done = true;
    if (sent->sender) sent->sender->wake.notify_all();
  }
}

LRESULT Send(const MSG& message, bool wait) {
  Locked desktop;
  const Window* window = desktop->find(message.hwnd);
  if (!window) return 0;
  Queue& own = OwnQueue(*desktop);
  if (window->queue == &own) return Deliver(desktop, message);

  const auto sent = std::make_shared<SentMessage>(message, wait ? &own : nullptr);
  window->queue->sent.push_back(sent);
  window->queue->wake.notify_all();
  while (wait && !sent->done) {
    own.wake.wait(desktop.lock(), [&] { return sent->done || !own.sent.empty(); });
    ServeSent(desktop, own);
  }
  return sent->result;
}

const Window* WindowToPaint(Desktop& desktop, const Queue& queue) {
  for (Window* root : desktop.top_levels) {
    const Window* window = NextToPaint(*root);
    if (window && window->queue == &queue) return window;
  }
  return nullptr;
}

Timer* EarliestTimer(Queue& queue) {
  return queue.timers.empty() ? nullptr : &*std::ranges::min_element(queue.timers, {}, &Timer::due);
}

std::optional<MSG> TakeTimer(Queue& queue) {
  Timer* timer = EarliestTimer(queue);
  const Nanoseconds now = platform::Now();
  if (!timer || timer->due > now) return {};
  timer->due += ((now - timer->due) / timer->period + 1) * timer->period;
  return MSG{timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure)};
}

std::optional<MSG> TakeInput(Locked& desktop, Queue& queue) {
  const InputEvent event = queue.input.front();
  queue.input.pop_front();
  queue.last_input = event;
  desktop.lock().unlock();
  MSG message;
  const bool routed = RouteInput(event, &message);
  desktop.lock().lock();
  return routed ? std::optional(message) : std::nullopt;
}

// Nothing is left to do but timers.
void NoteLull(Desktop& desktop, Queue& queue) {
  const Timer* timer = EarliestTimer(queue);
  queue.lull_end = timer ? timer->due : platform::kNever;
  ++queue.lulls;
  desktop.queue_sleeps.notify_all();
}

void SleepUntilWoken(Locked& desktop, Queue& queue) {
  queue.sleeping = true;
  if (const Timer* timer = EarliestTimer(queue))
    queue.wake.wait_for(desktop.lock(), platform::RealTimeUntil(timer->due));
  else
    queue.wake.wait(desktop.lock());
  queue.sleeping = false;
}

MSG NextMessage() {
  Locked desktop;
  Queue& queue = OwnQueue(*desktop);
  for (;;) {
    ServeSent(desktop, queue);
    if (!queue.posted.empty()) {
      const MSG message = queue.posted.front();
      queue.posted.pop_front();
      return message;
    }
    if (const std::optional<int> code = std::exchange(queue.quit_code, {}))
      return {nullptr, WM_QUIT, static_cast<WPARAM>(*code), 0};
    if (!queue.input.empty()) {
      if (const std::optional<MSG> message = TakeInput(desktop, queue)) return *message;
      continue;
    }
    if (const Window* window = WindowToPaint(*desktop, queue))
      return {window->handle, WM_PAINT, 0, 0};
    NoteLull(*desktop, queue);
    if (const std::optional<MSG> message = TakeTimer(queue)) return *message;
    SleepUntilWoken(desktop, queue);
  }
}

bool HasWork(Desktop& desktop, Queue& queue, Nanoseconds now) {
  const Timer* timer = EarliestTimer(queue);
  return !queue.sent.empty() || !queue.posted.empty() || !queue.input.empty() ||
         WindowToPaint(desktop, queue) || (timer && timer->due <= now);
}

bool RemoveTimer(Window& window, uintptr_t id) {
  return std::erase_if(window.queue->timers, [&](const Timer& timer) {
    return timer.window == window.handle && timer.id == id;
  });
}

// The timer is looked up, since anybody can post a WM_TIMER with any lparam.
TIMERPROC ProcedureOfTimer(const MSG& message) {
  return ReadWindow(message.hwnd, [&](Window& window) -> TIMERPROC {
    for (const Timer& timer : window.queue->timers)
      if (timer.window == message.hwnd && timer.id == message.wParam) return timer.procedure;
    return nullptr;
  });
}

}  // namespace

Queue& platform::desktop::OwnQueue(Desktop& desktop) {
  thread_local Queue* own = nullptr;
  if (!own) {
    own = &desktop.queues.emplace_back();
    own->thread_id = GetCurrentThreadId();
  }
  return *own;
}

void platform::desktop::QueueInput(Desktop& desktop, InputEvent event) {
  const Window* window = desktop.main_window();
  if (!window) return;
  event.cursor = desktop.cursor;
  event.time = Now();
  event.keys = desktop.virtual_keys_down;

  std::deque<InputEvent>& input = window->queue->input;
  if (event.message == WM_MOUSEMOVE && !input.empty() && input.back().message == WM_MOUSEMOVE)
    input.pop_back();
  if (input.size() < kQueueLimit) input.push_back(event);
  window->queue->wake.notify_all();
}

bool platform::WaitUntilMessagesHandled() {
  const Nanoseconds now = Now();
  Locked desktop;
  if (!desktop->main_window()) return false;
  Queue& queue = *desktop->main_window()->queue;
  const uint64_t earlier_lulls = queue.lulls;
  const bool settled = desktop->queue_sleeps.wait_for(desktop.lock(), std::chrono::minutes(1), [&] {
    // A thread that cannot keep up with its timers never sleeps, but it has lulls.
    return !desktop->main_window() || (queue.lulls != earlier_lulls && queue.lull_end > now) ||
           (queue.sleeping && !HasWork(*desktop, queue, now));
  });
  return settled && desktop->main_window();
}

void platform::ServeSentMessages() {
  Locked desktop;
  ServeSent(desktop, OwnQueue(*desktop));
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window == kWheelDriver) return AskWheelDriver(message);
  return Send({window, message, wparam, lparam}, true);
}

BOOL SendNotifyMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!IsWindow(window)) return FALSE;
  Send({window, message, wparam, lparam}, false);
  return TRUE;
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  return ReadWindow(handle, [&](Window& window) {
    if (window.queue->posted.size() >= kQueueLimit) return false;
    window.queue->posted.push_back({handle, message, wparam, lparam});
    window.queue->wake.notify_all();
    return true;
  });
}

void PostQuitMessage(int exit_code) { OwnQueue(*Locked()).quit_code = exit_code; }

BOOL GetMessageA(MSG* message) {
  *message = NextMessage();
  RunHooks(WH_GETMESSAGE, PM_REMOVE, reinterpret_cast<LPARAM>(message));
  return message->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* message) {
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
  const std::optional<InputEvent> press = OwnQueue(*Locked()).last_input;
  // A key message that the program posted itself types nothing.
  if (!press || !press->character || press->wparam != message->wParam ||
      press->lparam != message->lParam)
    return FALSE;
  return PostMessageA(message->hwnd, message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                      press->character, message->lParam);
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message->message == WM_TIMER && message->lParam) {
    if (const TIMERPROC procedure = ProcedureOfTimer(*message))
      procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  return Send(*message, true);
}

UINT RegisterWindowMessageA(const char* name) {
  constexpr UINT kFirstRegistered = 0xC000;
  Locked desktop;
  std::vector<std::string>& names = desktop->registered_messages;
  const size_t index = std::ranges::find(names, name) - names.begin();
  if (index == names.size()) names.emplace_back(name);
  return kFirstRegistered + static_cast<UINT>(index);
}

uintptr_t SetTimer(HWND handle, uintptr_t id, UINT milliseconds, TIMERPROC procedure) {
  return ReadWindow(handle, [&](Window& window) {
    const Nanoseconds period = std::max(milliseconds, 1u) * platform::kMillisecond;
    RemoveTimer(window, id);
    window.queue->timers.push_back({handle, id, period, platform::Now() + period, procedure});
    window.queue->wake.notify_all();
    return std::max<uintptr_t>(id, 1);
  });
}

BOOL KillTimer(HWND handle, uintptr_t id) {
  return ReadWindow(handle, [&](Window& window) { return RemoveTimer(window, id); });
}
