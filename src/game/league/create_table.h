// Making an empty table from its schema. Needs only the database library.
#pragma once

#include <vector>

#include "database/database.h"
#include "game/league/column.h"

namespace league {

// Answers the open table, without an index, or null.
inline DATA4* CreateTable(ENV4* env, const char* path, const TableSchema& schema) {
  std::vector<FIELD4INFO> fields;
  for (const Column& column : schema.columns)
    fields.push_back({column.name, column.type, column.width, column.decimals, 0});
  fields.push_back({});
  return d4create(env, path, fields.data(), nullptr);
}

}  // namespace league
