// Typed access to one column of a table's record buffer. Every assignment marks the record changed.
// Using a field as a kind of value that its type cannot hold ends the program. While the
// environment holds an error, assignments do nothing and numbers read as -1.
#pragma once

#include <cstdint>

struct DATA4;

enum class FieldContents4 : uint8_t { kText, kBinary, kMemo };

struct FIELD4 {
  char name[11];
  uint16_t length;
  uint16_t decimals;
  int16_t type;  // the stored letter
  int offset;    // in the record
  DATA4* data;
  bool nullable;
  uint16_t nullBit;
  FieldContents4 contents;
};

// The stored form of a T field.
struct DATETIME4 {
  int32_t julian;
  uint32_t milliseconds;
};
static_assert(sizeof(DATETIME4) == 8);

// Names are matched without regard to case and trailing blanks. Numbers count from 1.
int d4fieldNumber(DATA4* table, const char* name);
FIELD4* d4field(DATA4* table, const char* name);
FIELD4* d4fieldJ(DATA4* table, int number);

const char* f4name(const FIELD4* field);
// The letter that would create such a field: Z for a binary C, X for a binary M, N for F.
int f4type(const FIELD4* field);
int f4len(const FIELD4* field);
int f4decimals(const FIELD4* field);
int f4number(const FIELD4* field);
DATA4* f4data(const FIELD4* field);

// The field's bytes in the record buffer; `f4assignPtr` is for changing them.
char* f4ptr(const FIELD4* field);
char* f4assignPtr(FIELD4* field);
void f4blank(FIELD4* field);

// Text is cut or padded with blanks to the field. A number that does not fit fills it with "*".
void f4assign(FIELD4* field, const char* text);
void f4assignN(FIELD4* field, const char* text, unsigned length);
void f4assignChar(FIELD4* field, int ch);
void f4assignInt(FIELD4* field, int value);
void f4assignLong(FIELD4* field, int32_t value);  // to a date: the julian day
void f4assignDouble(FIELD4* field, double value);
void f4assignCurrency(FIELD4* field, const char* text);
void f4assignTimeText(FIELD4* field, const char* text);  // CCYYMMDDhh:mm:ss[:mmm]
void f4assignNull(FIELD4* field);

int f4char(const FIELD4* field);
int f4int(const FIELD4* field);
int32_t f4long(const FIELD4* field);
double f4double(const FIELD4* field);
int f4double2(const FIELD4* field, double* out);
int f4true(const FIELD4* field);
int f4null(const FIELD4* field);
// Copies at most size - 1 bytes and a terminator, and answers how many it copied.
unsigned f4ncpy(const FIELD4* field, char* buffer, unsigned size);

// These answer in one buffer of the environment, valid until the next of them is called.
char* f4str(const FIELD4* field);
char* f4currency(const FIELD4* field, int decimals);
char* f4dateTime(const FIELD4* field);
