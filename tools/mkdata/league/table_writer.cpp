#include "mkdata/league/table_writer.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "database/database.h"
#include "game/league/create_table.h"
#include "mkdata/output.h"
#include "mkdata/source.h"
#include "platform/drive.h"

namespace mkdata {
namespace {

// The engine stamps a table with today's date, but every build must give the same bytes.
constexpr uint8_t kStamp[] = {99, 10, 1};
constexpr int kStampOffset = 1;

template <typename Number>
std::string Digits(const char* member) {
  Number value;
  std::memcpy(&value, member, sizeof value);
  return std::to_string(value);
}

std::string MemberText(const league::Column& column, const char* member) {
  if (column.type == 'C' || column.type == 'D') return {member, strnlen(member, column.size)};
  if (column.type == 'L') return member[0] ? "T" : "F";
  if (column.size == 1) return column.is_signed ? Digits<int8_t>(member) : Digits<uint8_t>(member);
  if (column.size == 2)
    return column.is_signed ? Digits<int16_t>(member) : Digits<uint16_t>(member);
  return Digits<int32_t>(member);
}

}  // namespace

TableWriter::TableWriter(const league::TableSchema& schema)
    : schema_(schema), file_(std::string(schema.name) + ".DBF") {
  std::filesystem::create_directories(WorkFolder());
  platform::MountDrive(WorkFolder());
  std::filesystem::remove(*platform::HostPath(file_));
  env4init(&env_, 0, kDbVersion, sizeof env_);
  table_ = league::CreateTable(&env_, file_.c_str(), schema);
  if (!table_) {
    env4initUndo(&env_);
    throw Error(file_ + ": error: cannot be created");
  }
}

TableWriter::~TableWriter() { env4initUndo(&env_); }

TableWriter& TableWriter::Append(const std::string& place) {
  StoreRecord();
  place_ = place;
  d4appendStart(table_);
  d4blank(table_);
  for (int index = 0; const league::Column& column : schema_.columns) {
    if (column.type == 'N') Assign(index, "0");
    if (column.type == 'L') Assign(index, "F");
    ++index;
  }
  return *this;
}

TableWriter& TableWriter::PutBytes(const char* row, int level) {
  for (int index = 0; const league::Column& column : schema_.columns) {
    if (column.size > 0 && (column.level == league::kEveryLevel || column.level == level))
      Assign(index, MemberText(column, row + column.offset));
    ++index;
  }
  return *this;
}

TableWriter& TableWriter::PutText(const std::string& column, const std::string& text) {
  const int number = d4fieldNumber(table_, column.c_str());
  if (number < 1) throw Error(file_ + ": error: there is no column " + column);
  Assign(number - 1, text);
  return *this;
}

void TableWriter::Assign(int index, const std::string& text) {
  const league::Column& column = schema_.columns[index];
  if (text.size() > column.width)
    throw Error(place_ + ": error: '" + text + "' is too wide for " + schema_.name + "." +
                column.name + ", which holds " + std::to_string(column.width));
  FIELD4* const field = d4fieldJ(table_, index + 1);
  if (column.type == 'N')
    f4assignLong(field, std::stoi(text));
  else
    f4assign(field, text.c_str());
}

void TableWriter::StoreRecord() {
  if (!place_.empty() && d4append(table_) != 0) throw Error(file_ + ": error: cannot be written");
  place_.clear();
}

Bytes TableWriter::Finish() {
  StoreRecord();
  if (d4close(table_) != 0) throw Error(file_ + ": error: cannot be closed");
  const std::string path = *platform::HostPath(file_);
  Bytes bytes(std::filesystem::file_size(path));
  if (!std::ifstream(path, std::ios::binary)
           .read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes)))
    throw Error(path + ": error: cannot be read");
  std::filesystem::remove(path);
  std::ranges::copy(kStamp, bytes.begin() + kStampOffset);
  return bytes;
}

}  // namespace mkdata
