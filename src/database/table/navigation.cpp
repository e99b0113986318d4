// Moving a handle, by record number or along its selected tag.
#include "database/base/scoped.h"
#include "database/index/index.h"
#include "database/table/internal.h"

namespace {

enum class End { kTop, kBottom };

int GoNowhere(DATA4* table) {
  table->bof = true;
  return d4goEof(table);
}

// Finishes a move that ran out at the first record.
int StopAtBof(DATA4* table, int result) {
  if (result != 0) return result;
  table->bof = true;
  return kDbBof;
}

// Takes the table to the record of the tag's cursor. An entry that names no record of the table
// means that the index disagrees with its table: that is the index file's fault, and no reason to
// leave the handle on no record, from which the next skip would fail for good.
int GoToCursor(DATA4* table, const TAG4FILE* tag) {
  const int32_t recNo = tfile4recNo(tag);
  if (recNo >= 1 && recNo <= table->dataFile->recordCount) return d4go(table, recNo);
  return error4reportText(table->env, kDbErrIndex, "corrupt index file", tag->indexFile->file.name);
}

int GoToEnd(DATA4* table, End end) {
  if (!table->selectedTag) {
    const int32_t count = table->dataFile->recordCount;
    if (count == 0) return GoNowhere(table);
    if (end == End::kBottom) return d4go(table, count);
    Override4 quiet(table->env->errOnGo, 0);
    return d4go(table, 1);
  }
  TAG4FILE* tag = table->selectedTag->tagFile;
  if (const int result = d4updateRecord(table)) return result;
  if (const int result = end == End::kTop ? tfile4top(tag) : tfile4bottom(tag)) return result;
  return tfile4eof(tag) ? GoNowhere(table) : GoToCursor(table, tag);
}

int SkipRecords(DATA4* table, int32_t count) {
  const int32_t total = table->dataFile->recordCount;
  const int64_t target = int64_t{table->recNo} + count;
  table->bof = false;
  if (total == 0) {
    const int result = GoNowhere(table);
    return result == kDbEof && count < 0 ? kDbBof : result;
  }
  if (target > total) return d4goEof(table);
  if (target >= 1) {
    Override4 inSequence(table->dataFile->accessHint, kDbInSequence);
    return d4go(table, static_cast<int32_t>(target));
  }
  const bool wasAtEof = table->eof;
  const int result = StopAtBof(table, d4go(table, 1));
  if (result == kDbBof) table->eof = wasAtEof;
  return result;
}

// Puts the tag's cursor where the record in the buffer is, or would be, and answers like
// `tfile4go`.
int FindRecordInTag(DATA4* table, TAG4FILE* tag) {
  const char* key;
  tfile4bind(tag, table);
  if (tfile4recordKey(tag, &key) < 0) return -1;
  return tfile4go(tag, key, table->recNo, false);
}

int SkipFromCursor(DATA4* table, TAG4FILE* tag, int32_t count) {
  const int32_t moved = count == 0 ? 0 : tfile4skip(tag, count);
  if (env4failed(table->env)) return table->env->errorCode;
  if (count > 0 && moved < count) return d4goEof(table);
  if (tfile4eof(tag)) return GoNowhere(table);
  const int result = GoToCursor(table, tag);
  return moved == count ? result : StopAtBof(table, result);
}

// From a record that the tag lacks, because of its filter or as a duplicate. The cursor is on the
// next *stored* entry: one step forward already in an ascending tag, one back in a descending tag.
int SkipFromGap(DATA4* table, TAG4FILE* tag, int32_t count) {
  const bool towardsCursor = (count > 0) != tag->descending;
  if (!towardsCursor) return SkipFromCursor(table, tag, count);
  if (!tfile4eof(tag)) return SkipFromCursor(table, tag, count > 0 ? count - 1 : count + 1);
  return count > 0 ? d4goEof(table) : StopAtBof(table, d4top(table));
}

int SkipInTag(DATA4* table, TAG4FILE* tag, int32_t count) {
  if (table->eof) {
    if (count >= 0) return d4goEof(table);
    const int result = d4bottom(table);
    if (result != 0) return result == kDbEof ? kDbBof : result;
    ++count;
  }
  table->bof = false;
  if (const int result = d4updateRecord(table)) return result;
  if (count == 0) return 0;
  if (tfile4recNo(tag) == table->recNo) return SkipFromCursor(table, tag, count);

  if (const int result = d4go(table, table->recNo)) return result;
  const int found = FindRecordInTag(table, tag);
  if (found < 0) return found;
  return found == 0 ? SkipFromCursor(table, tag, count) : SkipFromGap(table, tag, count);
}

}  // namespace

