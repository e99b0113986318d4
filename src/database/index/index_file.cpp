// Creating, opening and closing index files.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/memory.h"
#include "database/base/path.h"
#include "database/base/scoped.h"
#include "database/base/utility.h"
#include "database/expr/expression.h"
#include "database/index/tag_header.h"
#include "database/table/table.h"

using namespace cdx;

namespace {

constexpr uint8_t kTagOptions = kDbTagCompact | kDbTagCompound;
constexpr unsigned kChangingHeaderBytes = offsetof(TagHeader, unused);

struct FullName {
  FullName(DATA4* table, const char* fileName) {
    u4nameCurrent(text, sizeof text, fileName ? fileName : table->dataFile->file.name);
    u4nameExt(text, sizeof text, env4indexSuffix(table->env), fileName == nullptr);
  }

  char text[kDbPathSize];
};

template <typename Record>
Record* NewRecord(ENV4* env, MEM4** pool, int start, int expand, Location4 location) {
  void* unit = mem4allocLazy(env, pool, start, sizeof(Record), expand, 0);
  if (!unit) error4report(env, kDbErrMemory, location);
  return static_cast<Record*>(unit);
}

INDEX4FILE* FindOpenFile(const DATA4FILE* dataFile, const char* fullName) {
  for (INDEX4FILE* indexFile : Items4<INDEX4FILE>(dataFile->indexFiles)) {
    if (strcmp(indexFile->file.name, fullName) == 0) return indexFile;
  }
  return nullptr;
}

bool Uses(const DATA4* table, const INDEX4FILE* indexFile) {
  for (const INDEX4* index : Items4<INDEX4>(table->indexes)) {
    if (index->indexFile == indexFile) return true;
  }
  return false;
}

// The record of a file that is yet to be opened or created, with a blank directory.
INDEX4FILE* NewIndexFile(DATA4* table, const char* fullName, Location4 location) {
  ENV4* env = table->env;
  auto* indexFile = NewRecord<INDEX4FILE>(env, &env->indexFilePool, env->poolStartIndexFile,
                                          env->poolExpandIndexFile, location);
  indexFile->env = env;
  indexFile->dataFile = table->dataFile;
  indexFile->blockPool =
      mem4createDefault(env, env->poolStartBlock, sizeof(BLOCK4), env->poolExpandBlock, true);
  if (!indexFile->blockPool) error4report(env, kDbErrMemory, location);
  char baseName[kDbPathSize];
  u4namePiece(baseName, sizeof baseName, fullName, false, false);
  indexFile->directory = NewTagFile(*indexFile, baseName);
  l4add(&table->dataFile->indexFiles, indexFile);
  return indexFile;
}

int CloseFile(INDEX4FILE* indexFile) {
  ENV4* env = indexFile->env;
  const bool isKept = file4isValid(&indexFile->file) && !indexFile->file.removeOnClose;
  const int updated = isKept ? index4update(indexFile) : 0;
  const ErrorAside4 aside(env);
  for (TAG4FILE* tag : Items4<TAG4FILE>(indexFile->tags)) {
    l4remove(&indexFile->tags, tag);
    if (tag != indexFile->directory) FreeTagFile(tag);
  }
  FreeTagFile(indexFile->directory);
  mem4dropUse(indexFile->blockPool);
  l4remove(&indexFile->dataFile->indexFiles, indexFile);
  const int closed = file4close(&indexFile->file);
  mem4freeDefault(env->indexFilePool, indexFile);
  return updated != 0 ? updated : closed;
}

INDEX4* NewHandle(DATA4* table, INDEX4FILE* indexFile, const char* fileName, Location4 location) {
  ENV4* env = table->env;
  auto* index =
      NewRecord<INDEX4>(env, &env->indexPool, env->poolStartIndex, env->poolExpandIndex, location);
  index->data = table;
  index->env = env;
  index->indexFile = indexFile;
  u4ncpy(index->name, fileName ? fileName : table->alias, sizeof index->name);
  c4upcase(index->name);
  l4add(&table->indexes, index);
  ++indexFile->userCount;
  return index;
}

void AddTagHandle(INDEX4* index, TAG4FILE* tagFile, int unique, Location4 location) {
  ENV4* env = index->env;
  auto* tag = NewRecord<TAG4>(env, &env->tagPool, env->poolStartTag, env->poolExpandTag, location);
  tag->index = index;
  tag->tagFile = tagFile;
  tag->unique = unique;
  l4add(&index->tags, tag);
}

// Leaves the shared expressions bound to a table that stays.
void BindToRemainingUser(INDEX4FILE* indexFile) {
  for (DATA4* table : Items4<DATA4>(indexFile->env->tables)) {
    if (!Uses(table, indexFile)) continue;
    for (TAG4FILE* tag : Items4<TAG4FILE>(indexFile->tags)) tfile4bind(tag, table);
  }
}

int DropHandle(INDEX4* index) {
  ENV4* env = index->env;
  DATA4* table = index->data;
  INDEX4FILE* indexFile = index->indexFile;
  const ErrorAside4 aside(env);
  for (TAG4* tag : Items4<TAG4>(index->tags)) {
    if (table->selectedTag == tag) table->selectedTag = nullptr;
    l4remove(&index->tags, tag);
    mem4freeDefault(env->tagPool, tag);
  }
  l4remove(&table->indexes, index);
  mem4freeDefault(env->indexPool, index);
  if (--indexFile->userCount == 0) return CloseFile(indexFile);
  BindToRemainingUser(indexFile);
  return 0;
}

// ---- Creating.

int RefuseRow(const TAG4FILE& tag, Location4 why, const char* text = nullptr) {
  return error4reportText(EnvOf(tag), kDbErrTagInfo, why, tag.name, text);
}

EXPR4* CompileRowText(TAG4FILE& tag, const char* text, DATA4* table) {
  if (strlen(text) > kMaxExpressionLength) {
    RefuseRow(tag, "expression/filter source length > max allowable chars for index", text);
    return nullptr;
  }
  EXPR4* expr = expr4parse(table, text, &tag);
  if (!expr && !env4failed(table->env)) error4set(table->env, kDbErrMemory);
  return expr;
}

int DefineTag(TAG4FILE& tag, const TAG4INFO& row, DATA4* table) {
  if (int result = tfile4setCollation(&tag, table->env->collation)) return result;
  if (int result = tfile4setCodePage(&tag, table->codePageMark)) return result;
  if (row.unique != 0 && !UniqueOption(row.unique))
    return RefuseRow(tag, "invalid unique flag data");
  if (row.descending != 0 && row.descending != kDbDescending) {
    return RefuseRow(tag, "invalid descending flag data (should be 0 or r4descending)");
  }
  if (!row.expression) return RefuseRow(tag, "tag expression is missing");
  tag.options = kTagOptions | UniqueOption(row.unique);
  tag.descending = row.descending != 0;

  tag.expr = CompileRowText(tag, row.expression, table);
  if (!tag.expr) return -1;
  if (row.filter && *row.filter) {
    tag.options |= kDbTagFiltered;
    tag.filter = CompileRowText(tag, row.filter, table);
    if (!tag.filter) return -1;
    if (tag.filter->type != kDbLogical) return RefuseRow(tag, "non-logical filter type invalid");
  }
  tag.keyLength = ChooseKeyForm(tag);
  if (tag.keyLength < 1) return RefuseRow(tag, "invalid expression length");
  if (tag.keyLength > kDbMaxKeyLength) {
    return RefuseRow(tag, "expression key is larger than maximum I4MAX_KEY_SIZE characters");
  }
  return 0;
}

int FillNewFile(INDEX4* index, const TAG4INFO* rows) {
  INDEX4FILE& indexFile = *index->indexFile;
  indexFile.directory->keyLength = kDbTagNameLength;
  indexFile.directory->options = kTagOptions | kDbTagDirectory;
  indexFile.directory->pad = ' ';
  for (const TAG4INFO* row = rows; row->name; ++row) {
    TAG4FILE* tag = NewTagFile(indexFile, row->name);
    l4add(&indexFile.tags, tag);
    if (int result = DefineTag(*tag, *row, index->data)) return result;
    AddTagHandle(index, tag, row->unique, "i4create");
  }
  return i4reindex(index);
}

int MarkProductionIndex(DATA4FILE* dataFile) {
  const uint8_t flags = dataFile->tableFlags | kDbHasProductionIndex;
  const int result = file4write(&dataFile->file, kDbTableFlagsPosition, &flags, sizeof flags);
  if (result == 0) dataFile->tableFlags = flags;
  return result;
}

// ---- Opening.

int ReadTags(INDEX4FILE& indexFile, DATA4* table) {
  const int64_t length = file4len(&indexFile.file);
  if (length < 0) return -1;
  indexFile.endOfFile = std::min<int64_t>(length, INT32_MAX) / kNodeSize * kNodeSize;

  TAG4FILE* directory = indexFile.directory;
  const int result = ReadTag(*directory, 0, table);
  indexFile.writtenVersion = directory->version;
  if (result < 0) return result;
  if (directory->options < kDbTagCompound) {
    l4add(&indexFile.tags, directory);
    return 0;
  }

  if (tfile4top(directory) < 0) return -1;
  for (bool more = !tfile4empty(directory); more; more = tfile4skip(directory, 1) == 1) {
    if (indexFile.tags.count == UINT16_MAX) return ReportCorrupt(*directory, "too many tags");
    char name[kDbTagNameLength + 1] = {};
    memcpy(name, tfile4key(directory), kDbTagNameLength);
    TAG4FILE* tag = NewTagFile(indexFile, name);
    l4add(&indexFile.tags, tag);
    if (ReadTag(*tag, tfile4recNo(directory), table) < 0) return -1;
  }
  return env4failed(indexFile.env) ? -1 : 0;
}

int OfferToCache(INDEX4FILE* indexFile) {
  return file4optimize(&indexFile->file, indexFile->env->optimizeDefault, kDbCacheIndex, 0,
                       indexFile);
}

INDEX4FILE* OpenFile(DATA4* table, const char* fullName) {
  if (INDEX4FILE* shared = FindOpenFile(table->dataFile, fullName)) {
    if (!Uses(table, shared)) return shared;
    error4reportText(table->env, kDbErrInstance, "index4open", fullName);
    return nullptr;
  }
  INDEX4FILE* indexFile = NewIndexFile(table, fullName, "index4open");
  if (file4open(&indexFile->file, table->env, fullName, true) == 0 &&
      ReadTags(*indexFile, table) == 0 && OfferToCache(indexFile) == 0) {
    return indexFile;
  }
  CloseFile(indexFile);
  return nullptr;
}

int DefaultUnique(const TAG4FILE& tag) {
  const int setting = EnvOf(tag)->errDefaultUnique;
  if (tag.options & kDbTagCandidate)
    return setting == kDbErrUnique ? kDbErrCandidate : kDbCandidate;
  return tag.options & kDbTagUnique ? setting : 0;
}

std::string_view WithoutExtension(std::string_view name) { return name.substr(0, name.rfind('.')); }

}  // namespace

