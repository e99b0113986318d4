// From text to postfix entries, with a stack of the operators that still wait for their operands.
#include <algorithm>
#include <climits>

#include "database/base/convert.h"
#include "database/base/path.h"
#include "database/base/scoped.h"
#include "database/expr/calculation.h"
#include "database/expr/compiler.h"
#include "database/table/field.h"
#include "database/table/table.h"
#include "platform/text.h"

namespace {

constexpr int kErrNoMemo = -1020;
constexpr int kNoRow = -1;
constexpr size_t kMaxOperators = 32;  // which also bounds the recursion
constexpr size_t kMaxNameLength = 10;
constexpr int kDefaultStrLength = 10;
constexpr int kMaxStrLength = 255;

// Marks on the operator stack, among the rows.
constexpr int kBracketMark = -2;
constexpr int kRepeatMark = -3;  // the operator above takes one more operand

char Upper(char letter) { return platform::ToUpper(letter); }
bool IsLetter(char letter) { return Upper(letter) >= 'A' && Upper(letter) <= 'Z'; }
bool IsDigit(char letter) { return letter >= '0' && letter <= '9'; }

// The first row from `first` up to `end` whose name begins `text`, or with `whole` is all of it.
int LookUp(std::string_view text, int first, int end, bool whole = false) {
  for (int row = first; row < end; ++row) {
    const std::string_view name = e4function(row).name;
    const std::string_view candidate = whole ? text : text.substr(0, name.size());
    if (!name.empty() && std::ranges::equal(candidate, name, {}, Upper)) return row;
  }
  return kNoRow;
}

int FieldRow(int type) {
  switch (type) {
    case 'C': return kRowTextField;
    case 'W': return kRowWideField;
    case 'D': return kRowDateField;
    case 'F':
    case 'N': return kRowNumericField;
    case 'L': return kRowLogicalField;
    case 'I': return kRowIntegerField;
    case 'Y': return kRowCurrencyField;
    case 'T': return kRowDateTimeField;
    case 'B': return kRowDoubleField;
    default: return kNoRow;
  }
}

class Parser {
 public:
  explicit Parser(ExprDraft4& draft) : draft_(draft), rest_(draft.head.source) {}

  // Whatever follows an unmatched ")" or "," is not read.
  bool Run() {
    if (!Expression()) return false;
    return operators_.empty() || draft_.Fail(kDbErrIncomplete, "expr4parse");
  }

 private:
  char Peek(size_t ahead = 0) const { return ahead < rest_.size() ? rest_[ahead] : 0; }

