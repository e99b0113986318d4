#include "vaun/core/threads/list.h"

#include <cstring>

#include "vaun/core/threads/critsect.h"

namespace {

// The link is copied as bytes, since each caller declares it as a pointer to its own type.
void* NextOf(const void* node) {
  void* next;
  std::memcpy(&next, node, sizeof next);
  return next;
}

void SetNext(void* node, void* next) { std::memcpy(node, &next, sizeof next); }

uintptr_t KeyOf(const LIST& list, void* node) {
  return list.key ? list.key(node, list.user_data) : reinterpret_cast<uintptr_t>(node);
}

// A place in a list. `node` is null at the end, `previous` at the head.
struct Place {
  void* previous = nullptr;
  void* node = nullptr;
  int index = 0;
};

// The first place that `matches`, or the end.
template <typename Predicate>
Place Seek(const LIST& list, Predicate matches) {
  Place place{.node = list.head};
  while (place.node && !matches(place)) place = {place.node, NextOf(place.node), place.index + 1};
  return place;
}

Place SeekNode(const LIST& list, const void* node) {
  return Seek(list, [&](const Place& place) { return place.node == node; });
}

Place SeekIndex(const LIST& list, int index) {
  return Seek(list, [&](const Place& place) { return place.index == index; });
}

Place SeekMatch(const LIST& list, ListFunction predicate, void* argument) {
  return Seek(list,
              [&](const Place& place) { return !predicate || predicate(place.node, argument); });
}

Place SeekNotBelow(const LIST& list, uintptr_t key) {
  return Seek(list, [&](const Place& place) { return KeyOf(list, place.node) >= key; });
}

Place SeekKey(const LIST& list, uintptr_t key) {
  const Place place = SeekNotBelow(list, key);
  return place.node && KeyOf(list, place.node) == key ? place : Place{};
}

// Makes `node` the successor of `previous`, or the head.
void LinkTo(LIST& list, void* previous, void* node) {
  if (previous) {
    SetNext(previous, node);
  } else {
    list.head = node;
  }
  list.flags |= kListChanged;
}

void InsertAfter(LIST& list, void* previous, void* node) {
  if (!node) return;
  SetNext(node, previous ? NextOf(previous) : list.head);
  LinkTo(list, previous, node);
  if (list.tail == previous) list.tail = node;
  ++list.count;
}

void* Unlink(LIST& list, const Place& place) {
  if (!place.node) return nullptr;
  LinkTo(list, place.previous, NextOf(place.node));
  if (list.tail == place.node) list.tail = place.previous;
  SetNext(place.node, nullptr);
  --list.count;
  return place.node;
}

void* Pop(LIST* list, bool from_back) {
  ScopedLock lock(list->lock);
  list->flags |= kListChanged;  // even when it is empty
  return Unlink(*list, SeekIndex(*list, from_back ? list->count - 1 : 0));
}

}  // namespace

void LIST_init(LIST* list, ListKeyFunction key, void* user_data) {
  *list = {.flags = kListOwnsLock, .key = key, .user_data = user_data, .lock = CRITSECT_create()};
}

void LIST_initshared(LIST* list, ListKeyFunction key, void* user_data, const LIST* lock_owner) {
  *list = {.key = key, .user_data = user_data, .lock = lock_owner->lock};
}

void LIST_destroy(LIST* list) {
  if (list->flags & kListOwnsLock) CRITSECT_destroy(list->lock);
  list->lock = nullptr;
}

void LIST_lock(LIST* list) { CRITSECT_enter(list->lock); }
void LIST_unlock(LIST* list) { CRITSECT_leave(list->lock); }

int LIST_count(const LIST* list) {
  ScopedLock lock(list->lock);
  return list->count;
}

void LIST_pushfront(LIST* list, void* node) {
  ScopedLock lock(list->lock);
  InsertAfter(*list, nullptr, node);
}

void LIST_pushback(LIST* list, void* node) {
  ScopedLock lock(list->lock);
  InsertAfter(*list, list->tail, node);
}

void LIST_insertsorted(LIST* list, void* node) {
  ScopedLock lock(list->lock);
  if (node) InsertAfter(*list, SeekNotBelow(*list, KeyOf(*list, node)).previous, node);
}

bool LIST_remove(LIST* list, void* node) {
  ScopedLock lock(list->lock);
  return Unlink(*list, SeekNode(*list, node));
}

void* LIST_popfront(LIST* list) { return Pop(list, false); }
void* LIST_popback(LIST* list) { return Pop(list, true); }

void* LIST_find(LIST* list, ListFunction predicate, void* argument) {
  ScopedLock lock(list->lock);
  return SeekMatch(*list, predicate, argument).node;
}

void* LIST_findremove(LIST* list, ListFunction predicate, void* argument) {
  ScopedLock lock(list->lock);
  return Unlink(*list, SeekMatch(*list, predicate, argument));
}

void* LIST_nth(LIST* list, int n) {
  ScopedLock lock(list->lock);
  return SeekIndex(*list, n).node;
}

void* LIST_removenth(LIST* list, int n) {
  ScopedLock lock(list->lock);
  return Unlink(*list, SeekIndex(*list, n));
}

void* LIST_removeafter(LIST* list, void* node, int n) {
  ScopedLock lock(list->lock);
  return Unlink(*list, SeekNode(*list, LIST_skip(node, n)));
}

void* LIST_skip(void* node, int n) {
  for (; node && n > 0; --n) node = NextOf(node);
  return node;
}

void* LIST_findkey(LIST* list, uintptr_t key) {
  ScopedLock lock(list->lock);
  return SeekKey(*list, key).node;
}

void* LIST_removekey(LIST* list, uintptr_t key) {
  ScopedLock lock(list->lock);
  return Unlink(*list, SeekKey(*list, key));
}

intptr_t LIST_headkey(LIST* list) {
  ScopedLock lock(list->lock);
  return list->head ? KeyOf(*list, list->head) : -1;
}

int LIST_indexof(LIST* list, void* node) {
  if (!node) return -1;
  ScopedLock lock(list->lock);
  const uintptr_t key = KeyOf(*list, node);
  const Place found = Seek(*list, [&](const Place& place) {
    return place.node == node || KeyOf(*list, place.node) > key;
  });
  return found.node == node ? found.index : -1;
}

// Links are followed under the lock and only while nothing has changed, so `function` may free the
// node that it has removed.
int LIST_foreach(LIST* list, ListFunction function, void* argument) {
  ScopedLock lock(list->lock);
  const uint32_t changed_before = list->flags & kListChanged;
  list->flags &= ~kListChanged;

  int calls = 0;
  for (void* node = list->head; node; node = NextOf(node)) {
    LIST_unlock(list);
    const bool go_on = function(node, argument);
    LIST_lock(list);
    ++calls;
    if (!go_on) list->flags |= kListChanged;
    if (list->flags & kListChanged) return calls;
  }
  list->flags |= changed_before;
  return -1;
}

int LIST_foreachlocked(LIST* list, ListFunction function, void* argument) {
  ScopedLock lock(list->lock);
  return LIST_foreach(list, function, argument);
}

void LIST_sort(LIST* list, ListCompare compare) {
  ScopedLock lock(list->lock);
  for (int unsorted = list->count; unsorted > 0; --unsorted) {
    Place least{.node = list->head};
    Seek(*list, [&](const Place& place) {
      if (place.index > 0 && compare(place.node, least.node) < 0) least = place;
      return place.index == unsorted - 1;
    });
    void* node = Unlink(*list, least);
    InsertAfter(*list, list->tail, node);
  }
}
