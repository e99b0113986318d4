// What each operator and function computes. None of them fails, and none allocates.
#include "database/expr/operations.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "database/base/convert.h"
#include "database/base/date.h"
#include "database/base/environment.h"
#include "database/expr/calculation.h"
#include "database/table/field.h"
#include "database/table/table.h"
#include "platform/text.h"

namespace {

using Call = const E4CALL&;

constexpr int kPictureSize = sizeof(ENV4::datePicture);
constexpr std::string_view kBlankOrZero(" \0", 2);

template <typename Value>
const char* Store(Call call, Value value) {
  memcpy(call.result, &value, sizeof value);
  return call.result;
}

const char* StoreNumber(Call call, double value) { return Store(call, value); }
const char* StoreLogical(Call call, bool value) { return Store<int32_t>(call, value); }

char* StoreText(Call call, const char* text) {
  memmove(call.result, text, call.op.length);
  return call.result;
}

double Number(Call call, int operand) { return e4load<double>(call.operands[operand].data()); }
bool IsTrue(std::string_view value) { return e4load<int32_t>(value.data()) != 0; }
ExprType4 OperandType(Call call) { return ExprType4{e4function(call.op.row).parameterTypes[0]}; }

// A text cut or padded with blanks to `kLength`, and terminated.
template <size_t kLength>
struct Padded {
  explicit Padded(std::string_view from) {
    memset(text, ' ', kLength);
    from.copy(text, kLength);
  }

