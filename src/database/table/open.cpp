// Opening and closing handles, and the data files that they share.
#include <algorithm>

#include "database/base/convert.h"
#include "database/base/memory.h"
#include "database/base/path.h"
#include "database/base/scoped.h"
#include "database/base/utility.h"
#include "database/index/index.h"
#include "database/table/field.h"
#include "database/table/format.h"
#include "database/table/internal.h"

namespace {

// Closing goes on whatever fails: each step starts without an error, and the first one is kept.
class FirstError {
 public:
  explicit FirstError(ENV4* env) : env_(env) {}

  void Note(int result) {
    const int stored = error4set(env_, 0);
    if (code_ == 0) code_ = stored < 0 ? stored : result;
  }

  int Restore() {
    if (code_ < 0) error4set(env_, code_);
    return code_;
  }

 private:
  ENV4* env_;
  int code_ = 0;
};

int CloseDataFile(DATA4FILE* dataFile) {
  ENV4* env = dataFile->env;
  FILE4* file = &dataFile->file;
  FirstError error(env);
  if (env->removeOnClose == 1) file->removeOnClose = true;
  if (dataFile->modified && !file->readOnly && !file->removeOnClose) {
    u4dateBytes(dataFile->date);
    error.Note(dfile4headerWrite(dataFile));
  }
  error.Note(file4close(file));
  u4freeDefault(dataFile->descriptors);
  l4remove(&env->dataFiles, dataFile);
  mem4freeDefault(env->dataFilePool, dataFile);
  return error.Restore();
}

DATA4FILE* OpenDataFile(ENV4* env, const char* path) {
  auto* dataFile =
      static_cast<DATA4FILE*>(mem4allocLazy(env, &env->dataFilePool, env->poolStartDataFile,
                                            sizeof(DATA4FILE), env->poolExpandDataFile, 0));
  if (!dataFile) error4report(env, kDbErrMemory, "d4open");
  dataFile->env = env;
  dataFile->userCount = 1;
  l4add(&env->dataFiles, dataFile);
  if (file4open(&dataFile->file, env, path, true) == 0 && dfile4readHeader(dataFile) == 0) {
    file4optimize(&dataFile->file, env->optimizeDefault, kDbCacheData, dataFile->recordLength,
                  dataFile);
    return dataFile;
  }
  ErrorAside4 failure(env);
  Override4 keepRefusedFile(env->removeOnClose, 0);
  CloseDataFile(dataFile);
  return nullptr;
}

DATA4FILE* dfile4load(ENV4* env, const char* name) {
  char path[kDbPathSize];
  u4nameCurrent(path, sizeof path, name);
  u4nameExt(path, sizeof path, dbf::kExtension, false);
  DATA4FILE* dataFile = env4dataFileFind(env, path);
  if (!dataFile) return OpenDataFile(env, path);
  if (dataFile->userCount != 0 && env->duplicateOpenCheck != 0) {
    error4reportText(env, kDbErrInstance, "d4open", path);
    return nullptr;
  }
  ++dataFile->userCount;
  return dataFile;
}

void MakeFieldsAndBuffers(DATA4* table) {
  const DATA4FILE* dataFile = table->dataFile;
  const size_t bufferSize = dataFile->recordLength + 1;
  table->fields = static_cast<FIELD4*>(
      u4allocErDefault(table->env, dataFile->fieldCount * sizeof(FIELD4) + 3 * bufferSize));
  table->record = reinterpret_cast<char*>(table->fields + dataFile->fieldCount);
  table->oldRecord = table->record + bufferSize;
  table->blankRecord = table->oldRecord + bufferSize;
  d4describeFields(table);

  table->record[0] = dbf::kInUse;
  for (int i = 0; i < dataFile->fieldCount; ++i) f4blank(&table->fields[i]);
  d4copyRecord(table, table->blankRecord, table->record);
  d4copyRecord(table, table->oldRecord, table->record);
  d4leaveRecord(table);
  table->oldRecNo = -1;
}

bool d4openFinish(DATA4* table) {
  ENV4* env = table->env;
  const DATA4FILE* dataFile = table->dataFile;
  u4namePiece(table->alias, sizeof table->alias, dfile4path(dataFile), false, false);
  table->codePageMark = dataFile->codePageMark;
  table->readOnly = dataFile->file.readOnly || env->openReadOnly;
  MakeFieldsAndBuffers(table);
  if (env->autoOpen && (dataFile->tableFlags & kDbHasProductionIndex) && !i4open(table, nullptr)) {
    return false;
  }
  table->tableId = ++env->tableCounter;
  return true;
}

bool OpenSameIndex(DATA4* second, INDEX4* index) {
  INDEX4* copy = i4open(second, i4fileName(index));
  if (!copy) return false;
  std::ranges::copy(index->name, copy->name);
  TAG4* twin = nullptr;
  for (const TAG4* tag : Items4<TAG4>(index->tags)) {
    twin = static_cast<TAG4*>(l4next(&copy->tags, twin));
    if (!twin || twin->tagFile != tag->tagFile) error4report(second->env, kDbErrInfo, "d4open");
    twin->unique = tag->unique;
  }
  return true;
}

}  // namespace

