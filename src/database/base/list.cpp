#include "database/base/list.h"

namespace {

void LinkAfter(LIST4* list, LINK4* anchor, LINK4* item) {
  if (list->last) {
    *item = {anchor->next, anchor};
    anchor->next->prev = item;
    anchor->next = item;
  } else {
    *item = {item, item};
    list->last = item;
  }
  ++list->count;
}

}  // namespace

void l4addAfter(LIST4* list, void* anchor, void* item) {
  auto* link = static_cast<LINK4*>(item);
  LinkAfter(list, static_cast<LINK4*>(anchor), link);
  if (anchor == list->last) list->last = link;
}

void l4addBefore(LIST4* list, void* anchor, void* item) {
  LINK4* before = list->last ? static_cast<LINK4*>(anchor)->prev : nullptr;
  LinkAfter(list, before, static_cast<LINK4*>(item));
}

void l4remove(LIST4* list, void* item) {
  if (!item) return;
  auto* link = static_cast<LINK4*>(item);
  LINK4* before = link->prev == link ? nullptr : link->prev;
  if (list->selected == link) list->selected = before;
  if (list->last == link) list->last = before;
  link->prev->next = link->next;
  link->next->prev = link->prev;
  --list->count;
}

void* l4pop(LIST4* list) {
  LINK4* last = list->last;
  l4remove(list, last);
  return last;
}

void* l4prev(const LIST4* list, const void* item) {
  if (!item) return list->last;
  LINK4* before = static_cast<const LINK4*>(item)->prev;
  return before == list->last ? nullptr : before;
}

bool l4seek(const LIST4* list, const void* item) {
  for (const LINK4* link : Items4<LINK4>(*list)) {
    if (link == item) return true;
  }
  return false;
}
