// An intrusive circular list. Every item begins with a LINK4; the list owns none of them.
#pragma once

#include <cstdint>

struct LINK4 {
  LINK4* next;
  LINK4* prev;
};

// All zeros is the empty list.
struct LIST4 {
  LINK4* last;
  void* selected;  // a cursor for whoever wants one; removing its item moves it back by one
  uint16_t count;
};

// Into an empty list the anchor is not read. `l4addBefore` never changes which item is the last.
void l4addAfter(LIST4* list, void* anchor, void* item);
void l4addBefore(LIST4* list, void* anchor, void* item);
inline void l4add(LIST4* list, void* item) { l4addAfter(list, list->last, item); }

// A null item does nothing.
void l4remove(LIST4* list, void* item);
// Removes and answers the last item; null when there is none.
void* l4pop(LIST4* list);
bool l4seek(const LIST4* list, const void* item);

// Null stands before the first item and after the last one.
inline void* l4first(const LIST4* list) { return list->last ? list->last->next : nullptr; }
inline void* l4last(const LIST4* list) { return list->last; }
inline void* l4next(const LIST4* list, const void* item) {
  if (item == list->last) return nullptr;
  return item ? static_cast<const LINK4*>(item)->next : l4first(list);
}
void* l4prev(const LIST4* list, const void* item);

// `for (DATA4* table : Items4<DATA4>(env->tables))`. The body may remove the item that it is given.
template <typename Item>
class Items4 {
 public:
  explicit Items4(const LIST4& list) : list_(&list), following_(l4first(&list)) { ++*this; }

  Items4 begin() const { return *this; }
  decltype(nullptr) end() const { return nullptr; }
  bool operator!=(decltype(nullptr)) const { return current_ != nullptr; }
  Item* operator*() const { return static_cast<Item*>(current_); }
  void operator++() {
    current_ = following_;
    if (current_) following_ = l4next(list_, current_);
  }

 private:
  const LIST4* list_;
  void* current_ = nullptr;
  void* following_;
};
