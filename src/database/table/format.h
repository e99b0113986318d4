// The layout of a .DBF file: a header, a descriptor for each field, a terminator, the records.
// Numbers are little-endian. Every record begins with its deletion mark.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "database/table/table.h"

namespace dbf {

static_assert(std::endian::native == std::endian::little);

constexpr char kExtension[] = "DBF";
constexpr char kDescriptorsEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr int kExtendedPadding = 263;  // zeros behind the descriptors of a version 0x30 file

constexpr char kInUse = ' ';
constexpr char kDeleted = '*';

// The last field of a version 0x30 table with nullable fields holds a bit for each of them.
constexpr char kNullFlagsType = '0';
constexpr char kNullFlagsName[] = "_NullFlags";

struct Header {
  uint8_t version;
  uint8_t date[3];
  int32_t recordCount;
  uint16_t headerLength;
  uint16_t recordLength;
  uint8_t reserved1[16];
  uint8_t tableFlags;
  uint8_t codePageMark;
  uint8_t reserved2[2];
};
static_assert(sizeof(Header) == 32);
static_assert(offsetof(Header, recordLength) == 10);
static_assert(offsetof(Header, tableFlags) == kDbTableFlagsPosition);

enum FieldFlag : uint8_t { kSystem = 0x01, kNullable = 0x02, kBinary = 0x04 };

struct Descriptor {
  char name[11];
  char type;
  uint32_t displacement;  // never read
  uint8_t length;
  uint8_t decimals;  // of a character field: the high byte of its length
  uint8_t flags;
  uint8_t reserved[13];
};
static_assert(sizeof(Descriptor) == 32);
static_assert(offsetof(Descriptor, length) == 16);

constexpr int NullFlagsLength(int nullableCount) { return (nullableCount + 7) / 8; }

}  // namespace dbf

// Fills in `dataFile` from the header and descriptors of its open file, or refuses them.
int dfile4readHeader(DATA4FILE* dataFile);
// Fills in the handle's fields from the descriptors that `dfile4readHeader` accepted.
void d4describeFields(DATA4* table);

// Writes an empty table and closes it; on failure no file remains. `path` is a full name in a
// buffer of kDbPathSize, or empty to receive the name of a temporary file.
int dfile4build(ENV4* env, char* path, const FIELD4INFO* fields);