INDEX4* i4create(DATA4* table, const char* fileName, const TAG4INFO* tags) {
  if (!table || !tags) {
    error4report(table ? table->env : nullptr, kDbErrNull, "i4create");
    return nullptr;
  }
  ENV4* env = table->env;
  if (env4failed(env)) return nullptr;
  const FullName fullName(table, fileName);
  if (FindOpenFile(table->dataFile, fullName.text)) {
    error4reportText(env, kDbErrName, "index file already open", fullName.text);
    return nullptr;
  }
  error4set(env, 0);

  // A changed record must reach the other tags before there is one that cannot take it yet.
  int result = d4updateRecord(table);
  if (result == 0) {
    INDEX4FILE* indexFile = NewIndexFile(table, fullName.text, "i4create");
    INDEX4* index = NewHandle(table, indexFile, fileName, "i4create");
    result = file4create(&indexFile->file, env, fullName.text, true);
    if (result == 0) result = FillNewFile(index, tags);
    if (result == 0 && !fileName) result = MarkProductionIndex(table->dataFile);
    if (result == 0) result = OfferToCache(indexFile);
    if (result == 0) return index;
    indexFile->file.removeOnClose = true;
    DropHandle(index);
  }
  if (!env4failed(env)) error4set(env, result);
  return nullptr;
}

