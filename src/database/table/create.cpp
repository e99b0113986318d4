// Creating a table: the file is written and closed, then opened like any other.
#include "database/base/path.h"
#include "database/base/scoped.h"
#include "database/base/utility.h"
#include "database/index/index.h"
#include "database/table/format.h"
#include "database/table/internal.h"

namespace {

bool IsFreeToCreate(ENV4* env, const char* path) {
  dfile4closeIdle(env);
  if (!env4dataFileFind(env, path)) return true;
  if (env->errOnCreate || env->createTemporary) {
    error4reportText(env, kDbErrCreate, "attempt to create file which is opened by another client",
                     path);
  } else {
    error4set(env, kDbNoCreate);
  }
  return false;
}

// The new table, open for writing and with its production index; on failure no file remains.
DATA4* Build(ENV4* env, char* path, const FIELD4INFO* fields, const TAG4INFO* tags) {
  Override4 writable(env->openReadOnly, 0);
  if (dfile4build(env, path, fields) != 0) return nullptr;
  DATA4* table = d4open(env, path);
  if (!table) {
    u4remove(path);
    return nullptr;
  }
  if (!tags || i4create(table, nullptr, tags)) return table;

  if (env->errorCode > 0 && env->errorCode != kDbNoCreate) error4set(env, kDbErrCreate);
  table->dataFile->file.removeOnClose = true;
  d4close(table);
  return nullptr;
}

// A file records only that a tag is unique, not what a duplicate gets.
void RestoreUniqueCodes(DATA4* table, const TAG4INFO* tags) {
  Override4 quiet(table->env->errOnTagName, 0);
  for (const TAG4INFO* row = tags; row->name; ++row) {
    if (TAG4* tag = d4tag(table, row->name)) {
      tag->unique = row->unique;
    } else {
      error4reportText(table->env, kDbErrName, "tag not found", row->name);
    }
  }
}

}  // namespace

DATA4* d4create(ENV4* env, const char* name, const FIELD4INFO* fields, const TAG4INFO* tags) {
  if (!env || !fields || (!name && !env->createTemporary))
    error4report(env, kDbErrNull, "d4create");
  if (env4failed(env)) return nullptr;
  char path[kDbPathSize] = "";
  if (name) {
    u4nameCurrent(path, sizeof path, name);
    u4nameExt(path, sizeof path, dbf::kExtension, false);
    if (!IsFreeToCreate(env, path)) return nullptr;
  }

  DATA4* table = Build(env, path, fields, tags);
  if (!table) return nullptr;
  if (env->createTemporary) {
    table->dataFile->file.removeOnClose = true;
    return table;
  }

  Override4 keep(env->removeOnClose, 0);
  Override4 withIndex(env->autoOpen, tags != nullptr);
  d4close(table);
  table = d4open(env, path);
  if (!table) {
    u4remove(path);
  } else if (tags) {
    RestoreUniqueCodes(table, tags);
  }
  return table;
}

DATA4* d4createTemp(ENV4* env, const FIELD4INFO* fields, const TAG4INFO* tags) {
  if (!env || !fields) error4report(env, kDbErrNull, "d4createTemp");
  Override4 temporary(env->createTemporary, 1);
  return d4create(env, nullptr, fields, tags);
}
