// Keeping every tag of a table in step with a record that is written.
#include "database/base/scoped.h"
#include "database/index/index.h"
#include "database/table/internal.h"

namespace {

// A record's key in a tag; empty when the tag's filter keeps the record out, or on failure.
class Entry {
 public:
  // A null record has no entry.
  Entry(DATA4* table, TAG4FILE* tag, char* record) {
    if (!record) return;
    Override4 evaluated(table->record, record);
    tfile4bind(tag, table);
    const int admitted = tfile4admits(tag);
    const char* key = nullptr;
    length_ = admitted > 0 ? tfile4recordKey(tag, &key) : admitted;
    if (length_ > kDbMaxKeyLength) length_ = -1;
    if (exists()) std::memcpy(key_, key, length_);
  }

  bool failed() const { return length_ < 0; }
  bool exists() const { return length_ > 0; }
  const char* key() const { return key_; }
  bool operator==(const Entry& other) const {
    return length_ == other.length_ && std::memcmp(key_, other.key_, length_) == 0;
  }

 private:
  int length_ = 0;
  char key_[kDbMaxKeyLength];
};

template <typename Visit>
void ForEachTag(DATA4* table, Visit visit) {
  for (INDEX4* index : Items4<INDEX4>(table->indexes)) {
    for (TAG4* tag : Items4<TAG4>(index->tags)) visit(tag);
  }
}

// 0, kDbUnique or an error. The tag's marks tell what was done.
int MoveEntry(DATA4* table, TAG4* tag, int32_t recNo, char* from, char* to) {
  const Entry before(table, tag->tagFile, from);
  const Entry after(table, tag->tagFile, to);
  if (before.failed() || after.failed()) return -1;
  if (before == after) return 0;

  if (before.exists()) {
    const int result = t4remove(tag->tagFile, before.key(), recNo);
    if (result < 0) return result;
    tag->removed = result == 0;
  }
  if (!after.exists()) return 0;
  const int result = t4add(tag->tagFile, after.key(), recNo, t4unique(tag));
  tag->added = result == 0;
  return result == kDbUniqueContinue ? 0 : result;
}

// Stops at the first tag that fails.
int MoveEntries(DATA4* table, int32_t recNo, char* from, char* to) {
  Override4 numberForExpressions(table->recNo, recNo);
  int result = 0;
  ForEachTag(table, [&](TAG4* tag) {
    tag->removed = false;
    tag->added = false;
    if (result == 0) result = MoveEntry(table, tag, recNo, from, to);
  });
  return result;
}

int MoveEntriesOrNone(DATA4* table, int32_t recNo, char* from) {
  const int result = MoveEntries(table, recNo, from, table->record);
  if (result != 0) d4rollBackKeys(table, recNo);
  return result;
}

// Another handle may have written the record since this one read it.
bool ReadStoredRecord(DATA4* table, int32_t recNo) {
  table->oldRecNo = -1;
  const bool read = d4readOld(table, recNo) == 0;
  table->oldRecNo = -1;
  return read;
}

}  // namespace

int d4appendKeys(DATA4* table, int32_t recNo) { return MoveEntriesOrNone(table, recNo, nullptr); }

void d4rollBackKeys(DATA4* table, int32_t recNo) {
  const ErrorAside4 failure(table->env);
  Override4 oneReportIsEnough(table->env->errSilent, 1);
  Override4 numberForExpressions(table->recNo, recNo);
  ForEachTag(table, [&](TAG4* tag) {
    TAG4FILE* tagFile = tag->tagFile;
    const Entry added(table, tagFile, std::exchange(tag->added, false) ? table->record : nullptr);
    if (added.exists()) t4remove(tagFile, added.key(), recNo);
    const Entry removed(table, tagFile,
                        std::exchange(tag->removed, false) ? table->oldRecord : nullptr);
    if (removed.exists()) t4add(tagFile, removed.key(), recNo, 0);
  });
}

int d4writeKeys(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4writeKeys")) return kDbErrUnacknowledged;
  if (recNo < 1) return error4report(table->env, kDbErrParameter, "d4writeKeys");
  table->bof = false;
  table->eof = false;
  if (!l4first(&table->indexes)) return 0;
  if (!ReadStoredRecord(table, recNo)) return -1;
  const int result = MoveEntriesOrNone(table, recNo, table->oldRecord);
  return result < 0 && result != kDbErrUnique ? -1 : result;
}

int d4unwriteKeys(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4unwriteKeys")) return kDbErrUnacknowledged;
  if (recNo < 1) return error4report(table->env, kDbErrParameter, "d4unwriteKeys");
  if (!ReadStoredRecord(table, recNo)) return -1;
  return MoveEntries(table, recNo, table->record, table->oldRecord) == 0 ? 0 : -1;
}
