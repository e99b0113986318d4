// Appending, writing back and flushing. Keys go first, so that a refused one stores nothing.
#include <algorithm>

#include "database/base/scoped.h"
#include "database/index/index.h"
#include "database/table/format.h"
#include "database/table/internal.h"

namespace {

// A full disk may have taken part of a record, and a stray part could pass for corruption.
void CutFailedAppend(DATA4FILE* dataFile, int64_t position, unsigned endLength) {
  const ErrorAside4 failure(dataFile->env);
  Override4 oneReportIsEnough(dataFile->env->errSilent, 1);
  file4lenSet(&dataFile->file, position);
  file4write(&dataFile->file, position, &dbf::kFileEnd, endLength);
}

// The end mark goes out in the same write, from the buffer's terminator.
int AppendData(DATA4* table, int32_t recNo) {
  DATA4FILE* dataFile = table->dataFile;
  const int64_t position = dfile4recordPosition(dataFile, recNo);
  const unsigned endLength = dataFile->version == kDbVersionExtended ? 0 : 1;
  Override4 endMark(table->record[dataFile->recordLength], dbf::kFileEnd);
  const int result =
      file4write(&dataFile->file, position, table->record, dataFile->recordLength + endLength);
  if (result != 0) {
    CutFailedAppend(dataFile, position, endLength);
    return result;
  }
  dataFile->recordCount = recNo;
  dfile4markChanged(dataFile);
  return 0;
}

int AppendRecord(DATA4* table) {
  const int32_t recNo = table->dataFile->recordCount + 1;
  if (const int result = d4appendKeys(table, recNo)) return result;
  const int result = AppendData(table, recNo);
  if (result != 0) d4rollBackKeys(table, recNo);
  return result;
}

int ReplaceRecord(DATA4* table, int32_t recNo) {
  if (const int result = d4writeKeys(table, recNo)) return result;
  const int result = d4writeData(table, recNo);
  if (result != 0) d4rollBackKeys(table, recNo);
  return result;
}

int ForEachIndexFile(DATA4* table, int (*operation)(INDEX4FILE*)) {
  for (INDEX4FILE* indexFile : Items4<INDEX4FILE>(table->dataFile->indexFiles)) {
    if (const int result = operation(indexFile)) return result;
  }
  return 0;
}

}  // namespace

int d4appendStart(DATA4* table, int) {
  if (!d4ready(table, "d4appendStart")) return kDbErrUnacknowledged;
  if (const int result = d4updateRecord(table)) return result;
  table->recNo = 0;
  return 0;
}

int d4append(DATA4* table) {
  if (!d4ready(table, "d4append")) return kDbErrUnacknowledged;
  table->bof = false;
  table->eof = false;
  table->recordChanged = false;
  table->oldRecNo = -1;
  const int result = table->readOnly ? d4refuseReadOnly(table) : AppendRecord(table);
  table->recNo = result == 0 ? table->dataFile->recordCount : 0;
  return result;
}

int d4appendBlank(DATA4* table) {
  d4require(table, "d4appendBlank");
  if (const int result = d4appendStart(table)) return result;
  d4blank(table);
  return d4append(table);
}

int d4write(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4write")) return kDbErrUnacknowledged;
  if (recNo == 0 || recNo < -1) return error4report(table->env, kDbErrParameter, "d4write");
  if (table->readOnly) return d4refuseReadOnly(table);
  if (recNo == -1) recNo = table->recNo;

  // At bof the handle still stands on a real record, so only eof is refused.
  const int32_t count = table->dataFile->recordCount;
  if (table->eof || recNo < 1 || recNo - 1 > count) {
    return error4reportText(table->env, kDbErrWrite,
                            "attempt to d4write record to a non-existant record", table->alias);
  }
  if (recNo <= count) return ReplaceRecord(table, recNo);
  const int result = AppendRecord(table);
  if (result == 0) table->recordChanged = false;
  return result;
}

int d4writeData(DATA4* table, int32_t recNo) {
  if (!d4ready(table, "d4writeData")) return kDbErrUnacknowledged;
  if (recNo < 1) return error4report(table->env, kDbErrParameter, "d4writeData");
  DATA4FILE* dataFile = table->dataFile;
  table->oldRecNo = -1;
  const int result = file4write(&dataFile->file, dfile4recordPosition(dataFile, recNo),
                                table->record, dataFile->recordLength);
  if (result != 0) return result;
  dfile4markChanged(dataFile);
  table->recordChanged = false;
  return 0;
}

int dfile4headerWrite(DATA4FILE* dataFile) {
  dbf::Header header = {.version = dataFile->version,
                        .recordCount = dataFile->recordCount,
                        .headerLength = dataFile->headerLength};
  std::ranges::copy(dataFile->date, header.date);
  const int result = file4write(&dataFile->file, 0, &header, offsetof(dbf::Header, recordLength));
  if (result == 0) dataFile->headerChanged = false;
  return result;
}

int d4updateRecord(DATA4* table, int) {
  if (!d4ready(table, "d4updateRecord")) return kDbErrUnacknowledged;
  if (table->recNo < 1 || table->eof) table->recordChanged = false;
  return table->recordChanged ? d4write(table, table->recNo) : 0;
}

int d4update(DATA4* table) {
  if (!d4ready(table, "d4update")) return -1;
  if (const int result = d4updateRecord(table)) return result;
  if (table->dataFile->headerChanged) {
    if (const int result = dfile4headerWrite(table->dataFile)) return result;
  }
  return ForEachIndexFile(table, index4update);
}

int d4flushData(DATA4* table) {
  if (!d4ready(table, "d4flushData")) return kDbErrUnacknowledged;
  if (const int result = d4update(table)) return result;
  return file4flush(&table->dataFile->file);
}

int d4flush(DATA4* table) {
  d4require(table, "d4flush");
  if (const int result = d4flushData(table)) return result;
  return ForEachIndexFile(table, index4flush);
}

int env4flush(ENV4* env) {
  if (!env) return error4report(nullptr, kDbErrNull, "env4flush");
  int lastFailure = 0;
  for (DATA4* table : Items4<DATA4>(env->tables)) {
    if (const int result = d4flush(table)) lastFailure = result;
  }
  return lastFailure;
}
