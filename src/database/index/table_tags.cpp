// Finding, walking and selecting the indexes and tags of a table.
#include <cstring>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/path.h"
#include "database/base/utility.h"
#include "database/index/index.h"
#include "database/table/table.h"

namespace {

bool Given(const void* argument, Location4 location) {
  if (!argument) error4report(nullptr, kDbErrNull, location);
  return argument != nullptr;
}

bool IsNamed(const TAG4FILE* tag, const char* name) {
  char wanted[kDbTagNameLength + 1];
  u4ncpy(wanted, name, sizeof wanted);
  c4upcase(wanted);
  return strcmp(tag->name, wanted) == 0;
}

decltype(nullptr) NoSuchTag(ENV4* env, const char* name, Location4 location) {
  if (env->errOnTagName) error4reportText(env, kDbErrTagName, location, name);
  return nullptr;
}

// One step, by `l4next` or `l4prev`, through the tags of a list of owners.
template <typename Owner, typename Tag>
Tag* Step(const LIST4* owners, Owner* owner, Tag* tag, void* (*step)(const LIST4*, const void*)) {
  if (!owner) owner = static_cast<Owner*>(step(owners, nullptr));
  for (; owner; owner = static_cast<Owner*>(step(owners, owner)), tag = nullptr) {
    if (void* found = step(&owner->tags, tag)) return static_cast<Tag*>(found);
  }
  return nullptr;
}

// `wanted` has an extension; an index may have been opened without one.
bool HasName(const INDEX4& index, std::string_view wanted, std::string_view extension) {
  const std::string_view name = index.name;
  if (name == wanted) return true;
  const size_t dot = wanted.rfind('.');
  if (wanted.substr(dot + 1) != extension) return false;
  return name.starts_with(wanted.substr(0, dot)) && (name.size() == dot || name[dot] == '.');
}

}  // namespace

INDEX4* d4index(DATA4* table, const char* name) {
  if (!Given(table, "d4index")) return nullptr;
  const char* extension = env4indexSuffix(table->env);
  char wanted[kDbPathSize];
  u4ncpy(wanted, name && *name ? name : table->alias, kDbIndexNameSize);
  u4nameExt(wanted, sizeof wanted, extension, false);
  for (INDEX4* index : Items4<INDEX4>(table->indexes)) {
    if (HasName(*index, wanted, extension)) return index;
  }
  return nullptr;
}

int d4freeBlocks(DATA4* table) {
  if (!table) return error4report(nullptr, kDbErrNull, "d4freeBlocks");
  int result = 0;
  for (TAG4* tag = d4tagNext(table, nullptr); tag; tag = d4tagNext(table, tag)) {
    if (tfile4freeNodes(tag->tagFile) < 0) result = -1;
  }
  return result;
}

TAG4* i4tag(INDEX4* index, const char* name) {
  if (!Given(index, "i4tag") || !Given(name, "i4tag")) return nullptr;
  for (TAG4* tag : Items4<TAG4>(index->tags)) {
    if (IsNamed(tag->tagFile, name)) return tag;
  }
  return NoSuchTag(index->env, name, "i4tag");
}

TAG4* d4tag(DATA4* table, const char* name) {
  if (!Given(table, "d4tag") || !Given(name, "d4tag")) return nullptr;
  TAG4* tag = d4tagNext(table, nullptr);
  while (tag && !IsNamed(tag->tagFile, name)) tag = d4tagNext(table, tag);
  return tag ? tag : NoSuchTag(table->env, name, "d4tag");
}

TAG4* d4tagNext(DATA4* table, TAG4* tag) {
  if (!Given(table, "d4tagNext")) return nullptr;
  return Step(&table->indexes, tag ? tag->index : nullptr, tag, l4next);
}

TAG4* d4tagPrev(DATA4* table, TAG4* tag) {
  if (!Given(table, "d4tagPrev")) return nullptr;
  return Step(&table->indexes, tag ? tag->index : nullptr, tag, l4prev);
}

void d4tagSelect(DATA4* table, TAG4* tag) {
  if (Given(table, "d4tagSelect")) table->selectedTag = tag;
}

TAG4* d4tagSelected(DATA4* table) {
  return Given(table, "d4tagSelected") ? table->selectedTag : nullptr;
}

TAG4* d4tagDefault(DATA4* table) {
  if (!Given(table, "d4tagDefault")) return nullptr;
  return table->selectedTag ? table->selectedTag : d4tagNext(table, nullptr);
}

int d4numTags(DATA4* table) {
  int count = 0;
  for (const INDEX4FILE* indexFile : Items4<INDEX4FILE>(table->dataFile->indexFiles)) {
    count += indexFile->tags.count;
  }
  return count;
}

TAG4FILE* dfile4tag(DATA4FILE* dataFile, const char* name) {
  TAG4FILE* tag = dfile4tagNext(dataFile, nullptr);
  while (tag && !IsNamed(tag, name)) tag = dfile4tagNext(dataFile, tag);
  return tag ? tag : NoSuchTag(dataFile->env, name, "dfile4...()");
}

TAG4FILE* dfile4tagNext(DATA4FILE* dataFile, TAG4FILE* tag) {
  return Step(&dataFile->indexFiles, tag ? tag->indexFile : nullptr, tag, l4next);
}

void dfile4tagSelect(DATA4FILE* dataFile, TAG4FILE* tag) {
  dataFile->indexFiles.selected = tag ? tag->indexFile : nullptr;
  if (tag) tag->indexFile->tags.selected = tag;
}

TAG4FILE* dfile4tagSelected(DATA4FILE* dataFile) {
  const auto* indexFile = static_cast<const INDEX4FILE*>(dataFile->indexFiles.selected);
  return indexFile ? static_cast<TAG4FILE*>(indexFile->tags.selected) : nullptr;
}

TAG4FILE* dfile4tagDefault(DATA4FILE* dataFile) {
  TAG4FILE* selected = dfile4tagSelected(dataFile);
  return selected ? selected : dfile4tagNext(dataFile, nullptr);
}
