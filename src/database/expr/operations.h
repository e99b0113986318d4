// The compiled form of an expression, and the table of everything that the language can do.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "database/expr/expression.h"

struct CALC4;
struct FIELD4;

constexpr int kDbMaxPendingValues = 19;

// What an evaluator is given. It answers where its value is, which is usually `result`.
struct E4CALL {
  const EXPR4& expr;
  const E4OP& op;
  const std::string_view* operands;  // the first may lie at `result`, and the others behind it
  char* result;
};
using Evaluator4 = const char* (*)(const E4CALL& call);

// One entry: a field, a constant, or an operation on the values of the entries before it.
struct E4OP {
  int16_t fieldNumber;  // from 1; 0 for an entry that is no field
  FIELD4* field;
  bool ownTable;
  CALC4* calculation;  // the one that it calls
  int length;
  int entryCount;  // of the sub-expression that ends here
  int parameterCount;
  int resultPosition;  // in the work buffer
  // Of a field, its offset in the record; of a constant or a date picture, its offset among the
  // constants; of a part of a text, where that starts; of STR, the decimals.
  int argument;
  int row;
  Evaluator4 evaluator;
};

// The variants of one operation share its code.
enum OpCode4 : int16_t {
  kOpEnd = -1,
  kOpField = 0,
  kOpFieldCopy = 1,
  kOpLogicalField = 2,
  kOpDateFieldNumber = 3,
  kOpDateField = 4,
  kOpNumericFieldNumber = 5,
  kOpNumericField = 6,
  kOpMemoField = 7,
  kOpNumber = 8,
  kOpString = 9,
  kOpTrue = 14,
  kOpFalse = 16,
  kOpNot = 18,
  kOpOr = 20,
  kOpAnd = 22,
  kOpPlus = 25,
  kOpMinus = 30,
  kOpEqual = 40,
  kOpNotEqual = 50,
  kOpGreaterEqual = 60,
  kOpLessEqual = 70,
  kOpGreater = 80,
  kOpLess = 90,
  kOpPower = 100,
  kOpTimes = 102,
  kOpDivide = 105,
  kOpContains = 110,
  kOpChr = 120,
  kOpDel = 130,
  kOpStr = 140,
  kOpSubstr = 150,
  kOpTime = 160,
  kOpUpper = 170,
  kOpDtos = 180,
  kOpDtoc = 200,
  kOpTrim = 220,
  kOpLtrim = 230,
  kOpAlltrim = 235,
  kOpLeft = 240,
  kOpRight = 245,
  kOpIif = 250,
  kOpStod = 260,
  kOpCtod = 270,
  kOpDate = 280,
  kOpDay = 290,
  kOpMonth = 310,
  kOpYear = 340,
  kOpDeleted = 350,
  kOpRecCount = 360,
  kOpRecNo = 370,
  kOpVal = 380,
  kOpCalculation = 390,
  kOpReserved = 400,
  kOpReservedToo = 410,
  kOpDescend = 420,
  kOpAscend = 430,
  kOpDow = 440,
  kOpCurrencyField = 440,
  kOpDoubleField = 441,
  kOpIntegerField = 442,  // and the three after it
  kOpDateTimeField = 446,
  kOpIntegerFieldNumber = 447,
  kOpCurrencyFieldNumber = 448,
};

// The rows that the compiler names. Every row before kRowNumber is a kind of field.
enum OpRow4 {
  kRowTextField = 0,
  kRowWideField = 1,
  kRowTextFieldCopy = 2,
  kRowWideFieldCopy = 3,
  kRowLogicalField = 4,
  kRowDateFieldNumber = 5,
  kRowDateField = 6,
  kRowNumericFieldNumber = 7,
  kRowNumericField = 8,
  kRowCurrencyField = 9,
  kRowDoubleField = 10,
  kRowIntegerField = 11,
  kRowDateTimeField = 15,
  kRowIntegerFieldNumber = 16,
  kRowCurrencyFieldNumber = 17,
  kRowNumber = 19,
  kRowString = 20,
  kRowTrue = 21,
  kRowNot = 25,
  kRowFirstOperator = 26,
  kRowJoin = 28,
  kRowJoinTrimmed = 30,
  kRowFirstFunction = 78,
  kRowDtos = 85,
  kRowCalculation = 111,
  kRowEnd = 135,
};

constexpr int8_t kDbAnyCount = -1;  // two or more parameters, all of the first type

struct E4FUNCTIONS {
  Evaluator4 evaluator;
  std::string_view name;  // empty in a row that only the compiler's choice of a variant reaches
  OpCode4 code;
  int8_t priority;  // of an operator
  char resultType;
  int8_t parameterCount;
  char parameterTypes[4];
};

// The variants of an operation stand together, in the order in which they are tried.
std::span<const E4FUNCTIONS> e4functions();
const E4FUNCTIONS& e4function(int row);

// The entries of the sub-expression that ends at `entry`, and where each of its operands ends.
std::span<const E4OP> e4entries(const EXPR4& expr, int entry);
std::vector<int> e4operands(const EXPR4& expr, int entry);
// What type of value an entry gives.
char e4type(const E4OP& op);

// Evaluates the sub-expression that ends at `entry`, with its result positions counted from `work`.
const char* e4run(const EXPR4& expr, int entry, char* work);

// A binary value, which may be unaligned.
template <typename Value>
Value e4load(const char* bytes) {
  Value value;
  memcpy(&value, bytes, sizeof value);
  return value;
}

// The key bytes of a number, date, integer, currency or date-time value; answers their length.
int e4binaryKey(ExprType4 type, std::string_view value, char* key);
