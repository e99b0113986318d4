// Opening a table, moving in it, and following its relations.
#include "game/league/tables/table.h"

#include "database/database.h"
#include "game/base/vpath.h"
#include "game/league/engine.h"
#include "vaun/core/diagnostics/error.h"

namespace league {
namespace {

DATA4* OpenDataFile(const TableSchema& schema) {
  char path[kPathSize];
  VPATH_MakePath(path, "dbdata", (std::string(schema.name) + ".DBF").c_str());
  Override4 quiet(Environment()->errOnOpen, 0);
  return d4open(Environment(), path);
}

bool BuildFirstIndex(DATA4* table, const TableDefinition& definition) {
  std::vector<TAG4INFO> tags(definition.tags.begin(), definition.tags.end());
  tags.push_back({});
  char path[kPathSize];
  return i4create(table, VPATH_MakePath(path, "dbdata", definition.index_file), tags.data());
}

// Empty unless the file has every column.
std::vector<FIELD4*> FindFields(DATA4* table, const TableSchema& schema) {
  std::vector<FIELD4*> fields;
  for (const Column& column : schema.columns) {
    fields.push_back(d4field(table, column.name));
    if (!fields.back()) return {};
  }
  return fields;
}

}  // namespace

bool Table::Open(const TableDefinition& definition) {
  if (d4) return false;
  definition_ = &definition;
  d4 = OpenDataFile(definition.schema);
  if (d4) fields_ = FindFields(d4, definition.schema);

  if (fields_.empty()) {
    ERROR_abort("Stat Engine Error: %d\n", Environment()->errorCode);
  } else if (definition.index_file && !BuildFirstIndex(d4, definition)) {
    ERROR_abort("Index Not Open!\n");
  } else {
    d4top(d4);
    return true;
  }
  Close();
  return false;
}

void Table::Close() {
  if (!d4) return;
  if (master_) master_->FreeRelation();
  FreeRelation();
  slaves_.clear();
  d4flush(d4);
  d4close(d4);  // and its index files with it
  d4 = nullptr;
  sort_index_ = nullptr;
  fields_.clear();
}

DATA4* Table::Handle() const {
  if (!d4) ERROR_abort("Database Not Open!\n");
  return d4;
}

void Table::SelectTag(const char* name) { d4tagSelect(Handle(), name ? d4tag(d4, name) : nullptr); }

int Table::Count() {
  const int32_t record = d4recNo(Handle());
  int count = 0;
  ForEachRow([&] { ++count; });
  Return(record);
  return count;
}

int Table::RecordCount() const { return dfile4recordTotal(Handle()->dataFile); }

int Table::GoTo(int position) {
  const int result = d4top(Handle());
  return position == 0 ? result : d4skip(d4, position);
}

int Table::Position() { return se_position(Handle()); }

int Table::Return(int32_t record) {
  if (record < 1) return kDbNoEntry;
  return record > RecordCount() ? d4goEof(d4) : d4go(d4, record);
}

int Table::Seek(const char* tag, int key) {
  return Excursion(*this, tag).StayIfFound(d4seekDouble(d4, key));
}

int Table::Seek(const char* tag, const char* key) {
  return Excursion(*this, tag).StayIfFound(d4seek(d4, key));
}

int Table::SeekNext(const char* tag, int key) {
  return Excursion(*this, tag).StayIfFound(d4seekNextDouble(d4, key));
}

int Table::Find(const char* column, int value) {
  const FIELD4* field = Field(column);
  const int32_t record = d4recNo(d4);
  for (int result = d4top(d4); result == 0; result = d4skip(d4, 1)) {
    if (f4int(field) == value) return kDbSuccess;
  }
  Return(record);
  return kDbEof;
}

int Table::DeleteRow() {
  d4delete(Handle());
  return d4pack(d4);
}

int Table::Clear() { return d4zap(d4, 1, RecordCount()); }

void Table::Relate(Table& slave, const char* expression, const char* tag) {
  slaves_.push_back({&slave, expression, tag, nullptr});
  slave.master_ = this;
  Follow(slave);
}

// The tree is built as it is needed, because closing any of its tables frees it.
void Table::Follow(Table& table) {
  const auto slave = std::ranges::find(slaves_, &table, &Slave::table);
  if (slave == slaves_.end() || !table.d4) return;
  if (!relation_) relation_ = relate4init(d4);
  if (!slave->node) {
    // A new slave matches exactly, and is blank without a match.
    slave->node =
        relate4createSlave(relation_, table.d4, slave->expression, d4tag(table.d4, slave->tag));
  }
  TAG4* selected = d4tagSelected(table.d4);
  if (slave->node) relate4doOne(slave->node);
  if (selected) d4tagSelect(table.d4, selected);
}

void Table::FollowRelations() {
  for (const Slave& slave : slaves_) Follow(*slave.table);
}

void Table::FreeRelation() {
  if (relation_) relate4free(relation_, 0);
  relation_ = nullptr;
  for (Slave& slave : slaves_) slave.node = nullptr;
}

Excursion::Excursion(Table& table, const char* tag)
    : table_(table), tag_(d4tagSelected(table.Handle())), record_(d4recNo(table.d4)) {
  table.SelectTag(tag);
}

Excursion::~Excursion() {
  if (tag_) d4tagSelect(table_.d4, tag_);
  table_.Return(record_);
}

int Excursion::StayIfFound(int result) {
  if (result == kDbSuccess) record_ = d4recNo(table_.d4);
  return result;
}

}  // namespace league