int d4go(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4go")) return kDbErrUnacknowledged;
  if (const int result = d4updateRecord(table)) return result;
  if (recNo > table->dataFile->recordCount) {
    d4leaveRecord(table);
    if (!table->env->errOnGo) return kDbNoEntry;
    return error4reportText(table->env, kDbErrRead, "d4go", table->alias);
  }
  if (const int result = d4readBuffer(table, recNo)) {
    d4leaveRecord(table);
    return result;
  }
  table->bof = false;
  table->eof = false;
  d4copyRecord(table, table->oldRecord, table->record);
  table->oldRecNo = recNo;
  return 0;
}

int d4goEof(DATA4* table) {
  if (!d4ready(table, "d4goEof")) return kDbErrUnacknowledged;
  if (const int result = d4updateRecord(table)) return result;
  d4leaveRecord(table);
  table->recNo = table->dataFile->recordCount + 1;
  table->eof = true;
  if (table->recNo == 1) table->bof = true;
  return kDbEof;
}

int d4goBof(DATA4* table) {
  if (!d4ready(table, "d4goBof")) return kDbErrUnacknowledged;
  const int result = d4top(table);
  return StopAtBof(table, result == kDbEof ? 0 : result);
}

int d4top(DATA4* table) { return d4ready(table, "d4top") ? GoToEnd(table, End::kTop) : -1; }

int d4bottom(DATA4* table) {
  return d4ready(table, "d4bottom") ? GoToEnd(table, End::kBottom) : kDbErrUnacknowledged;
}

int d4skip(DATA4* table, int32_t count) {
  if (!d4ready(table, "d4skip")) return table->env->errorCode;
  if (table->recNo < 1) {
    if (!table->env->errOnSkip) return kDbErrInfo;
    return error4report(table->env, kDbErrInfo, "skip must be made from valid record number");
  }
  const TAG4* tag = table->selectedTag;
  return tag ? SkipInTag(table, tag->tagFile, count) : SkipRecords(table, count);
}

int d4tagSync(DATA4* table, TAG4* tag) {
  if (!d4ready(table, "d4tagSync")) return kDbErrUnacknowledged;
  if (!tag) return 0;
  // Written first, because writing moves the cursors of the tags.
  if (const int result = d4updateRecord(table)) return result;
  if (table->eof) return d4goEof(table);
  TAG4FILE* tagFile = tag->tagFile;
  if (table->recNo >= 1 && tfile4recNo(tagFile) == table->recNo) return 0;

  const int found = FindRecordInTag(table, tagFile);
  if (found <= 0) return found;
  if (tfile4eof(tagFile)) return d4goEof(table);
  const int result = GoToCursor(table, tagFile);
  return result != 0 ? result : kDbAfter;
}

int d4bof(DATA4* table) { return d4ready(table, "d4bof") ? int{table->bof} : kDbErrUnacknowledged; }

int d4eof(DATA4* table) { return d4ready(table, "d4eof") ? int{table->eof} : kDbErrUnacknowledged; }

int32_t d4recNo(DATA4* table) {
  d4require(table, "d4recNo");
  return table->recNo;
}

// Nobody else can have the file open, so the count that was read on opening stays true.
int32_t dfile4recordTotal(DATA4FILE* dataFile) {
  if (!dataFile) return error4report(nullptr, kDbErrNull, "d4recCount");
  return env4failed(dataFile->env) ? kDbErrUnacknowledged : dataFile->recordCount;
}

int d4recCountLessEq(DATA4* table, int32_t count) {
  d4require(table, "d4recCountLessEq");
  const int32_t total = dfile4recordTotal(table->dataFile);
  return total < 0 ? total : count <= total;
}