INDEX4* i4open(DATA4* table, const char* fileName) {
  if (!table) error4report(nullptr, kDbErrNull, "i4open");
  if (!table || env4failed(table->env)) return nullptr;
  INDEX4FILE* indexFile = OpenFile(table, FullName(table, fileName).text);
  if (!indexFile) return nullptr;

  INDEX4* index = NewHandle(table, indexFile, fileName, "i4open");
  const TAG4FILE* badlyFiltered = nullptr;
  for (TAG4FILE* tag : Items4<TAG4FILE>(indexFile->tags)) {
    AddTagHandle(index, tag, DefaultUnique(*tag), "i4open");
    if (tag->filter && tag->filter->type != kDbLogical) badlyFiltered = tag;
  }
  // The index opens all the same.
  if (badlyFiltered && !indexFile->file.readOnly) {
    ReportCorrupt(*badlyFiltered, "non-logical filter type invalid");
  }
  return index;
}

int i4close(INDEX4* index) {
  if (!index) return error4report(nullptr, kDbErrNull, "i4close");
  if (!index->env) return error4report(nullptr, kDbErrParameter, "i4close");
  if (index4isProduction(index->indexFile)) {
    return error4report(
        index->env, kDbErrClose,
        "Cannot close a production index file using i4close(), must close via d4close()");
  }
  return i4closeLow(index);
}

