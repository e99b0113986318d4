#include "database/table/field.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "database/base/convert.h"
#include "database/base/date.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/base/utility.h"
#include "database/table/table.h"

namespace {

// The types that cannot hold each kind of value.
constexpr std::string_view kNotNumbers = "0LT";
constexpr std::string_view kNotInts = "0DGLMT";
constexpr std::string_view kNotText = "0BDFGIMNTY";
constexpr std::string_view kNotCharacters = "BITY";

ENV4* Environment(const FIELD4* field) { return field->data->env; }

void Require(const FIELD4* field, Location4 caller) {
  if (!field) error4report(nullptr, kDbErrNull, caller);
}

void RefuseType(const FIELD4* field) {
  error4report(Environment(field), kDbErrParameter,
               "field function not supported for given field type");
}

// The checks of every operation on a value; false while the environment holds an error.
bool Usable(const FIELD4* field, Location4 caller, std::string_view refusedTypes = {}) {
  Require(field, caller);
  if (refusedTypes.find(field->type) != refusedTypes.npos) RefuseType(field);
  return !env4failed(Environment(field));
}

bool UsableAs(const FIELD4* field, Location4 caller, char type) {
  Require(field, caller);
  if (field->type != type) RefuseType(field);
  return !env4failed(Environment(field));
}

template <typename T>
T Load(const FIELD4* field) {
  T value;
  std::memcpy(&value, f4ptr(field), sizeof value);
  return value;
}

template <typename T>
void Store(FIELD4* field, T value) {
  std::memcpy(f4assignPtr(field), &value, sizeof value);
}

bool IsBinaryInteger(const FIELD4* field) {
  const bool blockNumber = field->type == 'M' || field->type == 'G';
  return field->type == 'I' || (blockNumber && field->length == sizeof(int32_t));
}

// The _NullFlags field is the last one.
char& NullByte(const FIELD4* field) {
  const DATA4* table = field->data;
  return table->record[table->fields[table->dataFile->fieldCount - 1].offset + field->nullBit / 8];
}

int NullMask(const FIELD4* field) { return 1 << field->nullBit % 8; }

char BlankByte(const FIELD4* field) { return field->contents == FieldContents4::kText ? ' ' : 0; }

char* SharedBuffer(const FIELD4* field, unsigned size) {
  BUFFER4& buffer = Environment(field)->fieldBuffer;
  const int result = u4allocAgainDefault(Environment(field), &buffer.data, &buffer.size, size);
  return result == 0 ? buffer.data : nullptr;
}

double CurrencyAmount(const FIELD4* field, int decimals) {
  char text[kDbCurrencyTextSize];
  c4currencyToText(Load<int64_t>(field), text, decimals);
  return c4textToDouble(text, sizeof text);
}

void StoreDouble(FIELD4* field, double value) {
  int64_t currency;
  if (field->type == 'B') {
    Store(field, value);
  } else if (field->type == 'D') {
    date4assign(f4assignPtr(field), c4truncate(value));
  } else if (IsBinaryInteger(field)) {
    Store(field, c4truncate(value));
  } else if (field->type != 'Y') {
    c4doubleToText(value, f4assignPtr(field), field->length, field->decimals);
  } else if (c4doubleToCurrency(value, &currency)) {
    Store(field, currency);
  }
}

void StoreInteger(FIELD4* field, int32_t value) {
  const bool text = std::string_view("CFNW").find(field->type) != std::string_view::npos;
  if (text && field->decimals == 0) {
    c4longToText(value, f4assignPtr(field), field->length);
  } else {
    StoreDouble(field, value);
  }
}

int32_t LoadInteger(const FIELD4* field) {
  if (IsBinaryInteger(field)) return Load<int32_t>(field);
  switch (field->type) {
    case 'B': return c4truncate(Load<double>(field));
    case 'D': return date4toJulian(f4ptr(field));
    case 'Y': return c4truncate(CurrencyAmount(field, 0));
    default: return c4textToInt(f4ptr(field), field->length);
  }
}

}  // namespace

