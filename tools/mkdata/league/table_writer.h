// Filling one of the league's tables, through the game's own database engine.
#pragma once

#include <span>
#include <string>

#include "database/database.h"
#include "game/league/column.h"
#include "mkdata/bytes.h"

struct DATA4;

namespace mkdata {

class TableWriter {
 public:
  explicit TableWriter(const league::TableSchema& schema);
  TableWriter(const TableWriter&) = delete;
  ~TableWriter();

  // Begins a record of zeros and blanks. A value that does not fit is blamed on `place`.
  TableWriter& Append(const std::string& place);
  // Sets the columns that the row carries at this stat level, or in this language.
  template <typename Record>
  TableWriter& Put(const Record& row, int level = 0) {
    return PutBytes(reinterpret_cast<const char*>(&row), level);
  }
  TableWriter& PutText(const std::string& column, const std::string& text);

  // The whole file.
  Bytes Finish();

 private:
  TableWriter& PutBytes(const char* row, int level);
  void Assign(int index, const std::string& text);
  void StoreRecord();

  league::TableSchema schema_;
  ENV4 env_;
  DATA4* table_ = nullptr;
  std::string file_;
  std::string place_;  // empty while no record is begun
};

}  // namespace mkdata
