// Running a compiled expression, and its value in the forms that callers want.
#include <algorithm>

#include "database/base/convert.h"
#include "database/base/date.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/expr/calculation.h"
#include "database/expr/operations.h"
#include "database/index/key_form.h"
#include "database/index/tag.h"
#include "database/table/field.h"
#include "database/table/table.h"

namespace {

std::span<E4OP> EntriesOf(const EXPR4* expr) { return {expr->entries, size_t(expr->entryCount)}; }

int ReportNull(const EXPR4* expr, Location4 location) {
  return error4report(expr ? expr->env : nullptr, kDbErrNull, location);
}

const char* RunLocked(const EXPR4& expr, int entry) {
  mem4lockExpressions();
  const char* value = e4run(expr, entry, expr.env->expressionBuffer.data);
  mem4unlockExpressions();
  return value;
}

double NumberOf(ExprType4 type, std::string_view value) {
  switch (type) {
    case kDbText:
    case kDbNumberText: return c4textToDouble(value.data(), value.size());
    case kDbDateText: return date4toJulian(value.data());
    case kDbNumber:
    case kDbDayNumber: return e4load<double>(value.data());
    default: return 0;
  }
}

bool IsGeneral(const TAG4FILE* tag) { return tag && tag->collation == kDbGeneralOrder; }

bool HasNullPrefix(const EXPR4* expr, const TAG4FILE* tag) {
  return tag ? tag->nullPrefix : expr4nullable(expr);
}

int TextKey(const EXPR4& expr, const TAG4FILE* tag, std::string_view text, char* key) {
  // The zeros that trimming leaves must sort like the blanks of an untrimmed text.
  const size_t length = text.size();
  if (expr.trims) text = text.substr(0, text.find_last_not_of('\0') + 1);
  if (!IsGeneral(tag)) {
    memset(key + text.copy(key, length), ' ', length - text.size());
    return length;
  }
  return cdx::GeneralKey(text, tag->codePage, {key, 2 * length});
}

int ValueKey(const EXPR4& expr, const TAG4FILE* tag, std::string_view value, char* key) {
  if (expr.type == kDbText || expr.type == kDbWideText) return TextKey(expr, tag, value, key);
  if (expr.type != kDbLogical) return e4binaryKey(expr.type, value, key);
  *key = e4load<int32_t>(value.data()) ? 'T' : 'F';
  return 1;
}

}  // namespace

std::span<const E4OP> e4entries(const EXPR4& expr, int entry) {
  return EntriesOf(&expr).first(entry + 1).last(expr.entries[entry].entryCount);
}

std::vector<int> e4operands(const EXPR4& expr, int entry) {
  std::vector<int> operands(expr.entries[entry].parameterCount);
  int end = entry - 1;
  for (size_t i = operands.size(); i > 0; end -= expr.entries[end].entryCount) operands[--i] = end;
  return operands;
}

char e4type(const E4OP& op) {
  return op.calculation ? char{op.calculation->expr->type} : e4function(op.row).resultType;
}

const char* e4run(const EXPR4& expr, int entry, char* work) {
  std::string_view stack[kDbMaxPendingValues];
  std::string_view* top = stack;
  for (const E4OP& op : e4entries(expr, entry)) {
    top -= op.parameterCount;
    const char* value = op.evaluator({expr, op, top, work + op.resultPosition});
    *top++ = std::string_view(value, op.length);
  }
  return stack[0].data();
}

int e4binaryKey(ExprType4 type, std::string_view value, char* key) {
  switch (type) {
    case kDbInteger: return cdx::IntegerKey(e4load<int32_t>(value.data()), key);
    case kDbCurrency: return cdx::CurrencyKey(e4load<int64_t>(value.data()), key);
    case kDbDateTime: return cdx::DateTimeKey(e4load<DATETIME4>(value.data()), key);
    default: return cdx::DoubleKey(NumberOf(type, value), key);
  }
}

