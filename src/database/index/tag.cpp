// A tag's settings, and how records and search values become its keys.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/date.h"
#include "database/expr/expression.h"
#include "database/index/key_form.h"
#include "database/index/tag_header.h"
#include "database/index/tree.h"
#include "database/table/table.h"

using namespace cdx;

namespace {

constexpr size_t kDateTimeTextLength = 16;  // CCYYMMDDhh:mm:ss

ExprType4 KeyType(const TAG4FILE& tag) { return tag.expr ? tag.expr->type : kDbText; }

int32_t JulianDay(std::string_view text) {
  char date[kDbDateLength];
  memset(date, ' ', sizeof date);
  text.copy(date, sizeof date);
  return date4toJulian(date);
}

int TextKey(const TAG4FILE& tag, std::string_view text, std::span<char> key) {
  if (!SortsByWeight(tag)) return text.copy(key.data(), key.size());
  if (2 * text.size() < key.size()) return GeneralPrefix(text, tag.codePage, key);
  return GeneralKey(text.substr(0, key.size() / 2), tag.codePage, key);
}

int LogicalKey(std::string_view text, char* key) {
  const size_t at = text.find_first_of("TYtyFNfn");
  *key = at != text.npos && strchr("TYty", text[at]) ? 'T' : 'F';
  return 1;
}

int DateTimeTextKey(std::string_view text, char* key) {
  if (text.size() < kDateTimeTextLength) {
    memset(key, 0, sizeof(double));
    return sizeof(double);
  }
  const std::string_view time = text.substr(kDbDateLength);
  return DateTimeKey({JulianDay(text), date4timeToMilliseconds(time.data(), time.size())}, key);
}

int ValueKey(const TAG4FILE& tag, std::string_view text, std::span<char> key) {
  switch (KeyType(tag)) {
    case kDbNumberText:
    case kDbNumber: return DoubleKey(c4textToDouble(text.data(), text.size()), key.data());
    case kDbDateText:
    case kDbDayNumber: return DoubleKey(JulianDay(text), key.data());
    case kDbInteger: return IntegerKey(c4textToInt(text.data(), text.size()), key.data());
    case kDbLogical: return LogicalKey(text, key.data());
    case kDbDateTime: return DateTimeTextKey(text, key.data());
    case kDbCurrency: {
      int64_t amount = 0;
      c4textToCurrency(text.data(), text.size(), &amount);
      return CurrencyKey(amount, key.data());
    }
    default: return TextKey(tag, text, key);
  }
}

// Answers the room behind the prefix.
std::span<char> StartKey(const TAG4FILE& tag, char* key) {
  if (tag.nullPrefix) *key = kNotNullPrefix;
  return std::span(key, tag.keyLength).subspan(tag.nullPrefix);
}

}  // namespace

bool cdx::SortsByWeight(const TAG4FILE& tag) {
  return tag.collation == kDbGeneralOrder &&
         (KeyType(tag) == kDbText || KeyType(tag) == kDbWideText);
}

int t4unique(const TAG4* tag) {
  if (!tag) return error4report(nullptr, kDbErrNull, "t4unique");
  if (!tag->tagFile) return error4report(nullptr, kDbErrParameter, "t4unique");
  return tag->tagFile->options & (kDbTagUnique | kDbTagCandidate) ? tag->unique : 0;
}

int t4uniqueSet(TAG4* tag, int16_t code) {
  if (!tag) return error4report(nullptr, kDbErrNull, "t4uniqueSet");
  if (code == tag->unique) return 0;
  ENV4* env = tag->index->env;
  const uint8_t option = UniqueOption(code);
  const bool isCandidate = UniqueOption(tag->unique) == kDbTagCandidate;
  if (option != (isCandidate ? kDbTagCandidate : kDbTagUnique)) {
    return error4report(env, kDbErrParameter, "t4uniqueSet");
  }
  if (!isCandidate && !(tag->tagFile->options & kDbTagUnique)) {
    return error4report(env, kDbErrParameter, "cannot assign a unqiue setting to a non-unique tag");
  }
  tag->unique = code;
  return 0;
}

const char* t4expr(const TAG4* tag) {
  if (tag) return expr4text(tag->tagFile->expr);
  error4report(nullptr, kDbErrNull, "t4expr");
  return nullptr;
}

void tfile4bind(TAG4FILE* tag, DATA4* table) {
  if (tag->expr) expr4context(tag->expr, table);
  if (tag->filter) expr4context(tag->filter, table);
}

// A filter that is not logical was reported when the file was opened.
int tfile4admits(TAG4FILE* tag) {
  return tag->filter && tag->filter->type == kDbLogical ? expr4true(tag->filter) : 1;
}

int tfile4recordKey(TAG4FILE* tag, const char** key) {
  if (!tag->expr) return ReportCorrupt(*tag, "error in key evaluation");
  return expr4key(tag->expr, key, tag);
}

int tfile4textKey(const TAG4FILE* tag, const char* text, int length, char* key) {
  if (length <= 0 && tag->indexFile->dataFile->version == kDbVersionExtended) {
    memset(key, 0, tag->keyLength);  // the null key
    return tag->keyLength;
  }
  const std::string_view value(text, std::max(length, 0));
  return tag->nullPrefix + ValueKey(*tag, value, StartKey(*tag, key));
}

int tfile4doubleKey(const TAG4FILE* tag, double value, char* key) {
  char* bytes = StartKey(*tag, key).data();
  switch (KeyType(*tag)) {
    case kDbNumberText:
    case kDbNumber:
    case kDbDateText:
    case kDbDayNumber: DoubleKey(value, bytes); break;
    case kDbInteger: IntegerKey(c4truncate(value), bytes); break;
    case kDbCurrency: {
      int64_t amount = value < 0 ? INT64_MIN : INT64_MAX;
      c4doubleToCurrency(value, &amount);
      CurrencyKey(amount, bytes);
      break;
    }
    default: return -1;
  }
  return tag->keyLength;
}

int tfile4compare(const TAG4FILE* tag, const void* stored, const void* search, int length) {
  if (!SortsByWeight(*tag)) return memcmp(stored, search, length);
  return CompareGeneral(std::string_view(static_cast<const char*>(stored), tag->keyLength),
                        std::string_view(static_cast<const char*>(search), length));
}

int tfile4setCollation(TAG4FILE* tag, int collation) {
  if (collation != kDbByteOrder && collation != kDbGeneralOrder) {
    return error4report(EnvOf(*tag), kDbErrParameter, "tfile4...()");
  }
  tag->collation = collation;
  return 0;
}

int tfile4setCodePage(TAG4FILE* tag, int mark) {
  if (!SupportsCodePage(*tag, mark)) {
    return error4report(EnvOf(*tag), kDbErrParameter,
                        "code page unsupported.  foreign language support required");
  }
  tag->codePage = tag->collation == kDbGeneralOrder ? mark : 0;
  return 0;
}
