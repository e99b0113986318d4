// A scan in the order of a sort expression: one pass puts the composite records through the sort.
#include <algorithm>
#include <memory>

#include "database/expr/expression.h"
#include "database/relate/relation_set.h"
#include "database/table/table.h"

namespace {

unsigned EntrySize(const SORTED4& sorted) { return sorted.entry.size() * sizeof(int32_t); }

void NoteRecords(RELATESET4& set) {
  set.sorted.entry.clear();
  relate4forEach(set.top, [&](const RELATE4& node) {
    set.sorted.entry.push_back(node.data->eof ? 0 : std::max(node.data->recNo, 0));
  });
}

int GoToRecords(RELATESET4& set) {
  const int32_t* recNo = set.sorted.entry.data();
  int result = 0;
  relate4forEach(set.top, [&](RELATE4& node) {
    if (result == 0) result = *recNo == 0 ? d4goEof(node.data) : d4go(node.data, *recNo);
    if (result == kDbEof) result = 0;
    node.lookedUp = true;
    ++recNo;
  });
  return result;
}

// Entries are numbered as they come, so those with equal keys keep the order of the plain scan.
int FillSort(RELATESET4& set, EXPR4* sortExpr) {
  SORTED4& sorted = set.sorted;
  int result = relate4rewind(set);
  if (result != 0) return result;
  NoteRecords(set);
  result =
      sort4initFree(&sorted.sort, set.top.env, expr4keyLen(sortExpr), EntrySize(sorted), &set.top);
  while (result == 0) {
    const char* key;
    NoteRecords(set);
    result = expr4key(sortExpr, &key);
    if (result >= 0) result = sort4put(&sorted.sort, ++sorted.total, key, sorted.entry.data());
    if (result == 0) result = relate4skip(&set.top, 1);
  }
  return result == kDbEof ? sort4getInitFree(&sorted.sort, &set.top) : result;
}

int64_t HistoryPosition(const SORTED4& sorted, int32_t number) {
  return int64_t{number - 1} * EntrySize(sorted);
}

int TakeFromSort(SORTED4& sorted) {
  int32_t sequence;
  void* key;
  void* entry;
  if (const int result = sort4get(&sorted.sort, &sequence, &key, &entry)) return result;
  std::copy_n(static_cast<const char*>(entry), EntrySize(sorted),
              reinterpret_cast<char*>(sorted.entry.data()));
  if (++sorted.taken == sorted.total) sort4free(&sorted.sort);
  if (!file4isValid(&sorted.history)) return 0;
  return file4write(&sorted.history, HistoryPosition(sorted, sorted.taken), sorted.entry.data(),
                    EntrySize(sorted));
}

int ReadEntry(SORTED4& sorted, int32_t number) {
  if (number <= sorted.taken) {
    if (!file4isValid(&sorted.history)) return -1;
    return file4readAll(&sorted.history, HistoryPosition(sorted, number), sorted.entry.data(),
                        EntrySize(sorted));
  }
  int result = 0;
  while (result == 0 && sorted.taken < number) result = TakeFromSort(sorted);
  return result;
}

}  // namespace

int sorted4build(RELATESET4& set) {
  ENV4* env = set.top.env;
  const std::unique_ptr<EXPR4, decltype(&expr4free)> sortExpr(
      relate4compile(&set.top, set.sortText.c_str()), expr4free);
  if (!sortExpr) return kDbErrRelate;
  const bool cacheRan = env->cache.bufferCount > 0;
  int result = FillSort(set, sortExpr.get());
  if (cacheRan) env4optRestart(env);  // the sort may have taken its memory
  if (result == 0 && set.backwards) {
    result = file4tempLow(&set.sorted.history, env, true, true, nullptr);
  }
  set.sorted.ready = result == 0;
  if (result != 0) sorted4free(set.sorted);
  return result;
}

int sorted4go(RELATESET4& set, int32_t number) {
  SORTED4& sorted = set.sorted;
  sorted.current = std::clamp(number, 0, sorted.total + 1);
  sorted.eof = number > sorted.total;
  if (number < 1) return kDbBof;
  if (sorted.eof) return kDbEof;
  const int result = ReadEntry(sorted, number);
  return result != 0 ? result : GoToRecords(set);
}

void sorted4free(SORTED4& sorted) {
  sort4free(&sorted.sort);
  file4close(&sorted.history);
  sorted = {};
}
