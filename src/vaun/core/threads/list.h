// A singly linked list of the caller's own records, with a recursive lock that every call takes.
// The first member of a node is a pointer, the link; a node is in one list at a time.
#pragma once

#include <cstdint>

struct CRITSECT;

using ListKeyFunction = uint32_t (*)(void* node, void* user_data);
using ListFunction = int (*)(void* node, void* argument);
using ListCompare = int (*)(void* node, void* other);

constexpr uint32_t kListChanged = 1;
constexpr uint32_t kListOwnsLock = 2;

struct LIST {
  int count;
  uint32_t flags;
  void* head;
  void* tail;
  ListKeyFunction key;  // without one, a node's key is its address
  void* user_data;
  CRITSECT* lock;
};

void LIST_init(LIST* list, ListKeyFunction key, void* user_data);
void LIST_initshared(LIST* list, ListKeyFunction key, void* user_data, const LIST* lock_owner);
void LIST_destroy(LIST* list);  // leaves the nodes alone

// Make several calls one.
void LIST_lock(LIST* list);
void LIST_unlock(LIST* list);

int LIST_count(const LIST* list);

// A null node is ignored. Among equal keys, the newest comes first.
void LIST_pushfront(LIST* list, void* node);
void LIST_pushback(LIST* list, void* node);
void LIST_insertsorted(LIST* list, void* node);

// Whether the node was in the list.
bool LIST_remove(LIST* list, void* node);

// These return a node, or null when there is no such node. A null predicate matches the head.
void* LIST_popfront(LIST* list);
void* LIST_popback(LIST* list);
void* LIST_find(LIST* list, ListFunction predicate, void* argument);
void* LIST_findremove(LIST* list, ListFunction predicate, void* argument);
void* LIST_nth(LIST* list, int n);
void* LIST_removenth(LIST* list, int n);
void* LIST_removeafter(LIST* list, void* node, int n);
void* LIST_skip(void* node, int n);  // takes no lock

// These take the list as sorted. The last two give -1 for no node.
void* LIST_findkey(LIST* list, uintptr_t key);
void* LIST_removekey(LIST* list, uintptr_t key);
intptr_t LIST_headkey(LIST* list);
int LIST_indexof(LIST* list, void* node);

// Calls `function` for each node, without the lock, until it returns 0 or the list changes. Returns
// -1 if neither happened, else the number of calls made.
int LIST_foreach(LIST* list, ListFunction function, void* argument);
int LIST_foreachlocked(LIST* list, ListFunction function, void* argument);

// Ascending and stable.
void LIST_sort(LIST* list, ListCompare compare);
