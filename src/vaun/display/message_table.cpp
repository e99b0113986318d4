#include "vaun/display/message_table.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "platform/message_queue.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/main_window.h"

namespace {

struct Entry {
  UINT message;
  WINMSGHANDLER handler;
};

// The entries have a lock of their own, held only for a look-up or a change. Under the dispatch
// lock, setting a handler would wait for a running one, which may be waiting for the setter.
std::mutex entries_mutex;
std::array<Entry, 128> entries;  // sorted by message
Entry* entries_end = entries.data();

Entry* PlaceOf(UINT message) {
  return std::ranges::lower_bound(entries.data(), entries_end, message, {}, &Entry::message);
}

CRITSECT* DispatchLock() {
  static CRITSECT* const lock = CRITSECT_create();
  return lock;
}

}  // namespace

WINMSGHANDLER WINMSG_gethandler(UINT message) {
  const std::scoped_lock lock(entries_mutex);
  const Entry* entry = PlaceOf(message);
  return entry != entries_end && entry->message == message ? entry->handler : nullptr;
}

bool WINMSG_sethandler(UINT message, WINMSGHANDLER handler) {
  const std::scoped_lock lock(entries_mutex);
  Entry* entry = PlaceOf(message);
  if (entry == entries_end || entry->message != message) {
    if (!handler || entries_end == entries.end()) return false;
    std::copy_backward(entry, entries_end, entries_end + 1);
    ++entries_end;
  }
  if (handler)
    *entry = {message, handler};
  else
    entries_end = std::copy(entry + 1, entries_end, entry);
  return true;
}

void WINMSG_lock() { CRITSECT_enter(DispatchLock()); }
void WINMSG_unlock() { CRITSECT_leave(DispatchLock()); }

bool WINMSG_post(UINT message, LPARAM lparam, WPARAM wparam, bool notify) {
  return (notify ? SendNotifyMessageA : PostMessageA)(GRAPH_gethwnd(), message, wparam, lparam);
}
