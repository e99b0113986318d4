// Finding the slave records of a master record, and stepping through them where there are several.
#include <algorithm>
#include <cstring>

#include "database/base/convert.h"
#include "database/base/scoped.h"
#include "database/expr/expression.h"
#include "database/index/index.h"
#include "database/relate/relation_set.h"
#include "database/table/table.h"

namespace {

void ForgetLookups(RELATE4& relate) {
  relate4forEach(relate, [](RELATE4& node) { node.lookedUp = false; });
}

int GoToEnd(RELATE4& relate) {
  const int result = d4goEof(relate.data);
  return result == kDbEof ? 0 : result;
}

int GoToMatch(RELATE4& relate, int32_t recNo, int direction) {
  if (direction != 0 && !relate4bitmapHas(&relate, recNo)) return kDbRelateRejected;
  const int result = d4go(relate.data, recNo);
  relate.matched = result == 0;
  return result;
}

int ApplyErrorAction(RELATE4& relate) {
  switch (relate.errorAction) {
    case kDbRelateBlank: return GoToEnd(relate);
    case kDbRelateSkip: return kDbRelateRejected;
    case kDbRelateStop:
      if (!relate.env->errOnRelate) return kDbTerminate;
      return error4reportText(relate.env, kDbErrNoSlave, "relate4lookup", relate.data->alias);
    default: return error4report(relate.env, kDbErrInfo, "RELATE4->errorAction is invalid");
  }
}

int LookUpByNumber(RELATE4& relate, int direction) {
  const int32_t recNo = c4truncate(expr4double(relate.masterExpr));
  const Override4 quiet(relate.env->errOnGo, 0);
  const int result = GoToMatch(relate, recNo, direction);
  if (result != kDbNoEntry) return result;
  return relate.type == kDbRelateApproximate ? GoToEnd(relate) : ApplyErrorAction(relate);
}

bool CursorHasKey(RELATE4& relate) {
  TAG4FILE* tag = relate.tag->tagFile;
  const char* key = tfile4key(tag);
  return key && tfile4compare(tag, key, relate.key, relate.keyLength) == 0;
}

void SkipToLastMatch(RELATE4& relate) {
  TAG4FILE* tag = relate.tag->tagFile;
  while (tfile4skip(tag, 1) == 1) {
    if (CursorHasKey(relate)) continue;
    tfile4skip(tag, -1);
    break;
  }
}

// In a scan, a blank record counts as a candidate only if the entry where the seek stopped is one.
int MissKey(RELATE4& relate, int direction) {
  const int32_t nearest = tfile4recNo(relate.tag->tagFile);
  const int result = ApplyErrorAction(relate);
  if (result != 0 || direction == 0 || !relate.candidates.bits) return result;
  return nearest > 0 && relate4bitmapHas(&relate, nearest) ? 0 : kDbRelateRejected;
}

int LookUpByKey(RELATE4& relate, int direction) {
  TAG4FILE* tag = relate.tag->tagFile;
  // Written first, because writing moves the cursor and makes keys of its own.
  if (const int result = d4updateRecord(relate.data)) return result;
  const char* key;
  const int length = expr4key(relate.masterExpr, &key);
  if (length < 0) return length;
  relate.keyLength = std::min<int>({length, relate.matchLength, tag->keyLength});
  std::memcpy(relate.key, key, relate.keyLength);

  const int found = tfile4seek(tag, relate.key, relate.keyLength);
  if (found < 0) return found;
  if (found != 0 && relate.type != kDbRelateApproximate) return MissKey(relate, direction);
  if (tfile4eof(tag)) return GoToEnd(relate);
  if (direction < 0 && relate.type == kDbRelateScan) SkipToLastMatch(relate);
  return GoToMatch(relate, tfile4recNo(tag), direction);
}

// ---- Several matches. The scan nodes below a node, down to and with the first on each branch,
// take turns: while one walks its matches, the others stand outside their records.

bool TakesTurns(const RELATE4& relate) { return relate.type == kDbRelateScan && relate.matched; }

void CollectTurns(RELATE4& relate, std::vector<RELATE4*>& turns) {
  for (RELATE4* slave : Items4<RELATE4>(relate.slaves)) {
    if (TakesTurns(*slave)) turns.push_back(slave);
    if (slave->type != kDbRelateScan) CollectTurns(*slave, turns);
  }
}

std::vector<RELATE4*> TurnsBelow(RELATE4& relate, int direction) {
  std::vector<RELATE4*> turns;
  CollectTurns(relate, turns);
  if (direction < 0) std::ranges::reverse(turns);
  return turns;
}

// Blanks a node and all below it: before their first record for side -1, at their end for 1.
int StandAside(RELATE4& relate, int side) {
  int result = 0;
  relate4forEach(relate, [&](RELATE4& node) {
    node.lookedUp = true;
    if (result == 0) result = GoToEnd(node);
    if (result != 0 || side > 0) return;
    node.data->recNo = -1;
    node.data->eof = false;
    node.data->bof = true;
  });
  return result;
}

// All but what lies below a scan node with matches, which waits for that node's turn.
int LookUpSlaves(RELATE4& relate, int direction) {
  for (RELATE4* slave : Items4<RELATE4>(relate.slaves)) {
    int result = relate4lookup(slave, direction);
    if (result == 0 && !TakesTurns(*slave)) {
      result = LookUpSlaves(*slave, slave->type == kDbRelateScan ? 0 : direction);
    }
    if (result != 0) return result;
  }
  return 0;
}

// kDbEof when there is no further match in that direction.
int GoToNextMatch(RELATE4& relate, int direction) {
  DATA4* table = relate.data;
  if (table->recNo < 1 || table->eof) return kDbEof;
  d4tagSelect(table, relate.tag);
  do {
    const int result = d4skip(table, direction);
    if (result != 0) return result == kDbBof ? kDbEof : result;
    if (relate.tag && !CursorHasKey(relate)) return kDbEof;
  } while (!relate4bitmapHas(&relate, table->recNo));
  return 0;
}

int PassTurnOn(RELATE4& relate, int direction) {
  const std::vector<RELATE4*> turns = TurnsBelow(relate, direction);
  const auto finished = std::ranges::find(turns, relate.scanning);
  if (const int result = StandAside(*std::exchange(relate.scanning, nullptr), direction)) {
    return result;
  }
  if (turns.end() - finished <= 1) return kDbEof;
  relate.scanning = finished[1];
  const int result = relate4lookup(relate.scanning, direction);
  return result != 0 ? result : relate4readBelow(*relate.scanning, direction);
}

// For the two calls that end a scan: there is no other master record to go on with.
int Finish(RELATE4* relate, int result, int rejectionError, Location4 caller) {
  relate4changed(relate);
  if (result != kDbRelateRejected) return result;
  if (!relate->env->errOnRelate) return kDbTerminate;
  return error4reportText(relate->env, rejectionError, caller, relate->data->alias);
}

}  // namespace