int expr4context(EXPR4* expr, DATA4* table) {
  if (!expr || !table) return ReportNull(expr, "expr4context");
  if (expr->data == table) return 0;
  expr->data = table;
  expr->dataFile = table->dataFile;
  for (E4OP& op : EntriesOf(expr)) {
    if (op.ownTable) op.field = d4fieldJ(table, op.fieldNumber);
  }
  return 0;
}

int expr4vary(EXPR4* expr, const char** result) {
  if (!expr || !result) return ReportNull(expr, "expr4vary");
  if (env4failed(expr->env)) return kDbErrUnacknowledged;
  *result = RunLocked(*expr, expr->entryCount - 1);
  return expr->length;
}

int expr4execute(EXPR4* expr, int entry, const char** result) {
  if (!expr || !result) return ReportNull(expr, "expr4execute");
  if (env4failed(expr->env)) return kDbErrUnacknowledged;
  *result = RunLocked(*expr, entry);
  return expr->env->errorCode;
}

int expr4entryType(const EXPR4* expr, int entry) { return e4type(expr->entries[entry]); }

double expr4double(EXPR4* expr) {
  const char* value;
  const int length = expr ? expr4vary(expr, &value) : ReportNull(expr, "expr4double");
  return length < 0 ? 0 : NumberOf(expr->type, {value, size_t(length)});
}

int expr4doubleOut(EXPR4* expr, double* out) {
  if (!out) return ReportNull(expr, "expr4double");
  *out = expr4double(expr);
  return *out < 0 ? -1 : 0;
}

int expr4true(EXPR4* expr) {
  if (!expr) return ReportNull(expr, "expr4true");
  const char* value;
  if (expr4vary(expr, &value) < 0) return -1;
  if (expr->type == kDbLogical) return e4load<int32_t>(value) != 0;
  return error4report(expr->env, kDbErrResult, "expecting logical result");
}

const char* expr4str(EXPR4* expr) {
  const char* value = nullptr;
  if (!expr) {
    ReportNull(expr, "expr4str");
  } else if (expr->type != kDbText && expr->type != kDbDateText) {
    error4report(expr->env, kDbErrParameter, "expr4str");
  } else {
    expr4vary(expr, &value);
  }
  return value;
}

int expr4key(EXPR4* expr, const char** key, TAG4FILE* tagFile) {
  if (!expr || !key) return ReportNull(expr, "expr4key");
  const char* value;
  if (expr4vary(expr, &value) < 0) return -1;

  const TAG4FILE* tag = tagFile ? tagFile : expr->tagFile;
  const bool hasPrefix = HasNullPrefix(expr, tag);
  char* bytes = expr->env->keyBuffer.data;
  bytes[0] = cdx::kNotNullPrefix;
  const int length =
      hasPrefix + ValueKey(*expr, tag, {value, size_t(expr->length)}, bytes + hasPrefix);
  if (hasPrefix && expr4null(expr)) memset(bytes, 0, length);
  bytes[length] = 0;
  *key = bytes;
  return length;
}

int expr4keyLen(const EXPR4* expr) {
  if (!expr) return ReportNull(expr, "expr4keyLen");
  const int prefix = HasNullPrefix(expr, expr->tagFile);
  switch (expr->type) {
    case kDbText:
    case kDbWideText: return prefix + expr->length * (IsGeneral(expr->tagFile) ? 2 : 1);
    case kDbLogical: return prefix + 1;
    case kDbInteger: return prefix + sizeof(int32_t);
    default: return prefix + sizeof(double);
  }
}

bool expr4nullable(const EXPR4* expr) {
  return std::ranges::any_of(EntriesOf(expr),
                             [](const E4OP& op) { return op.field && op.field->nullable; });
}

bool expr4null(const EXPR4* expr) {
  return std::ranges::any_of(EntriesOf(expr),
                             [](const E4OP& op) { return op.field && f4null(op.field) == 1; });
}