int i4closeLow(INDEX4* index) {
  const ErrorAside4 aside(index->env);
  const int written = d4updateRecord(index->data);
  const int closed = DropHandle(index);
  return written != 0 ? written : closed;
}

const char* i4fileName(INDEX4* index) {
  if (index) return index->indexFile->file.name;
  error4report(nullptr, kDbErrNull, "i4fileName");
  return nullptr;
}

int i4versionCheck(INDEX4*) { return 0; }

bool index4isProduction(const INDEX4FILE* indexFile) {
  const DATA4FILE* dataFile = indexFile->dataFile;
  const std::string_view name = indexFile->file.name;
  return (dataFile->tableFlags & kDbHasProductionIndex) &&
         name.substr(name.rfind('.') + 1) == env4indexSuffix(indexFile->env) &&
         WithoutExtension(name) == WithoutExtension(dataFile->file.name);
}

int index4update(INDEX4FILE* indexFile) {
  if (env4failed(indexFile->env)) return kDbErrUnacknowledged;
  const TAG4FILE& directory = *indexFile->directory;
  if (directory.version != indexFile->writtenVersion) {
    const TagHeader header = HeaderOf(directory);
    if (int result = file4write(&indexFile->file, 0, &header, kChangingHeaderBytes)) return result;
    indexFile->writtenVersion = directory.version;
  }
  for (TAG4FILE* tag : Items4<TAG4FILE>(indexFile->tags)) {
    if (int result = tfile4update(tag)) return result;
  }
  return 0;
}

int index4flush(INDEX4FILE* indexFile) {
  const int result = index4update(indexFile);
  return result != 0 ? result : file4flush(&indexFile->file);
}