DATA4* d4open(ENV4* env, const char* name) {
  if (!env || !name) error4report(env, kDbErrNull, "d4open");
  if (env4failed(env)) return nullptr;
  DATA4FILE* dataFile = dfile4load(env, name);
  if (!dataFile) return nullptr;

  auto* table = static_cast<DATA4*>(mem4allocLazy(env, &env->dataPool, env->poolStartData,
                                                  sizeof(DATA4), env->poolExpandData, 0));
  if (!table) error4report(env, kDbErrMemory, "d4open");
  table->env = env;
  table->dataFile = dataFile;
  l4add(&env->tables, table);
  if (d4openFinish(table)) return table;
  d4close(table);
  return nullptr;
}

DATA4* d4openSecond(DATA4* table) {
  d4require(table, "d4open");
  Override4 share(table->env->duplicateOpenCheck, 0);
  Override4 sameIndexesOnly(table->env->autoOpen, 0);
  DATA4* second = d4open(table->env, d4fileName(table));
  if (!second) return nullptr;
  for (INDEX4* index : Items4<INDEX4>(table->indexes)) {
    if (OpenSameIndex(second, index)) continue;
    d4close(second);
    return nullptr;
  }
  return second;
}

int d4close(DATA4* table) {
  d4require(table, "d4close");
  ENV4* env = table->env;
  const ErrorAside4 pending(env);
  FirstError error(env);

  // A record that was refused gets no second try, here or when its indexes close.
  if (pending.code() != kDbErrUnique) error.Note(d4updateRecord(table));
  table->recordChanged = false;
  error.Note(d4update(table));
  for (INDEX4* index : Items4<INDEX4>(table->indexes)) error.Note(i4closeLow(index));
  if (--table->dataFile->userCount == 0) error.Note(CloseDataFile(table->dataFile));

  u4freeDefault(table->fields);
  l4remove(&env->tables, table);
  table->dataFile = nullptr;
  mem4freeDefault(env->dataPool, table);
  return pending.code() < 0 ? pending.code() : error.Restore();
}

void dfile4closeIdle(ENV4* env) {
  const ErrorAside4 pending(env);
  for (DATA4FILE* dataFile : Items4<DATA4FILE>(env->dataFiles)) {
    if (dataFile->userCount <= 0) CloseDataFile(dataFile);
  }
}

const char* d4alias(DATA4* table) {
  d4require(table, "d4alias");
  return table->alias;
}

void d4aliasSet(DATA4* table, const char* alias) {
  if (!table || !alias) error4report(nullptr, kDbErrNull, "d4aliasSet");
  u4ncpy(table->alias, alias, sizeof table->alias);
  c4upcase(table->alias);
}

const char* d4fileName(DATA4* table) {
  d4require(table, "d4fileName");
  return dfile4path(table->dataFile);
}

const char* dfile4path(const DATA4FILE* dataFile) {
  if (!dataFile) error4report(nullptr, kDbErrNull, "dfile4...()");
  return dataFile->file.name;
}

int d4numFields(DATA4* table) {
  d4require(table, "d4numFields");
  const int count = table->dataFile->fieldCount;
  return table->fields[count - 1].type == dbf::kNullFlagsType ? count - 1 : count;
}

int d4recWidth(DATA4* table) {
  d4require(table, "d4recWidth");
  return table->dataFile->recordLength;
}

int d4verify(DATA4* table) {
  d4require(table, "d4verify");
  if (table->link.next && table->link.prev && table->dataFile) return 0;
  return error4report(nullptr, kDbErrStructure, "d4verify");
}
