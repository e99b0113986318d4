// A table may come from anywhere, so all that later code relies on is checked here.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/table/field.h"
#include "database/table/format.h"
#include "platform/text.h"

namespace {

constexpr Location4 kCorrupt = "database corruption detected";
constexpr Location4 kCutShort =
    "data file shorter than required header length (corrupt or invalid)";

int Refuse(DATA4FILE* dataFile, Location4 reason) {
  if (env4failed(dataFile->env)) return dataFile->env->errorCode;
  return error4reportText(dataFile->env, kDbErrDataFile, reason, dfile4path(dataFile));
}

std::span<const dbf::Descriptor> Descriptors(const DATA4FILE* dataFile) {
  return {reinterpret_cast<const dbf::Descriptor*>(dataFile->descriptors),
          static_cast<size_t>(dataFile->fieldCount)};
}

bool IsOneOf(char type, std::string_view letters) { return letters.find(type) != letters.npos; }

char Type(const dbf::Descriptor& field) { return platform::ToUpper(field.type); }

int Length(const dbf::Descriptor& field) {
  return IsOneOf(Type(field), "CW0") ? field.length | field.decimals << 8 : field.length;
}

bool HasKnownType(const DATA4FILE* dataFile, const dbf::Descriptor& field) {
  const char type = Type(field);
  const bool extended = dataFile->version == kDbVersionExtended;
  if (type == dbf::kNullFlagsType) {
    return extended && std::memcmp(field.name, dbf::kNullFlagsName, sizeof field.name) == 0;
  }
  return IsOneOf(type, "CNFDLWMG") || (extended && IsOneOf(type, "BITY")) ||
         (type == 'B' && dataFile->env->extendedTypes);
}

bool HasSoundLength(const dbf::Descriptor& field) {
  const char type = Type(field);
  if (IsOneOf(type, "BDTY")) return field.length == 8;
  if (type == 'I') return field.length == 4;
  if (type == 'L') return field.length == 1;
  return Length(field) > 0;
}

bool HasAllNullBits(const DATA4FILE* dataFile) {
  if (dataFile->version != kDbVersionExtended) return true;
  const auto fields = Descriptors(dataFile);
  const int nullable = std::ranges::count_if(
      fields, [](const dbf::Descriptor& field) { return field.flags & dbf::kNullable; });
  const int room = fields.back().type == dbf::kNullFlagsType ? Length(fields.back()) : 0;
  return dbf::NullFlagsLength(nullable) <= room;
}

bool CountFitsFile(DATA4FILE* dataFile, const dbf::Header& header) {
  const ENV4* env = dataFile->env;
  // The position after the last record needs a number too.
  if (header.recordCount < 0 || header.recordCount == INT32_MAX) return false;
  if (env->relaxDbfChecks) return true;
  const int64_t stored = (file4len(&dataFile->file) - header.headerLength) / header.recordLength;
  const bool exact = env->recordCountCheck == 1 || env->recordCountCheck == 2;
  return exact ? header.recordCount == stored : header.recordCount <= stored + 1;
}

int ReadDescriptors(DATA4FILE* dataFile) {
  const unsigned size = dataFile->headerLength - sizeof(dbf::Header);
  char* bytes = dataFile->descriptors = static_cast<char*>(u4allocErDefault(dataFile->env, size));
  if (file4read(&dataFile->file, sizeof(dbf::Header), bytes, size) != size) {
    return Refuse(dataFile, kCutShort);
  }
  unsigned end = 0;
  while (end < size && bytes[end] != dbf::kDescriptorsEnd) end += sizeof(dbf::Descriptor);
  if (end >= size) return Refuse(dataFile, kCorrupt);
  if (end == 0) return Refuse(dataFile, "data file has no fields");
  dataFile->fieldCount = end / sizeof(dbf::Descriptor);
  return 0;
}

int MeasureRecord(DATA4FILE* dataFile, uint16_t statedLength) {
  dataFile->recordLength = 1;
  for (const dbf::Descriptor& field : Descriptors(dataFile)) {
    if (!HasKnownType(dataFile, field)) return Refuse(dataFile, "invalid field type");
    if (!HasSoundLength(field)) return Refuse(dataFile, kCorrupt);
    dataFile->recordLength += Length(field);
    dataFile->memoFieldCount += IsOneOf(Type(field), "MG");
  }
  // Relaxed checks admit records so long that the header holds only the low half of their length.
  const int mask = dataFile->env->relaxDbfChecks ? UINT16_MAX : INT32_MAX;
  const bool sound = (dataFile->recordLength & mask) == statedLength && HasAllNullBits(dataFile);
  return sound ? 0 : Refuse(dataFile, kCorrupt);
}

FieldContents4 Contents(const dbf::Descriptor& field, bool extended) {
  // Blanks in a binary number would not read as zero, whatever the descriptor's flags say.
  if (IsOneOf(Type(field), "BITY0")) return FieldContents4::kBinary;
  if (!extended) return FieldContents4::kText;
  if (field.flags & dbf::kBinary) return FieldContents4::kBinary;
  return IsOneOf(Type(field), "MG") ? FieldContents4::kMemo : FieldContents4::kText;
}

}  // namespace

int dfile4readHeader(DATA4FILE* dataFile) {
  dbf::Header header;
  if (file4read(&dataFile->file, 0, &header, sizeof header) != sizeof header) {
    return Refuse(dataFile, kCutShort);
  }
  if (header.recordLength == 0 || header.headerLength <= sizeof header ||
      !CountFitsFile(dataFile, header)) {
    return Refuse(dataFile, kCorrupt);
  }
  dataFile->version = header.version;
  std::ranges::copy(header.date, dataFile->date);
  dataFile->recordCount = header.recordCount;
  dataFile->headerLength = header.headerLength;
  dataFile->tableFlags = header.tableFlags;
  dataFile->codePageMark = header.codePageMark;

  const int result = ReadDescriptors(dataFile);
  return result != 0 ? result : MeasureRecord(dataFile, header.recordLength);
}

void d4describeFields(DATA4* table) {
  const bool extended = table->dataFile->version == kDbVersionExtended;
  FIELD4* field = table->fields;
  int offset = 1;
  uint16_t nullBit = 0;
  for (const dbf::Descriptor& descriptor : Descriptors(table->dataFile)) {
    std::memcpy(field->name, descriptor.name, sizeof field->name);
    c4trimBlanks(field->name, sizeof field->name);
    field->type = Type(descriptor);
    if (field->type != dbf::kNullFlagsType) c4upcase(field->name);
    field->length = Length(descriptor);
    if (IsOneOf(field->type, extended ? "FNTYB" : "FN")) field->decimals = descriptor.decimals;
    field->offset = offset;
    field->data = table;
    field->nullable = extended && (descriptor.flags & dbf::kNullable);
    if (field->nullable) field->nullBit = nullBit++;
    field->contents = Contents(descriptor, extended);
    offset += field->length;
    ++field;
  }
}
