// Walking through the composite records of a tree that satisfy its query.
#include "database/index/index.h"
#include "database/relate/relation_set.h"
#include "database/table/table.h"

namespace {

enum Direction { kBackward = -1, kForward = 1 };

int EndCode(Direction direction) { return direction == kForward ? kDbEof : kDbBof; }

// Moves the master table on to a candidate, if it is not on one, without reading those between.
int SkipNonCandidates(RELATESET4& set, Direction direction) {
  DATA4* table = set.top.data;
  query4checkBitmap(&set.query);
  int32_t steps = 0;
  if (set.order) {
    TAG4FILE* tag = set.order->tagFile;
    if (relate4bitmapHas(&set.top, table->recNo)) return 0;
    while (tfile4skip(tag, direction) == direction) {
      if (relate4bitmapHas(&set.top, tfile4recNo(tag))) return d4go(table, tfile4recNo(tag));
    }
    return direction == kForward ? d4goEof(table) : d4goBof(table);
  }
  while (!relate4bitmapHas(&set.top, table->recNo + steps)) steps += direction;
  return steps == 0 ? 0 : d4skip(table, steps);
}

// `moved` is what the move of the master table answered.
int ReadMasterRecord(RELATESET4& set, Direction direction, int moved) {
  set.top.scanning = nullptr;
  if (moved == 0) moved = SkipNonCandidates(set, direction);
  if (moved == 0) return relate4readBelow(set.top, direction);
  return moved == kDbEof ? EndCode(direction) : moved;
}

// `Enter` and `Step` move to a composite record without a look at the query.
int Enter(RELATESET4& set, Direction direction) {
  if (set.sorted.ready) return sorted4go(set, direction == kForward ? 1 : set.sorted.total);
  DATA4* table = set.top.data;
  d4tagSelect(table, set.order);
  return ReadMasterRecord(set, direction, direction == kForward ? d4top(table) : d4bottom(table));
}

int Step(RELATESET4& set, Direction direction) {
  if (set.sorted.ready) return sorted4go(set, set.sorted.current + direction);
  const int result = relate4stepBelow(set.top, direction);
  if (result != kDbEof) return result;
  d4tagSelect(set.top.data, set.order);
  return ReadMasterRecord(set, direction, d4skip(set.top.data, direction));
}

// Goes on from a move that answered `result` until a composite record is accepted.
int Settle(RELATESET4& set, Direction direction, int result) {
  for (;; result = Step(set, direction)) {
    if (result == kDbRelateRejected) continue;
    if (result != 0 || set.queryText.empty()) return result;
    const int verdict = query4test(&set.query);
    if (verdict != 0) return verdict == 1 ? 0 : verdict;
  }
}

// Like a table, a scan that runs past its start stays on the first record.
int StopAtStart(RELATESET4& set) {
  const int result = relate4rewind(set);
  if (result != 0 && result != kDbEof) return result;
  set.top.data->bof = true;
  return kDbBof;
}

int EndIfFailed(RELATESET4& set, int result) {
  if (result < 0 || result == kDbTerminate) relate4changed(&set.top);
  return result;
}

int Prepare(RELATESET4& set) {
  // Without its history, a sorted result can be read only once.
  if (set.sorted.ready && !set.backwards) sorted4free(set.sorted);
  set.order = d4tagSelected(set.top.data);
  const bool hasQuery = !set.queryText.empty();
  if (hasQuery && !set.prepared) {
    if (const int result = query4compile(&set.query, set.queryText.c_str())) return result;
  }
  if (hasQuery && (!set.prepared || query4isStale(&set.query))) {
    query4prepare(&set.query);
    query4order(&set.query);
  }
  set.prepared = true;
  return set.sortText.empty() || set.sorted.ready ? 0 : sorted4build(set);
}

int Start(RELATESET4& set, Direction direction) {
  int result = Prepare(set);
  if (result == 0) result = Settle(set, direction, Enter(set, direction));
  if (result != kDbBof) return EndIfFailed(set, result);
  set.sorted.eof = set.sorted.ready;
  return d4goEof(set.top.data);
}

}  // namespace

int relate4rewind(RELATESET4& set) { return Settle(set, kForward, Enter(set, kForward)); }

int relate4top(RELATE4* relate) {
  if (!relate4ready(relate, "relate4top")) return kDbErrUnacknowledged;
  return Start(*relate->set, kForward);
}

int relate4bottom(RELATE4* relate) {
  if (!relate4ready(relate, "relate4bottom")) return kDbErrUnacknowledged;
  relate4skipEnable(relate, true);
  return Start(*relate->set, kBackward);
}

int relate4skip(RELATE4* relate, int32_t count) {
  if (!relate4ready(relate, "relate4skip")) return kDbErrUnacknowledged;
  RELATESET4& set = *relate->set;
  if (!set.prepared) {
    return error4report(relate->env, kDbErrInfo, "relate4top() must be called first");
  }
  if (count < 0 && !set.backwards) {
    return error4report(relate->env, kDbErrInfo,
                        "backwards skip attempted without calling relate4skipEnable()");
  }
  const Direction direction = count < 0 ? kBackward : kForward;
  int result = 0;
  for (; count != 0 && result == 0; count -= direction) {
    result = Settle(set, direction, Step(set, direction));
  }
  return EndIfFailed(set, result == kDbBof ? StopAtStart(set) : result);
}

int relate4eof(RELATE4* relate) {
  if (!relate4ready(relate, "relate4eof")) return kDbErrUnacknowledged;
  const RELATESET4& set = *relate->set;
  if (!set.sorted.ready) return d4eof(set.top.data);
  return set.sorted.eof ? kDbEof : 0;
}

int relate4optimizeable(RELATE4* relate) {
  if (!relate4ready(relate, "relate4optimizeable")) return -1;
  RELATESET4& set = *relate->set;
  relate4changed(relate);
  if (set.queryText.empty()) return 0;
  if (query4compile(&set.query, set.queryText.c_str()) != 0) return -1;
  return query4hasRanges(&set.query);
}