int relate4readBelow(RELATE4& relate, int direction) {
  ForgetLookups(relate);
  relate.lookedUp = true;
  relate.scanning = nullptr;
  if (const int result = LookUpSlaves(relate, direction)) return result;

  for (RELATE4* node : TurnsBelow(relate, direction)) {
    if (!relate.scanning) {
      relate.scanning = node;
    } else if (const int result = StandAside(*node, direction < 0 ? 1 : -1)) {
      return result;
    }
  }
  return relate.scanning ? relate4readBelow(*relate.scanning, direction) : 0;
}

int relate4stepBelow(RELATE4& relate, int direction) {
  if (!relate.scanning) return kDbEof;
  int result = relate4stepBelow(*relate.scanning, direction);
  if (result != kDbEof) return result;
  result = GoToNextMatch(*relate.scanning, direction);
  if (result == 0) return relate4readBelow(*relate.scanning, direction);
  return result == kDbEof ? PassTurnOn(relate, direction) : result;
}

int relate4lookup(RELATE4* relate, int direction) {
  if (!relate4ready(relate, "relate4lookup")) return kDbErrUnacknowledged;
  relate->lookedUp = true;
  if (!relate->master) return 0;
  relate->matched = false;
  relate->scanning = nullptr;
  d4tagSelect(relate->data, relate->tag);
  return relate->tag ? LookUpByKey(*relate, direction) : LookUpByNumber(*relate, direction);
}

int relate4readUp(RELATE4* relate) {
  if (!relate4ready(relate, "relate4lookup")) return kDbErrUnacknowledged;
  if (relate->lookedUp) return 0;
  const int result = relate->master ? relate4readUp(relate->master) : 0;
  return result != 0 ? result : relate4lookup(relate, 1);
}

int relate4doOne(RELATE4* slave) {
  if (!relate4ready(slave, "relate4doOne")) return kDbErrUnacknowledged;
  if (!slave->master) return relate4refuseTop(slave);
  ForgetLookups(*slave);
  const int result = relate4lookup(slave, 0);
  slave->lookedUp = slave->master->lookedUp;
  return Finish(slave, result, kDbErrInfo, "relate4doOne");
}

int relate4do(RELATE4* relate) {
  if (!relate4ready(relate, "relate4do")) return kDbErrUnacknowledged;
  int result = relate4lookup(relate, 0);
  if (result == 0) result = relate4readBelow(*relate, 0);
  return Finish(relate, result, kDbErrNoSlave, "relate4do");
}