  std::string_view Take(size_t length) {
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  bool Accept(std::string_view token) {
    return rest_.starts_with(token) && !Take(token.size()).empty();
  }

  void SkipBlanks() { Take(rest_.find_first_not_of(' ')); }

  void SkipWhiteSpace() {
    while (!rest_.empty() && Peek() <= ' ') Take(1);
  }

  std::string_view TakeName() {
    return Take(std::ranges::find_if_not(rest_, u4isNameChar) - rest_.begin());
  }

  bool Push(int operation) {
    // Too deep a text is a bad expression, never a lack of memory, which would end the program.
    if (operators_.size() == kMaxOperators) return draft_.Fail(kDbErrOverflow, "s4stackPushStr");
    operators_.push_back(operation);
    return true;
  }

  int Top() const { return operators_.empty() ? kBracketMark : operators_.back(); }

  void EmitTopOperator() {
    E4OP op{.parameterCount = e4function(Top()).parameterCount, .row = Top()};
    if (op.parameterCount == kDbAnyCount) op.parameterCount = 2;
    for (operators_.pop_back(); Top() == kRepeatMark; operators_.pop_back()) ++op.parameterCount;
    draft_.entries.push_back(op);
  }

  bool PushOperator(int row) {
    const E4FUNCTIONS& operation = e4function(row);
    while (Top() >= 0 && e4function(Top()).priority >= operation.priority) {
      if (Top() == row && operation.parameterCount == kDbAnyCount) {
        operators_.back() = kRepeatMark;
      } else {
        EmitTopOperator();
      }
    }
    return Push(row);
  }

  bool Expression() {
    for (;;) {
      if (!Value()) return false;
      SkipWhiteSpace();
      if (rest_.empty() || Peek() == ')' || Peek() == ',') break;
      const int row = LookUp(rest_, kRowFirstOperator, kRowFirstFunction);
      if (row == kNoRow) return draft_.Fail(kDbErrUnknownOperator, "e4getOperator");
      Take(e4function(row).name.size());
      if (!PushOperator(row)) return false;
    }
    while (Top() != kBracketMark) EmitTopOperator();
    return true;
  }

  // Each .NOT. waits on the stack like an operator, so it takes in a whole comparison.
  bool Value() {
    SkipBlanks();
    const int row = LookUp(rest_, kRowTrue, kRowFirstOperator);
    if (row != kNoRow) {
      Take(e4function(row).name.size());
      if (row == kRowNot) return Push(row) && Value();
      draft_.entries.push_back({.row = row});
      return true;
    }
    if (Accept("(")) return Bracketed();
    if (Peek() == '\'' || Peek() == '"' || Peek() == '[') return String();
    const size_t length = NumberLength();
    return length > 0 ? Number(length) : Name();
  }

  bool Bracketed() {
    if (!Push(kBracketMark) || !Expression()) return false;
    operators_.pop_back();
    return Accept(")") || draft_.Fail(kDbErrRightBracket, "expr4parseValue");
  }

  bool EmitConstant(int row, std::string_view bytes) {
    draft_.entries.push_back({.length = static_cast<int>(bytes.size()), .row = row});
    return draft_.AddConstant(draft_.entries.back(), bytes);
  }

  bool String() {
    const char opening = Take(1)[0];
    const size_t length = rest_.find(opening == '[' ? ']' : opening);
    if (length == rest_.npos) return draft_.Fail(kDbErrUnterminated, "expr4parseValue");
    return EmitConstant(kRowString, Take(length + 1).substr(0, length));
  }

  // 0 if no number starts here. Digits that run into a letter are the start of a name.
  size_t NumberLength() const {
    if (!IsDigit(Peek()) && Peek() != '-' && Peek() != '+' && Peek() != '.') return 0;
    size_t length = 1;
    while (IsDigit(Peek(length)) || (Peek(length) == '.' && !IsLetter(Peek(length + 1)))) ++length;
    return IsLetter(Peek(length)) ? 0 : length;
  }

  bool Number(size_t length) {
    const double value = c4textToDouble(Take(length).data(), length);
    return EmitConstant(kRowNumber, {reinterpret_cast<const char*>(&value), sizeof value});
  }

  bool Name() {
    const std::string_view name = TakeName();
    if (name.empty()) return draft_.Fail(kDbErrUnknownValue, "expr4parseValue");
    SkipWhiteSpace();
    if (Accept("(")) return Call(name);

    const bool hasArrow = rest_.starts_with("->");
    DATA4* table = hasArrow || Peek() == '.' ? FindTable(name) : nullptr;
    if (!table) {
      // A point that follows no table's name begins an operator, as in A.AND.B.
      if (!hasArrow) return Field(draft_.head.data, name);
      return draft_.Fail(kDbErrDataName, "expr4parseValue", name);
    }
    Take(hasArrow ? 2 : 1);
    if (draft_.head.tagFile) {
      if (table->dataFile != draft_.head.dataFile) {
        return draft_.Fail(kDbErrTagExpression,
                           "expression for index tag use cannot refer to database alias's");
      }
      table = draft_.head.data;
    }
    return Field(table, TakeName());
  }

  DATA4* FindTable(std::string_view name) const {
    char alias[kMaxNameLength + 1] = {};
    name.copy(alias, kMaxNameLength);
    c4upcase(alias);
    return env4dataByName(&draft_.head.env->tables, alias, true);
  }

  bool Field(DATA4* table, std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) {
      return draft_.Fail(kDbErrUnknownValue, "expr4parseValue");
    }
    const Location4 ifMissing =
        table->env->errOnFieldName ? Location4("d4fieldNumber") : Location4("expr4parseValue");
    const Override4 quiet(table->env->errOnFieldName, 0);
    FIELD4* field = d4field(table, std::string(name).c_str());
    if (!field) return draft_.Fail(kDbErrFieldName, ifMissing, name);
    if (field->type == 'M') return draft_.Fail(kErrNoMemo, "expr4parseValue");
    const int row = FieldRow(field->type);
    if (row == kNoRow) return draft_.Fail(kDbErrSubType, "unknown field type");
    draft_.entries.push_back({.fieldNumber = static_cast<int16_t>(f4number(field)),
                              .field = field,
                              .ownTable = table == draft_.head.data,
                              .length = field->length,
                              .argument = field->offset,
                              .row = row});
    return true;
  }

