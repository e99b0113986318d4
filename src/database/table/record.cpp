// The record buffers, and reading into them.
#include "database/base/scoped.h"
#include "database/table/format.h"
#include "database/table/internal.h"

namespace {

void SetDeletionMark(DATA4* table, char mark) {
  if (std::exchange(table->record[0], mark) != mark) table->recordChanged = true;
}

}  // namespace

int dfile4fetch(DATA4FILE* dataFile, int32_t recNo, char* record) {
  const unsigned length = dataFile->recordLength;
  const int64_t position = dfile4recordPosition(dataFile, recNo);
  if (recNo >= 1 && file4read(&dataFile->file, position, record, length) == length) return 0;

  ENV4* env = dataFile->env;
  std::memset(record, ' ', length);
  if (env4failed(env)) return env->errorCode;
  return env->errOnGo ? error4reportText(env, kDbErrRead, "d4read", dfile4path(dataFile))
                      : kDbNoEntry;
}

int d4readBuffer(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4read")) return kDbErrUnacknowledged;
  const int result = dfile4fetch(table->dataFile, recNo, table->record);
  table->recNo = result == 0 ? recNo : -1;
  return result;
}

int d4readOld(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4readOld")) return -1;
  if (recNo >= 1 && recNo == table->oldRecNo) return 0;
  Override4 quiet(table->env->errOnGo, 0);
  const int result = dfile4fetch(table->dataFile, recNo, table->oldRecord);
  if (result != 0) d4copyRecord(table, table->oldRecord, table->blankRecord);
  table->oldRecNo = result < 0 ? -1 : recNo;
  return result < 0 ? -1 : 0;
}

char* d4record(DATA4* table) {
  d4require(table, "d4record");
  return table->record;
}

char* d4oldRecord(DATA4* table) {
  d4require(table, "d4record");
  return table->oldRecord;
}

void d4blank(DATA4* table) {
  d4require(table, "d4blank");
  d4copyRecord(table, table->record, table->blankRecord);
  table->recordChanged = true;
}

void d4delete(DATA4* table) {
  d4require(table, "d4delete");
  SetDeletionMark(table, dbf::kDeleted);
}

void d4recall(DATA4* table) {
  d4require(table, "d4recall");
  SetDeletionMark(table, dbf::kInUse);
}

int d4deleted(DATA4* table) {
  d4require(table, "d4deleted");
  return table->record[0] != dbf::kInUse;
}

int d4changed(DATA4* table, int flag) {
  d4require(table, "d4changed");
  return flag < 0 ? table->recordChanged : std::exchange(table->recordChanged, flag > 0);
}
