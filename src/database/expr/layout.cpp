// Picks each operation's variant by its operands' types, and gives each value its length and its
// place in the work buffer. A result starts where its first operand did, and the operands of one
// operation lie side by side, so joining two texts moves nothing.
#include <algorithm>

#include "database/base/date.h"
#include "database/base/environment.h"
#include "database/expr/calculation.h"
#include "database/expr/compiler.h"

namespace {

constexpr int kMaxValueLength = 1 << 20;
constexpr int kNumberLength = sizeof(double);

// The entries whose values wait for an operation, oldest first.
using Operands = std::span<E4OP* const>;

char TypeOf(const E4OP* op) { return e4type(*op); }

// The row that reads the same field as a double, or the entry's own.
int AsNumber(int row) {
  switch (row) {
    case kRowDateField: return kRowDateFieldNumber;
    case kRowNumericField: return kRowNumericFieldNumber;
    case kRowIntegerField: return kRowIntegerFieldNumber;
    case kRowCurrencyField: return kRowCurrencyFieldNumber;
    default: return row;
  }
}

// A field that may yet be turned into a double gets the room for one.
int RoomFor(const E4OP& op) {
  return AsNumber(op.row) != op.row ? std::max(op.length, kNumberLength) : op.length;
}

char WantedType(const E4FUNCTIONS& variant, size_t operand) {
  return variant.parameterTypes[variant.parameterCount == kDbAnyCount ? 0 : operand];
}

// If the operands can have the variant's types, gives them those.
bool Fit(const E4FUNCTIONS& variant, Operands operands) {
  for (size_t i = 0; i < operands.size(); ++i) {
    const char wanted = WantedType(variant, i);
    if (TypeOf(operands[i]) != wanted &&
        e4function(AsNumber(operands[i]->row)).resultType != wanted) {
      return false;
    }
  }
  for (size_t i = 0; i < operands.size(); ++i) {
    if (TypeOf(operands[i]) == WantedType(variant, i)) continue;
    operands[i]->row = AsNumber(operands[i]->row);
    operands[i]->length = kNumberLength;
  }
  return true;
}

bool IsTrim(OpCode4 code) { return code == kOpTrim || code == kOpLtrim || code == kOpAlltrim; }

bool WorksInPlace(OpCode4 code) {
  constexpr OpCode4 kCodes[] = {kOpPlus, kOpMinus, kOpSubstr,  kOpUpper,
                                kOpLeft, kOpRight, kOpDescend, kOpAscend};
  return IsTrim(code) || std::ranges::count(kCodes, code) > 0;
}

class Layout {
 public:
  explicit Layout(ExprDraft4& draft) : draft_(draft), head_(draft.head) {}

  bool Run() {
    for (E4OP& op : draft_.entries) {
      const Operands operands = Operands(pending_).last(op.parameterCount);
      if (!ChooseVariant(op, operands) || !SetLength(op, operands) || !Place(op)) return false;
    }
    if (pending_.size() != 1) return draft_.Fail(kDbErrResult, "e4massage");
    for (E4OP& op : draft_.entries) op.evaluator = e4function(op.row).evaluator;
    ++head_.workLength;
    head_.type = ExprType4{TypeOf(pending_[0])};
    head_.length = pending_[0]->length;
    return true;
  }

 private:
  bool ChooseVariant(E4OP& op, Operands operands) {
    const OpCode4 code = e4function(op.row).code;
    while (!Fit(e4function(op.row), operands)) {
      if (e4function(++op.row).code != code) return draft_.Fail(kDbErrSubType, "e4massage");
    }
    if (op.row == kRowJoin && joinsTrimmed_) op.row = kRowJoinTrimmed;
    if (IsTrim(code)) head_.trims = joinsTrimmed_ = true;
    if (op.calculation) {
      joinsTrimmed_ = true;
      head_.trims |= op.calculation->expr->trims;
    }
    if (!WorksInPlace(code)) return true;
    for (E4OP* operand : operands) {
      if (operand->row == kRowTextField) operand->row = kRowTextFieldCopy;
      if (operand->row == kRowWideField) operand->row = kRowWideFieldCopy;
    }
    return true;
  }

  bool SetLength(E4OP& op, Operands operands) {
    if (op.calculation) {
      op.length = op.calculation->expr->length;
      return true;
    }
    const E4FUNCTIONS& function = e4function(op.row);
    if (function.code == kOpDtoc || function.code == kOpCtod) {
      // The expression keeps the picture that it was compiled with.
      const char* picture = head_.env->datePicture;
      op.length = strlen(picture);
      if (!draft_.AddConstant(op, {picture, strlen(picture) + 1})) return false;
    }
    if (function.code == kOpIif && operands[1]->length != operands[2]->length) {
      return draft_.Fail(kDbErrIifLength, "e4massage");
    }
    switch (function.resultType) {
      case kDbText:
      case kDbWideText: op.length = TextLength(op, operands); break;
      case kDbNumberText: break;
      case kDbLogical:
      case kDbInteger: op.length = sizeof(int32_t); break;
      default: op.length = kNumberLength; break;
    }
    return op.length <= kMaxValueLength || draft_.Fail(kDbErrOverflow, "e4massage");
  }

  // Also settles where a part of a text starts.
  static int TextLength(E4OP& op, Operands operands) {
    const int whole = operands.empty() ? 0 : operands[0]->length;
    switch (e4function(op.row).code) {
      case kOpPlus:
      case kOpMinus: return whole + operands[1]->length;
      case kOpChr:
      case kOpDel: return 1;
      case kOpTime:
      case kOpDtos: return kDbDateLength;
      case kOpIif: return operands[1]->length;
      case kOpRight: op.argument = whole - std::clamp(op.length, 0, whole); [[fallthrough]];
      case kOpLeft:
      case kOpSubstr:
        op.argument = std::min(op.argument, whole);
        return std::clamp(op.length, 0, whole - op.argument);
      case kOpAscend:
      case kOpDescend: return TypeOf(operands[0]) == kDbLogical ? 1 : whole;
      case kOpUpper:
      case kOpTrim:
      case kOpLtrim:
      case kOpAlltrim: return whole;
      default: return op.length;
    }
  }

  // The entry takes the place of its operands.
  bool Place(E4OP& op) {
    op.entryCount = 1;
    for (int i = 0; i < op.parameterCount; ++i) {
      op.entryCount += pending_.back()->entryCount;
      pending_.pop_back();
    }
    if (pending_.size() == kDbMaxPendingValues) return draft_.Fail(kDbErrOverflow, "e4massage");
    if (!pending_.empty()) {
      op.resultPosition = pending_.back()->resultPosition + RoomFor(*pending_.back());
    }
    const int work = op.calculation ? op.calculation->expr->workLength : RoomFor(op);
    head_.workLength = std::max(head_.workLength, op.resultPosition + work);
    pending_.push_back(&op);
    return true;
  }

  ExprDraft4& draft_;
  EXPR4& head_;
  std::vector<E4OP*> pending_;
  bool joinsTrimmed_ = false;  // a text before may end in zeros
};

}  // namespace

bool e4massage(ExprDraft4& draft) { return Layout(draft).Run(); }
