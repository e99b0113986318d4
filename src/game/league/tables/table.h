// One league table: its file, indexes, order and cursor. Every wrapper is this, a definition and a
// few operations of its own. Results are the database's codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "game/league/column.h"

struct RELATE4;

namespace league {

constexpr int kKeep = -1;  // for any argument of a sort: as it is now
constexpr size_t kFilterSize = 256;

// Consecutive sort columns. A key names a statistic by its stem, and sorts by the bound level's.
struct SortKeys {
  int first_column;
  std::span<const char* const> expressions;
  bool by_level = false;
  const char* filter = nullptr;  // while the table has none of its own
};

// A sort column that builds nothing: it selects a tag of the first index, which no filter touches.
struct SortTag {
  int column = -1;
  const char* name = nullptr;
};

struct TableDefinition {
  TableSchema schema;
  int levels = 0;
  const char* index_file = nullptr;  // built from `tags` at every open
  std::span<const TAG4INFO> tags;
  const char* sort_file = nullptr;  // built at every sort
  bool sorts_by_tags = false;       // the tags' keys are also the first sort columns
  std::span<const SortKeys> sort_keys;
  SortTag sort_tag;
  bool sort_leaves_hidden_row = false;  // for the nearest one that the filter lets through
};

// Copy it before sorting for a purpose of your own, and hand it to SetOrder afterwards.
struct Order {
  int level = 0;
  int column = 0;
  int descending = 0;
  std::string filter;  // a dBase expression, or empty
};

class Table {
 public:
  DATA4* d4 = nullptr;  // null while closed

  // False if it was open already. A failure is fatal. The order is kept, but not built yet.
  bool Open(const TableDefinition& definition);
  void Close();
  // `d4`, or the fatal "Database Not Open!".
  DATA4* Handle() const;

  // ---- Order. A column that the table lacks, or a filter too long, is refused with an error code.

  const Order& order() const { return order_; }
  int SetOrder(Order order);
  int Sort(int level, int column, int descending);
  int Filter(std::string_view filter);
  void GetSort(int* level, int* column, int* descending) const;
  // For a table that opens unsorted: its column is -1 until the first sort.
  void ForgetOrder() { order_ = {.column = -1}; }
  // A level that the table lacks changes nothing.
  void BindLevel(int level);
  // For a table whose levels are languages: one that it lacks leaves those texts empty.
  void BindLanguage(int language) { order_.level = language; }
  void SelectTag(const char* name);

  // ---- Cursor. A search that fails leaves it where it was.

  int Count();  // the rows of the order
  int RecordCount() const;
  int GoTo(int position);
  int Position();
  // Back to a record number that was current, be it the end of the table.
  int Return(int32_t record);
  int Seek(const char* tag, int key);
  int Seek(const char* tag, const char* key);
  int SeekNext(const char* tag, int key);
  // Walks the order until a column has the value: 0 or kDbEof.
  int Find(const char* column, int value);

  // Calls visit() on every row of the order, and ends past the last.
  template <typename Visit>
  void ForEachRow(Visit visit) {
    for (int result = d4top(Handle()); result == 0; result = d4skip(d4, 1)) visit();
  }

  // ---- The current row. What is assigned reaches the file with the next move or flush.

  FIELD4* Field(const char* column) const { return d4field(Handle(), column); }
  // Of the bound level: "GAMES" may be SGAMES or PGAMES. Null for a stem that it lacks.
  FIELD4* StatField(std::string_view stem) const;
  int Int(const char* column) const { return f4int(Field(column)); }
  void SetInt(const char* column, int value) { f4assignInt(Field(column), value); }
  void SetFlag(const char* column, bool value) { f4assignChar(Field(column), value ? 'T' : 'F'); }
  void SetText(const char* column, const char* text) { f4assign(Field(column), text); }

  // Between the row and the table's own kind of record. Members without a column read as zero.
  template <typename Row>
  void ReadRow(Row* row) const {
    ReadBytes(row, sizeof *row);
  }
  void WriteRow(const void* row);
  void WriteStats(const void* row);  // only the columns of the bound level
  // The same for a record with a list of columns of its own.
  void ReadPart(std::span<const Column> columns, void* part) const;
  void WritePart(std::span<const Column> columns, const void* part);

  // One row, without moving; or several, each with its related rows and followed by a step.
  template <typename Row>
  void Read(Row* rows, int count, void (*read_record)(Row*)) {
    if (!Handle()) return;
    if (count <= 1) return read_record(rows);
    for (Row& row : std::span(rows, count)) {
      FollowRelations();
      read_record(&row);
      if (d4recNo(d4) >= 1) d4skip(d4, 1);
    }
  }

  // Appends a blank row that fill() has written to, and keeps the current one. Answers whether the
  // append could start.
  template <typename Fill>
  int Append(Fill fill) {
    const int32_t record = d4recNo(Handle());
    const int result = d4appendStart(d4);
    if (result == 0) {
      d4blank(d4);
      fill();
      d4append(d4);
    }
    Return(record);
    return result;
  }
  // Removes the current row, or all of them, for good. The table is then on no row.
  int DeleteRow();
  int Clear();

  // ---- Relations. They survive the closing and opening of the slave.

  // The slave's row is the one whose key in `tag` is the value of `expression` on this table.
  void Relate(Table& slave, const char* expression, const char* tag);
  // Moves the slave to its row, or to a blank one. It keeps its order.
  void Follow(Table& slave);
  void FollowRelations();

 private:
  struct Slave {
    Table* table;
    const char* expression;
    const char* tag;
    RELATE4* node;
  };

  bool IsBound(const Column& column) const;
  void ReadBytes(void* row, size_t size) const;
  std::string KeyAtBoundLevel(std::string_view expression) const;
  int BuildSortIndex(const TAG4INFO& key);
  int FinishSort(int32_t record);
  void FreeRelation();

  const TableDefinition* definition_ = nullptr;
  std::vector<FIELD4*> fields_;  // one for each column of the schema
  INDEX4* sort_index_ = nullptr;
  Order order_;
  RELATE4* relation_ = nullptr;
  std::vector<Slave> slaves_;
  Table* master_ = nullptr;
};

// Selects a tag for a while. Afterwards the earlier tag, if there was one, is selected again, and
// the earlier row is current.
class Excursion {
 public:
  // Null is record order.
  Excursion(Table& table, const char* tag);
  Excursion(const Excursion&) = delete;
  ~Excursion();

  // Stays on the row that a search found. Passes the search's result on.
  int StayIfFound(int result);

 private:
  Table& table_;
  TAG4* tag_;
  int32_t record_;
};

}  // namespace league