int d4fieldNumber(DATA4* table, const char* name) {
  if (!table) return error4report(nullptr, kDbErrNull, "d4fieldNumber");
  if (name) {
    char wanted[256];
    u4ncpy(wanted, name, sizeof wanted);
    c4trimBlanks(wanted, sizeof wanted);
    c4upcase(wanted);
    for (int i = 0; i < table->dataFile->fieldCount; ++i) {
      if (std::strcmp(table->fields[i].name, wanted) == 0) return i + 1;
    }
  }
  if (!table->env->errOnFieldName) return kDbErrFieldName;
  return error4reportText(table->env, kDbErrFieldName, "d4fieldNumber", name);
}

FIELD4* d4field(DATA4* table, const char* name) {
  if (!table) error4report(nullptr, kDbErrNull, "d4field");
  const int number = d4fieldNumber(table, name);
  return number > 0 ? d4fieldJ(table, number) : nullptr;
}

FIELD4* d4fieldJ(DATA4* table, int number) {
  if (!table) error4report(nullptr, kDbErrNull, "d4fieldJ");
  if (number < 1 || number > table->dataFile->fieldCount) {
    error4report(table->env, kDbErrParameter, "d4fieldJ");
  }
  return &table->fields[number - 1];
}

const char* f4name(const FIELD4* field) {
  Require(field, "f4name");
  return field->name;
}

int f4type(const FIELD4* field) {
  Require(field, "f4type");
  if (field->type == 'C' && field->contents != FieldContents4::kText) return 'Z';
  if (field->type == 'M' && field->contents == FieldContents4::kBinary) return 'X';
  return field->type == 'F' ? 'N' : field->type;
}

int f4len(const FIELD4* field) {
  Require(field, "f4len");
  return field->length;
}

int f4decimals(const FIELD4* field) {
  Require(field, "f4decimals");
  return field->decimals;
}

int f4number(const FIELD4* field) {
  Require(field, "f4number");
  return static_cast<int>(field - field->data->fields) + 1;
}

DATA4* f4data(const FIELD4* field) {
  Require(field, "f4data");
  return field->data;
}

char* f4ptr(const FIELD4* field) {
  Require(field, "f4ptr");
  return field->data->record + field->offset;
}

char* f4assignPtr(FIELD4* field) {
  Require(field, "f4assignPtr");
  field->data->recordChanged = true;
  if (field->nullable) NullByte(field) &= ~NullMask(field);
  return f4ptr(field);
}

void f4blank(FIELD4* field) {
  if (Usable(field, "f4blank")) std::memset(f4assignPtr(field), BlankByte(field), field->length);
}

void f4assign(FIELD4* field, const char* text) {
  if (!field || !text) error4report(nullptr, kDbErrNull, "f4assign");
  f4assignN(field, text, std::strlen(text));
}

void f4assignN(FIELD4* field, const char* text, unsigned length) {
  if (!Usable(field, "f4assignN")) return;
  if (!text && length > 0) error4report(Environment(field), kDbErrNull, "f4assignN");
  length = std::min<unsigned>(length, field->length);
  char* bytes = f4assignPtr(field);
  // Copied before the rest is blanked, since the text may lie in this very field.
  if (length > 0) std::memmove(bytes, text, length);
  std::memset(bytes + length, BlankByte(field), field->length - length);
}

void f4assignChar(FIELD4* field, int ch) {
  const char text = static_cast<char>(ch);
  if (Usable(field, "f4assignChar", kNotText)) f4assignN(field, &text, 1);
}

void f4assignInt(FIELD4* field, int value) {
  if (Usable(field, "f4assignInt", kNotInts)) StoreInteger(field, value);
}

void f4assignLong(FIELD4* field, int32_t value) {
  if (Usable(field, "f4assignLong", kNotNumbers)) StoreInteger(field, value);
}

void f4assignDouble(FIELD4* field, double value) {
  if (Usable(field, "f4assignDouble", kNotNumbers)) StoreDouble(field, value);
}

void f4assignCurrency(FIELD4* field, const char* text) {
  if (!UsableAs(field, "f4assignCurrency", 'Y')) return;
  if (!text) error4report(Environment(field), kDbErrNull, "f4assignCurrency");
  int64_t value;
  if (c4textToCurrency(text, std::strlen(text), &value)) Store(field, value);
}