  bool Call(std::string_view name) {
    E4OP op{.row = LookUp(name, kRowFirstFunction, kRowEnd, true)};
    if (op.row == kNoRow) {
      op.row = kRowCalculation;
      op.calculation = expr4calcFind(draft_.head.env, name.data(), name.size());
      if (!op.calculation) return draft_.Fail(kDbErrUnknownFunction, "expr4parseFunction", name);
    }
    size_t lastArgument = 0;
    if (!Arguments(op, lastArgument)) return false;

    const E4FUNCTIONS& function = e4function(op.row);
    if (function.code == kOpDtoc && op.parameterCount == 2) {
      draft_.entries.resize(lastArgument);
      op = {.parameterCount = 1, .row = kRowDtos};
    }
    if (!UseConstantArguments(op)) return false;
    if (op.parameterCount != function.parameterCount) {
      return draft_.Fail(kDbErrParameterCount, "function", name);
    }
    draft_.entries.push_back(op);
    return true;
  }

  // Up to and with the ")". `lastArgument` gets the first entry of the last one.
  bool Arguments(E4OP& op, size_t& lastArgument) {
    if (!Push(kBracketMark)) return false;
    SkipBlanks();
    for (bool more = Peek() != ')'; more && !rest_.empty(); more = Accept(",")) {
      lastArgument = draft_.entries.size();
      if (!Expression()) return false;
      ++op.parameterCount;
    }
    operators_.pop_back();
    if (Accept(")")) return true;
    return draft_.Fail(rest_.empty() ? kDbErrRightBracket : kDbErrCommaExpected,
                       "expr4parseFunction");
  }

  // If the call has `place` arguments, takes the last one, which must be a plain number.
  bool TakeArgument(E4OP& op, int place, int& value) {
    if (op.parameterCount != place) return true;
    const E4OP& constant = draft_.entries.back();
    if (constant.row != kRowNumber) return draft_.Fail(kDbErrNotConstant, "expr4parseFunction");
    value = c4truncate(e4load<double>(draft_.constants.data() + constant.argument));
    draft_.constants.resize(constant.argument);
    draft_.entries.pop_back();
    --op.parameterCount;
    return true;
  }

  // The parts of a text are fitted to it later, when its length is known.
  bool UseConstantArguments(E4OP& op) {
    const E4FUNCTIONS& function = e4function(op.row);
    if (function.code == kOpStr) return UseStrArguments(op);
    if (function.code != kOpSubstr && function.code != kOpLeft && function.code != kOpRight) {
      return true;
    }
    if (op.parameterCount < 2) return draft_.Fail(kDbErrParameterCount, "function", function.name);
    if (function.code != kOpSubstr) return TakeArgument(op, 2, op.length);
    int start = 1;
    op.length = INT_MAX;
    if (!TakeArgument(op, 3, op.length) || !TakeArgument(op, 2, start)) return false;
    op.argument = std::max(start, 1) - 1;
    return true;
  }

  bool UseStrArguments(E4OP& op) {
    if (op.parameterCount > 0 && draft_.entries.back().row == kRowWideField) {
      op.length = draft_.entries.back().length;
      return true;
    }
    int decimals = 0;
    op.length = kDefaultStrLength;
    if (!TakeArgument(op, 3, decimals) || !TakeArgument(op, 2, op.length)) return false;
    if (op.length > kMaxStrLength) return draft_.Fail(kDbErrOverflow, "expr4parseFunction");
    if (op.length < 0) op.length = kDefaultStrLength;
    op.argument = std::max(std::min(decimals, op.length - 2), 0);
    return true;
  }

  ExprDraft4& draft_;
  std::string_view rest_;
  std::vector<int> operators_;
};

}  // namespace

bool e4parse(ExprDraft4& draft) { return Parser(draft).Run(); }