  char text[kLength + 1] = {};
};
using Date = Padded<kDbDateLength>;

// ---- Fields, constants and the record.

const char* Field(Call call) { return call.op.field->data->record + call.op.argument; }
const char* FieldCopy(Call call) { return StoreText(call, Field(call)); }

const char* LogicalField(Call call) {
  return StoreLogical(call, std::string_view("YyTt").find(*Field(call)) != std::string_view::npos);
}

const char* DateFieldNumber(Call call) { return StoreNumber(call, date4toJulian(Field(call))); }

const char* NumericFieldNumber(Call call) {
  return StoreNumber(call, c4textToDouble(Field(call), call.op.field->length));
}

const char* IntegerFieldNumber(Call call) {
  return StoreNumber(call, e4load<int32_t>(Field(call)));
}

const char* CurrencyFieldNumber(Call call) {
  char text[kDbCurrencyTextSize];
  c4currencyToText(e4load<int64_t>(Field(call)), text, kDbCurrencyDecimals);
  return StoreNumber(call, c4textToDouble(text, strlen(text)));
}

const char* Argument(Call call) { return call.expr.constants + call.op.argument; }
const char* Constant(Call call) { return StoreText(call, Argument(call)); }
const char* True(Call call) { return StoreLogical(call, true); }
const char* False(Call call) { return StoreLogical(call, false); }

const char* Del(Call call) { return StoreText(call, call.expr.data->record); }
const char* Deleted(Call call) { return StoreLogical(call, call.expr.data->record[0] == '*'); }
const char* RecNo(Call call) { return StoreNumber(call, call.expr.data->recNo); }
const char* RecCount(Call call) { return StoreNumber(call, dfile4recordTotal(call.expr.dataFile)); }

// Its own results lie where the caller's belongs. A field is copied there too, for what follows may
// work on it in place.
const char* Calculation(Call call) {
  const EXPR4& expr = *call.op.calculation->expr;
  expr4calcPlace(call.op.calculation, 0);
  return StoreText(call, e4run(expr, expr.entryCount - 1, call.result));
}

// ---- Logic and comparison.

const char* Not(Call call) { return StoreLogical(call, !IsTrue(call.operands[0])); }

const char* Or(Call call) {
  return StoreLogical(call,
                      std::any_of(call.operands, call.operands + call.op.parameterCount, IsTrue));
}

const char* And(Call call) {
  return StoreLogical(call,
                      std::all_of(call.operands, call.operands + call.op.parameterCount, IsTrue));
}

const char* Iif(Call call) {
  return StoreText(call, call.operands[IsTrue(call.operands[0]) ? 1 : 2].data());
}

struct Moment {
  int32_t julian;
  int32_t milliseconds;
  auto operator<=>(const Moment&) const = default;
};

using Eq = std::equal_to<>;
using Ne = std::not_equal_to<>;
using Ge = std::greater_equal<>;
using Le = std::less_equal<>;
using Gt = std::greater<>;
using Lt = std::less<>;

template <typename Holds, typename Value>
const char* Compare(Call call) {
  return StoreLogical(call, Holds()(e4load<Value>(call.operands[0].data()),
                                    e4load<Value>(call.operands[1].data())));
}

// Over the shorter length, so a text equals every text that it begins.
template <typename Holds>
const char* ComparePrefix(Call call) {
  const size_t length = std::min(call.operands[0].size(), call.operands[1].size());
  return StoreLogical(call,
                      Holds()(memcmp(call.operands[0].data(), call.operands[1].data(), length), 0));
}

template <typename Holds>
const char* CompareText(Call call) {
  return StoreLogical(call, Holds()(call.operands[0], call.operands[1]));
}

const char* Contains(Call call) {
  return StoreLogical(call, call.operands[1].find(call.operands[0]) != std::string_view::npos);
}

// ---- Arithmetic.

template <typename Operation>
const char* Calculate(Call call) {
  return StoreNumber(call, Operation()(Number(call, 0), Number(call, 1)));
}

// A blank date makes the result blank.
template <typename Operation>
const char* CalculateDays(Call call) {
  for (int i : {0, 1}) {
    const bool isDate = e4function(call.op.row).parameterTypes[i] == kDbDayNumber;
    if (isDate && Number(call, i) == 0) return StoreNumber(call, 0);
  }
  return Calculate<Operation>(call);
}

using Plus = std::plus<>;
using Minus = std::minus<>;

const char* Divide(Call call) {
  return StoreNumber(call, Number(call, 1) == 0 ? 0 : Number(call, 0) / Number(call, 1));
}

const char* Power(Call call) {
  return StoreNumber(call, std::pow(Number(call, 0), Number(call, 1)));
}

const char* Val(Call call) {
  return StoreNumber(call, c4textToDouble(call.operands[0].data(), call.operands[0].size()));
}

// ---- Text. The compiler sees to it that these operands lie side by side at the result.

const char* Join(Call call) { return call.result; }

// Moves the `kFiller` bytes that end the first text behind the second.
template <char kFiller>
const char* JoinClosely(Call call) {
  const std::string_view first = call.operands[0];
  std::rotate(call.result + (first.find_last_not_of(kFiller) + 1), call.result + first.size(),
              call.result + call.op.length);
  return call.result;
}

const char* Part(Call call) { return StoreText(call, call.operands[0].data() + call.op.argument); }

const char* Upper(Call call) {
  for (char& letter : std::span(call.result, call.op.length)) {
    if (letter == 0) break;
    if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
  }
  return call.result;
}

// A trimmed text keeps its length, filled up with zeros.
template <bool kLeft, bool kRight>
const char* Trim(Call call) {
  std::string_view text = call.operands[0];
  if (kLeft) text.remove_prefix(std::min(text.find_first_not_of(kBlankOrZero), text.size()));
  if (kRight) text = text.substr(0, text.find_last_not_of(kBlankOrZero) + 1);
  memmove(call.result, text.data(), text.size());
  memset(call.result + text.size(), 0, call.op.length - text.size());
  return call.result;
}

const char* Chr(Call call) { return Store<char>(call, c4truncate(Number(call, 0))); }

const char* Str(Call call) {
  if (call.op.length > 0) {
    c4doubleToText(Number(call, 0), call.result, call.op.length, call.op.argument);
  }
  return call.result;
}

const char* StrWide(Call call) {
  const int count = std::min<int>(call.operands[0].size() / sizeof(char16_t), call.op.length);
  for (int i = 0; i < count; ++i) {
    const auto letter = e4load<char16_t>(call.operands[0].data() + i * sizeof(char16_t));
    WideCharToMultiByte(CP_OEMCP, 0, &letter, 1, call.result + i, 1, nullptr, nullptr);
  }
  memset(call.result + count, ' ', call.op.length - count);
  return call.result;
}

// ---- Dates.

Date DateOperand(Call call) {
  Date date(call.operands[0]);
  if (OperandType(call) == kDbDayNumber) date4assign(date.text, c4truncate(Number(call, 0)));
  return date;
}

const char* Dtos(Call call) {
  const Date date = DateOperand(call);
  return StoreText(call, strcmp(date.text, "       0") == 0 ? "        " : date.text);
}

const char* Dtoc(Call call) {
  char text[kPictureSize];
  date4formatPicture(DateOperand(call).text, text, Argument(call));
  return StoreText(call, text);
}

const char* Stod(Call call) { return StoreNumber(call, date4toJulian(DateOperand(call).text)); }

const char* Ctod(Call call) {
  char date[kDbDateLength + 1];
  date4fromPicture(date, Padded<kPictureSize>(call.operands[0]).text, Argument(call));
  return StoreNumber(call, date4toJulian(date));
}

const char* Today(Call call) {
  char date[kDbDateLength + 1];
  date4current(date);
  return StoreNumber(call, date4toJulian(date));
}

const char* Time(Call call) {
  char time[sizeof "hh:mm:ss"];
  date4clock(time);
  return StoreText(call, time);
}

template <int kOffset, int kDigits>
const char* DatePart(Call call) {
  return StoreNumber(call, c4textToInt(DateOperand(call).text + kOffset, kDigits));
}

const char* Dow(Call call) { return StoreNumber(call, date4dayOfWeek(DateOperand(call).text)); }

// ---- Any value as a text that sorts like it.

const char* Ascend(Call call) {
  const std::string_view value = call.operands[0];
  switch (const ExprType4 type = OperandType(call)) {
    case kDbText:
    case kDbWideText:
    case kDbDateText: return StoreText(call, value.data());
    case kDbNumberText: c4numericKeyText(StoreText(call, value.data()), call.op.length); break;
    case kDbDayNumber: return StoreText(call, DateOperand(call).text);
    case kDbLogical: return Store(call, IsTrue(value) ? '1' : '0');
    default: e4binaryKey(type, value, call.result); break;
  }
  return call.result;
}

const char* Descend(Call call) {
  c4complement(call.result, Ascend(call), call.op.length);
  return call.result;
}

constexpr E4FUNCTIONS kFunctions[] = {
    {Field, "", kOpField, 0, 'C'},
    {Field, "", kOpField, 0, 'W'},
    {FieldCopy, "", kOpFieldCopy, 0, 'C'},
    {FieldCopy, "", kOpFieldCopy, 0, 'W'},
    {LogicalField, "", kOpLogicalField, 0, 'L'},
    {DateFieldNumber, "", kOpDateFieldNumber, 0, 'd'},
    {Field, "", kOpDateField, 0, 'D'},
    {NumericFieldNumber, "", kOpNumericFieldNumber, 0, 'n'},
    {Field, "", kOpNumericField, 0, 'N'},
    {Field, "", kOpCurrencyField, 0, 'Y'},
    {Field, "", kOpDoubleField, 0, 'n'},
    {Field, "", kOpIntegerField, 0, 'I'},
    {Field, "", OpCode4{kOpIntegerField + 1}, 0, 'I'},
    {Field, "", OpCode4{kOpIntegerField + 2}, 0, 'I'},
    {Field, "", OpCode4{kOpIntegerField + 3}, 0, 'I'},
    {Field, "", kOpDateTimeField, 0, 'T'},
    {IntegerFieldNumber, "", kOpIntegerFieldNumber, 0, 'n'},
    {CurrencyFieldNumber, "", kOpCurrencyFieldNumber, 0, 'n'},
    {nullptr, "", kOpMemoField},

    {Constant, "", kOpNumber, 0, 'n'},
    {Constant, "", kOpString, 0, 'C'},
    {True, ".TRUE.", kOpTrue, 0, 'L'},
    {True, ".T.", kOpTrue, 0, 'L'},
    {False, ".FALSE.", kOpFalse, 0, 'L'},
    {False, ".F.", kOpFalse, 0, 'L'},
    {Not, ".NOT.", kOpNot, 5, 'L', 1, "L"},

    // The first name that the text begins with wins, so ">=" stands before ">".
    {Or, ".OR.", kOpOr, 3, 'L', kDbAnyCount, "L"},
    {And, ".AND.", kOpAnd, 4, 'L', kDbAnyCount, "L"},
    {Join, "+", kOpPlus, 7, 'C', 2, "CC"},
    {Join, "", kOpPlus, 7, 'W', 2, "WW"},
    {JoinClosely<0>, "", kOpPlus, 7, 'C', 2, "CC"},
    {Calculate<Plus>, "", kOpPlus, 7, 'n', 2, "nn"},
    {CalculateDays<Plus>, "", kOpPlus, 7, 'd', 2, "nd"},
    {CalculateDays<Plus>, "", kOpPlus, 7, 'd', 2, "dn"},
    {JoinClosely<' '>, "-", kOpMinus, 7, 'C', 2, "CC"},
    {Calculate<Minus>, "", kOpMinus, 7, 'n', 2, "nn"},
    {CalculateDays<Minus>, "", kOpMinus, 7, 'n', 2, "dd"},
    {CalculateDays<Minus>, "", kOpMinus, 7, 'd', 2, "dn"},
    {ComparePrefix<Ne>, "#", kOpNotEqual, 6, 'L', 2, "CC"},
    {ComparePrefix<Ne>, "<>", kOpNotEqual, 6, 'L', 2, "CC"},
    {Compare<Ne, double>, "", kOpNotEqual, 6, 'L', 2, "nn"},
    {Compare<Ne, double>, "", kOpNotEqual, 6, 'L', 2, "dd"},
    {Compare<Ne, int32_t>, "", kOpNotEqual, 6, 'L', 2, "LL"},
    {Compare<Ne, int64_t>, "", kOpNotEqual, 6, 'L', 2, "YY"},
    {Compare<Ne, Moment>, "", kOpNotEqual, 6, 'L', 2, "TT"},
    {ComparePrefix<Ge>, ">=", kOpGreaterEqual, 6, 'L', 2, "CC"},
    {ComparePrefix<Ge>, "=>", kOpGreaterEqual, 6, 'L', 2, "CC"},
    {Compare<Ge, double>, "", kOpGreaterEqual, 6, 'L', 2, "nn"},
    {Compare<Ge, double>, "", kOpGreaterEqual, 6, 'L', 2, "dd"},
    {Compare<Ge, int64_t>, "", kOpGreaterEqual, 6, 'L', 2, "YY"},
    {Compare<Ge, Moment>, "", kOpGreaterEqual, 6, 'L', 2, "TT"},
    {ComparePrefix<Le>, "<=", kOpLessEqual, 6, 'L', 2, "CC"},
    {ComparePrefix<Le>, "=<", kOpLessEqual, 6, 'L', 2, "CC"},
    {Compare<Le, double>, "", kOpLessEqual, 6, 'L', 2, "nn"},
    {Compare<Le, double>, "", kOpLessEqual, 6, 'L', 2, "dd"},
    {Compare<Le, int64_t>, "", kOpLessEqual, 6, 'L', 2, "YY"},
    {Compare<Le, Moment>, "", kOpLessEqual, 6, 'L', 2, "TT"},
    {ComparePrefix<Eq>, "=", kOpEqual, 6, 'L', 2, "CC"},
    {Compare<Eq, int32_t>, "", kOpEqual, 6, 'L', 2, "LL"},
    {Compare<Eq, double>, "", kOpEqual, 6, 'L', 2, "nn"},
    {Compare<Eq, double>, "", kOpEqual, 6, 'L', 2, "dd"},
    {Compare<Eq, int64_t>, "", kOpEqual, 6, 'L', 2, "YY"},
    {Compare<Eq, Moment>, "", kOpEqual, 6, 'L', 2, "TT"},
    {CompareText<Gt>, ">", kOpGreater, 6, 'L', 2, "CC"},
    {Compare<Gt, double>, "", kOpGreater, 6, 'L', 2, "nn"},
    {Compare<Gt, double>, "", kOpGreater, 6, 'L', 2, "dd"},
    {Compare<Gt, int64_t>, "", kOpGreater, 6, 'L', 2, "YY"},
    {Compare<Gt, Moment>, "", kOpGreater, 6, 'L', 2, "TT"},
    {CompareText<Lt>, "<", kOpLess, 6, 'L', 2, "CC"},
    {Compare<Lt, double>, "", kOpLess, 6, 'L', 2, "nn"},
    {Compare<Lt, double>, "", kOpLess, 6, 'L', 2, "dd"},
    {Compare<Lt, int64_t>, "", kOpLess, 6, 'L', 2, "YY"},
    {Compare<Lt, Moment>, "", kOpLess, 6, 'L', 2, "TT"},
    {Power, "^", kOpPower, 9, 'n', 2, "nn"},
    {Power, "**", kOpPower, 9, 'n', 2, "nn"},
    {Calculate<std::multiplies<>>, "*", kOpTimes, 8, 'n', 2, "nn"},
    {Divide, "/", kOpDivide, 8, 'n', 2, "nn"},
    {Contains, "$", kOpContains, 6, 'L', 2, "CC"},

    // The numbers that STR, SUBSTR, LEFT and RIGHT take are used up by the compiler.
    {Chr, "CHR", kOpChr, 0, 'C', 1, "n"},
    {Del, "DEL", kOpDel, 0, 'C'},
    {Str, "STR", kOpStr, 0, 'C', 1, "n"},
    {StrWide, "", kOpStr, 0, 'C', 1, "W"},
    {Part, "SUBSTR", kOpSubstr, 0, 'C', 1, "C"},
    {Time, "TIME", kOpTime, 0, 'C'},
    {Upper, "UPPER", kOpUpper, 0, 'C', 1, "C"},
    {Dtos, "DTOS", kOpDtos, 0, 'C', 1, "D"},
    {Dtos, "", kOpDtos, 0, 'C', 1, "d"},
    {Dtoc, "DTOC", kOpDtoc, 0, 'C', 1, "D"},
    {Dtoc, "", kOpDtoc, 0, 'C', 1, "d"},
    {Trim<false, true>, "TRIM", kOpTrim, 0, 'C', 1, "C"},
    {Trim<true, false>, "LTRIM", kOpLtrim, 0, 'C', 1, "C"},
    {Trim<true, true>, "ALLTRIM", kOpAlltrim, 0, 'C', 1, "C"},
    {Part, "LEFT", kOpLeft, 0, 'C', 1, "C"},
    {Part, "RIGHT", kOpRight, 0, 'C', 1, "C"},
    {Iif, "IIF", kOpIif, 0, 'C', 3, "LCC"},
    {Iif, "", kOpIif, 0, 'n', 3, "Lnn"},
    {Iif, "", kOpIif, 0, 'd', 3, "Ldd"},
    {Iif, "", kOpIif, 0, 'L', 3, "LLL"},
    {Stod, "STOD", kOpStod, 0, 'd', 1, "C"},
    {Ctod, "CTOD", kOpCtod, 0, 'd', 1, "C"},
    {Today, "DATE", kOpDate, 0, 'd'},
    {DatePart<6, 2>, "DAY", kOpDay, 0, 'n', 1, "D"},
    {DatePart<6, 2>, "", kOpDay, 0, 'n', 1, "d"},
    {DatePart<4, 2>, "MONTH", kOpMonth, 0, 'n', 1, "D"},
    {DatePart<4, 2>, "", kOpMonth, 0, 'n', 1, "d"},
    {DatePart<0, 4>, "YEAR", kOpYear, 0, 'n', 1, "D"},
    {DatePart<0, 4>, "", kOpYear, 0, 'n', 1, "d"},
    {Deleted, "DELETED", kOpDeleted, 0, 'L'},
    {RecCount, "RECCOUNT", kOpRecCount, 0, 'n'},
    {RecNo, "RECNO", kOpRecNo, 0, 'n'},
    {Val, "VAL", kOpVal, 0, 'n', 1, "C"},
    {Calculation, "", kOpCalculation},
    {nullptr, "", kOpReserved},
    {nullptr, "", kOpReservedToo},
    {Descend, "DESCEND", kOpDescend, 0, 'C', 1, "C"},
    {Descend, "", kOpDescend, 0, 'C', 1, "N"},
    {Descend, "", kOpDescend, 0, 'C', 1, "d"},
    {Descend, "", kOpDescend, 0, 'C', 1, "L"},
    {Descend, "", kOpDescend, 0, 'C', 1, "T"},
    {Descend, "", kOpDescend, 0, 'C', 1, "I"},
    {Descend, "", kOpDescend, 0, 'C', 1, "Y"},
    {Descend, "", kOpDescend, 0, 'C', 1, "W"},
    {Descend, "", kOpDescend, 0, 'C', 1, "n"},
    {Ascend, "ASCEND", kOpAscend, 0, 'C', 1, "C"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "W"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "N"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "D"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "d"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "L"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "I"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "T"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "Y"},
    {Ascend, "", kOpAscend, 0, 'C', 1, "n"},
    {Dow, "DOW", kOpDow, 0, 'n', 1, "D"},
    {Dow, "", kOpDow, 0, 'n', 1, "d"},
    {nullptr, "", kOpEnd},
};
static_assert(kFunctions[kRowNumber].code == kOpNumber && kFunctions[kRowNot].code == kOpNot &&
              kFunctions[kRowJoin].name == "+" && kFunctions[kRowFirstFunction].code == kOpChr &&
              kFunctions[kRowDtos].name == "DTOS" &&
              kFunctions[kRowCalculation].code == kOpCalculation &&
              kFunctions[kRowEnd].code == kOpEnd);

}  // namespace

std::span<const E4FUNCTIONS> e4functions() { return kFunctions; }

const E4FUNCTIONS& e4function(int row) { return kFunctions[row]; }
