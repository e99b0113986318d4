#include <cstring>
#include <vector>

#include "database/base/convert.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/path.h"
#include "database/base/sequential.h"
#include "database/base/utility.h"
#include "database/table/format.h"
#include "platform/text.h"

namespace {

constexpr int kSizeLimit = UINT16_MAX;  // records and headers stay below it
constexpr int kAsGiven = -1;

enum class Needs { kNothing, kExtendedLevel, kExtendedTypes };

struct TypeRule {
  char letter;
  char storedAs;
  int width;
  int decimals;
  Needs needs;  // every type that needs something is binary
};

constexpr TypeRule kTypeRules[] = {
    {'C', 'C', kAsGiven, 0, Needs::kNothing},
    {'N', 'N', kAsGiven, kAsGiven, Needs::kNothing},
    {'F', 'F', kAsGiven, kAsGiven, Needs::kNothing},
    {'D', 'D', 8, 0, Needs::kNothing},
    {'L', 'L', 1, 0, Needs::kNothing},
    {'B', 'B', 8, kAsGiven, Needs::kExtendedLevel},
    {'I', 'I', 4, 0, Needs::kExtendedLevel},
    {'T', 'T', 8, 0, Needs::kExtendedLevel},
    {'Y', 'Y', 8, kDbCurrencyDecimals, Needs::kExtendedLevel},
    {'X', 'M', 4, 0, Needs::kExtendedLevel},
    {'Z', 'C', kAsGiven, 0, Needs::kExtendedLevel},
    {'W', 'W', kAsGiven, 0, Needs::kExtendedTypes},
};

struct Layout {
  bool extended;
  std::vector<dbf::Descriptor> descriptors;
  int64_t recordLength = 1;
  uint32_t displacement = 1;
  int nullableCount = 0;

  size_t HeaderLength() const {
    return sizeof(dbf::Header) + descriptors.size() * sizeof(dbf::Descriptor) + 1 +
           (extended ? dbf::kExtendedPadding : 0);
  }
};

const TypeRule* FindRule(const ENV4* env, int type) {
  for (const TypeRule& rule : kTypeRules) {
    if (type != rule.letter && type != platform::ToLower(rule.letter)) continue;
    if (rule.needs == Needs::kExtendedLevel && env->formatLevel != kDbLevelExtended) break;
    if (rule.needs == Needs::kExtendedTypes && !env->extendedTypes) break;
    return &rule;
  }
  return nullptr;
}

bool AddField(Layout& layout, const ENV4* env, const FIELD4INFO& row) {
  const TypeRule* rule = FindRule(env, row.type);
  if (!rule) return false;
  const bool hasDecimals = rule->decimals != 0;
  const int width = rule->width == kAsGiven ? row.length : rule->width;
  const int decimals = rule->decimals == kAsGiven ? row.decimals : rule->decimals;
  if (width == 0 || (hasDecimals && width > UINT8_MAX)) return false;

  dbf::Descriptor descriptor = {
      .type = rule->storedAs,
      .displacement = layout.displacement,
      .length = static_cast<uint8_t>(width),
      .decimals = static_cast<uint8_t>(hasDecimals ? decimals : width >> 8)};
  char name[sizeof descriptor.name];
  u4ncpy(name, row.name, sizeof name);
  c4trimBlanks(name, sizeof name);
  c4upcase(name);
  if (name[0] == dbf::kDescriptorsEnd) return false;
  std::strcpy(descriptor.name, name);
  if (rule->needs != Needs::kNothing) descriptor.flags |= dbf::kBinary;
  if (row.nulls == kDbNullable) {
    descriptor.flags |= dbf::kNullable;
    ++layout.nullableCount;
  }

  layout.descriptors.push_back(descriptor);
  layout.recordLength += width;
  layout.displacement += row.length;  // the length asked for, even where the type overrules it
  return true;
}

void AddNullFlags(Layout& layout) {
  const int width = dbf::NullFlagsLength(layout.nullableCount);
  dbf::Descriptor descriptor = {.type = dbf::kNullFlagsType,
                                .displacement = layout.displacement,
                                .length = static_cast<uint8_t>(width),
                                .decimals = static_cast<uint8_t>(width >> 8),
                                .flags = dbf::kSystem | dbf::kBinary};
  std::strcpy(descriptor.name, dbf::kNullFlagsName);
  layout.descriptors.push_back(descriptor);
  layout.recordLength += width;
}

// Everything that can be wrong with the rows is found here, before a file is replaced.
int Plan(Layout& layout, ENV4* env, const char* name, const FIELD4INFO* rows) {
  for (const FIELD4INFO* row = rows; row->name; ++row) {
    if (!AddField(layout, env, *row)) {
      return error4reportText(env, kDbErrDataFile, "illegal field data", row->name);
    }
  }
  if (!rows->name) return error4reportText(env, kDbErrDataFile, "data file has no fields", name);
  if (layout.extended && layout.nullableCount > 0) AddNullFlags(layout);

  if (layout.recordLength >= kSizeLimit && !env->relaxDbfChecks) {
    return name ? error4reportText(env, kDbErrRecordLength, "d4create", name)
                : error4report(env, kDbErrRecordLength, "create failed on unnamed temporary file");
  }
  if (layout.HeaderLength() + 1 >= kSizeLimit) {
    return name
               ? error4reportText(env, kDbErrCreate, "too many fields", name)
               : error4report(env, kDbErrRecordLength, "too many fields on unnamed temporary file");
  }
  return 0;
}

// Stops doing anything at the first error, which stays in the environment.
void Write(FILE4* file, const Layout& layout) {
  dbf::Header header = {.version = layout.extended ? kDbVersionExtended : kDbVersionClassic,
                        .headerLength = static_cast<uint16_t>(layout.HeaderLength()),
                        .recordLength = static_cast<uint16_t>(layout.recordLength),
                        .codePageMark = file->env->codePageMark};
  u4dateBytes(header.date);

  char buffer[2048];
  SEQWRITE4 out;
  file4seqWriteInit(&out, file, 0, buffer, sizeof buffer);
  file4seqWrite(&out, &header, sizeof header);
  for (const dbf::Descriptor& descriptor : layout.descriptors) {
    file4seqWrite(&out, &descriptor, sizeof descriptor);
  }
  file4seqWrite(&out, &dbf::kDescriptorsEnd, 1);
  if (layout.extended) {
    file4seqWriteRepeat(&out, dbf::kExtendedPadding, 0);
  } else {
    file4seqWrite(&out, &dbf::kFileEnd, 1);
  }
  file4seqWriteFlush(&out);
}

}  // namespace

int dfile4build(ENV4* env, char* path, const FIELD4INFO* fields) {
  const char* name = *path ? path : nullptr;
  Layout layout = {.extended = env->formatLevel == kDbLevelExtended};
  if (const int result = Plan(layout, env, name, fields)) return result;

  // Even a temporary table must outlive this FILE4, since it is opened by name afterwards.
  FILE4 file;
  const int created = name ? file4create(&file, env, name, true)
                           : file4tempLow(&file, env, false, env->createTemporary, nullptr);
  if (created != 0) return created;
  if (!name) u4ncpy(path, file.name, kDbPathSize);
  Write(&file, layout);
  file.removeOnClose = env4failed(env);
  return file4close(&file) < 0 ? env->errorCode : 0;
}