void f4assignTimeText(FIELD4* field, const char* text) {
  if (!UsableAs(field, "f4dateTime", 'T')) return;
  if (!text) error4report(Environment(field), kDbErrNull, "f4dateTime");
  const int timeLength = static_cast<int>(std::strlen(text)) - kDbDateLength;
  DATETIME4 value = {};
  if (timeLength >= 0) {
    value = {date4toJulian(text), date4timeToMilliseconds(text + kDbDateLength, timeLength)};
  }
  Store(field, value);
}

void f4assignNull(FIELD4* field) {
  if (!Usable(field, "f4assignNull")) return;
  if (!field->nullable) RefuseType(field);
  field->data->recordChanged = true;
  NullByte(field) |= NullMask(field);
}

int f4char(const FIELD4* field) {
  return Usable(field, "f4char", kNotCharacters) ? Load<int8_t>(field) : -1;
}

int f4int(const FIELD4* field) {
  return Usable(field, "f4int", kNotInts) ? LoadInteger(field) : -1;
}

int32_t f4long(const FIELD4* field) {
  return Usable(field, "f4long", kNotNumbers) ? LoadInteger(field) : -1;
}

double f4double(const FIELD4* field) {
  if (!Usable(field, "f4double", kNotNumbers)) return -1;
  if (IsBinaryInteger(field) || field->type == 'D') return LoadInteger(field);
  if (field->type == 'B') return Load<double>(field);
  if (field->type == 'Y') return CurrencyAmount(field, kDbCurrencyDecimals);
  return c4textToDouble(f4ptr(field), field->length);
}

int f4double2(const FIELD4* field, double* out) {
  if (!field || !out) return error4report(nullptr, kDbErrNull, "f4double2");
  *out = f4double(field);
  return 0;
}

int f4true(const FIELD4* field) {
  if (!UsableAs(field, "f4true", 'L')) return -1;
  return std::string_view("TtYy").find(*f4ptr(field)) != std::string_view::npos;
}

int f4null(const FIELD4* field) {
  Require(field, "f4null");
  return field->nullable && (NullByte(field) & NullMask(field));
}

unsigned f4ncpy(const FIELD4* field, char* buffer, unsigned size) {
  Require(field, "f4ncpy");
  if (size == 0) return 0;
  if (!buffer) error4report(Environment(field), kDbErrNull, "f4ncpy");
  const unsigned count = std::min<unsigned>(field->length, size - 1);
  std::memcpy(buffer, f4ptr(field), count);
  buffer[count] = '\0';
  return count;
}

char* f4str(const FIELD4* field) {
  Require(field, "f4str");
  char* text = SharedBuffer(field, field->length + 1);
  if (text) f4ncpy(field, text, field->length + 1);
  return text;
}

char* f4currency(const FIELD4* field, int decimals) {
  if (!UsableAs(field, "f4currency", 'Y')) return nullptr;
  if (decimals < 0 || decimals > kDbCurrencyDecimals) {
    error4report(Environment(field), kDbErrParameter, "f4currency");
  }
  char* text = SharedBuffer(field, kDbCurrencyTextSize);
  if (text) c4currencyToText(Load<int64_t>(field), text, decimals);
  return text;
}

char* f4dateTime(const FIELD4* field) {
  constexpr unsigned kTimeSize = sizeof "hhhh:mm:ss:mmm";  // stored hours may exceed a day
  if (!UsableAs(field, "f4dateTime", 'T')) return nullptr;
  char* text = SharedBuffer(field, kDbDateLength + kTimeSize);
  if (!text) return nullptr;

  const auto [julian, milliseconds] = Load<DATETIME4>(field);
  const unsigned seconds = milliseconds / 1000;
  date4assign(text, julian);
  char* time = text + kDbDateLength;
  const int length = std::snprintf(time, kTimeSize, "%02u:%02u:%02u:%03u", seconds / 3600,
                                   seconds / 60 % 60, seconds % 60, milliseconds % 1000);
  if (milliseconds % 1000 == 0) time[length - std::strlen(":000")] = '\0';
  return text;
}
