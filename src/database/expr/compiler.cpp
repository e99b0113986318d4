#include "database/expr/compiler.h"

#include <algorithm>
#include <memory>

#include "database/base/environment.h"
#include "database/base/memory.h"
#include "database/table/table.h"

namespace {

constexpr size_t kMaxConstantBytes = 512;

bool Reserve(ENV4* env, BUFFER4& buffer, unsigned size) {
  return u4allocAgainDefault(env, &buffer.data, &buffer.size, size) == 0;
}

// So that no evaluation has to allocate.
bool ReserveBuffers(const EXPR4& head) {
  // Two weights a letter, the null prefix and the terminator.
  const int longestKey = 2 * std::max<int>(head.length, sizeof(double)) + 2;
  return Reserve(head.env, head.env->expressionBuffer, head.workLength) &&
         Reserve(head.env, head.env->keyBuffer, longestKey);
}

EXPR4* Assemble(const ExprDraft4& draft) {
  const size_t sourceSize = strlen(draft.head.source) + 1;
  void* block = u4allocRetry(draft.head.env, sizeof(EXPR4) + draft.entries.size() * sizeof(E4OP) +
                                                 draft.constants.size() + sourceSize);
  if (!block) return nullptr;
  auto* expr = new (block) EXPR4(draft.head);
  expr->entries = reinterpret_cast<E4OP*>(expr + 1);
  expr->entryCount = draft.entries.size();
  char* constants = reinterpret_cast<char*>(
      std::uninitialized_copy(draft.entries.begin(), draft.entries.end(), expr->entries));
  char* source = std::ranges::copy(draft.constants, constants).out;
  memcpy(source, draft.head.source, sourceSize);
  expr->constants = constants;
  expr->source = source;
  return expr;
}

}  // namespace

bool ExprDraft4::Fail(int code, Location4 location, std::string_view name) {
  failure = {code, location, std::string(name)};
  return false;
}

bool ExprDraft4::AddConstant(E4OP& op, std::string_view bytes) {
  if (constants.size() + bytes.size() > kMaxConstantBytes) {
    return Fail(kDbErrMemory, "s4stackPushStr");
  }
  op.argument = constants.size();
  constants += bytes;
  return true;
}

EXPR4* e4compile(DATA4* table, const char* text, TAG4FILE* tagFile, ExprFailure4* failure) {
  ExprDraft4 draft{.head = {.source = text,
                            .tagFile = tagFile,
                            .data = table,
                            .dataFile = table->dataFile,
                            .env = table->env}};
  if (e4parse(draft) && e4massage(draft)) {
    if (EXPR4* expr = ReserveBuffers(draft.head) ? Assemble(draft) : nullptr) return expr;
    draft.Fail(kDbErrMemory, "expr4parse");
  }
  *failure = draft.failure;
  return nullptr;
}

void e4report(ENV4* env, const ExprFailure4& failure, const char* text) {
  if (!env->errOnExpression) return;
  if (failure.name.empty()) {
    error4reportText(env, failure.code, failure.location, text);
  } else {
    error4reportText(env, failure.code, failure.location, failure.name.c_str(), text);
  }
}

EXPR4* expr4parse(DATA4* table, const char* text, TAG4FILE* tagFile) {
  if (!table || !text) {
    error4report(table ? table->env : nullptr, kDbErrNull, "expr4parse");
    return nullptr;
  }
  if (env4failed(table->env)) return nullptr;
  ExprFailure4 failure;
  EXPR4* expr = e4compile(table, text, tagFile, &failure);
  if (!expr) e4report(table->env, failure, text);
  return expr;
}

void expr4free(EXPR4* expr) {
  if (expr) u4freeDefault(expr);
}

const char* expr4text(const EXPR4* expr) { return expr ? expr->source : ""; }
