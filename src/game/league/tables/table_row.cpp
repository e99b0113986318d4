// Copying between a table's current row and an in-memory record, as the schema says.
#include <bit>
#include <cstring>

#include "game/league/engine.h"
#include "game/league/tables/table.h"

namespace league {
namespace {

// A narrow member is the first bytes of a wide number.
static_assert(std::endian::native == std::endian::little);

int32_t LoadInteger(const Column& column, const char* member) {
  uint32_t bits = 0;
  std::memcpy(&bits, member, column.size);
  const int spare = 8 * (sizeof bits - column.size);
  return column.is_signed ? static_cast<int32_t>(bits << spare) >> spare : bits;
}

bool IsText(const Column& column) { return column.type == 'C' || column.type == 'D'; }

void ReadMember(const Column& column, const FIELD4* field, void* record) {
  char* member = static_cast<char*>(record) + column.offset;
  if (IsText(column) && column.size == 1) {
    *member = static_cast<char>(f4char(field));
  } else if (IsText(column)) {
    se_copy_field(field, member, column.size);
  } else if (column.decimals > 0) {
    const double value = f4double(field);
    std::memcpy(member, &value, sizeof value);
  } else {
    const int32_t value = column.type == 'L' ? f4true(field) : f4int(field);
    std::memcpy(member, &value, column.size);
  }
}

void WriteMember(const Column& column, FIELD4* field, const void* record) {
  const char* member = static_cast<const char*>(record) + column.offset;
  if (IsText(column)) {
    f4assignN(field, member, std::find(member, member + column.size, '\0') - member);
  } else if (column.decimals > 0) {
    double value;
    std::memcpy(&value, member, sizeof value);
    f4assignDouble(field, value);
  } else if (column.type == 'L') {
    f4assignChar(field, LoadInteger(column, member) ? 'T' : 'F');
  } else {
    f4assignInt(field, LoadInteger(column, member));
  }
}

}  // namespace

bool Table::IsBound(const Column& column) const {
  return column.size > 0 && (column.level == kEveryLevel || column.level == order_.level);
}

FIELD4* Table::StatField(std::string_view stem) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Column& column = definition_->schema.columns[i];
    if (column.level == order_.level && column.stem == stem) return fields_[i];
  }
  return nullptr;
}

void Table::ReadBytes(void* row, size_t size) const {
  std::memset(row, 0, size);
  if (!Handle()) return;
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Column& column = definition_->schema.columns[i];
    if (IsBound(column)) ReadMember(column, fields_[i], row);
  }
}

void Table::WriteRow(const void* row) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Column& column = definition_->schema.columns[i];
    if (IsBound(column)) WriteMember(column, fields_[i], row);
  }
}

void Table::WriteStats(const void* row) {
  for (size_t i = 0; i < fields_.size(); ++i) {
    const Column& column = definition_->schema.columns[i];
    if (column.level == order_.level) WriteMember(column, fields_[i], row);
  }
}

void Table::ReadPart(std::span<const Column> columns, void* part) const {
  for (const Column& column : columns) ReadMember(column, Field(column.name), part);
}

void Table::WritePart(std::span<const Column> columns, const void* part) {
  for (const Column& column : columns) WriteMember(column, Field(column.name), part);
}

}  // namespace league
