#include "database/expr/calculation.h"

#include <algorithm>
#include <string>

#include "database/base/convert.h"
#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/base/memory.h"
#include "database/base/path.h"
#include "database/expr/operations.h"

namespace {

constexpr int kPoolUnits = 5;

std::string Upper(std::string_view text) {
  std::string upper(text);
  c4upcase(upper.data());
  return upper;
}

std::string StoredName(std::string_view name) { return Upper(name.substr(0, kDbCalcNameLength)); }

// A lone numeric field, which is text, could take part in no arithmetic.
void TurnIntoNumber(EXPR4& expr) {
  expr.type = kDbNumber;
  expr.length = sizeof(double);
  expr.entries[0].row = kRowNumericFieldNumber;
  expr.entries[0].evaluator = e4function(kRowNumericFieldNumber).evaluator;
}

}  // namespace

CALC4* expr4calcCreate(ENV4* env, EXPR4* expr, const char* name) {
  if (!env || !expr || !name) error4report(env, kDbErrNull, "expr4calcCreate");
  auto* calc = static_cast<CALC4*>(
      mem4allocLazy(env, &env->calculationPool, kPoolUnits, sizeof(CALC4), kPoolUnits, false));
  if (!calc) return nullptr;
  calc->expr = expr;
  StoredName(name).copy(calc->name, kDbCalcNameLength);
  if (expr->type == kDbNumberText) TurnIntoNumber(*expr);
  l4add(&env->calculations, calc);
  return calc;
}

CALC4* expr4calcFind(ENV4* env, const char* name, unsigned length) {
  const std::string wanted = StoredName({name, strnlen(name, length)});
  for (CALC4* calc : Items4<CALC4>(env->calculations)) {
    if (calc->name == wanted) return calc;
  }
  return nullptr;
}

void expr4calcFree(CALC4* calc) {
  if (!calc || !calc->expr) return;
  ENV4* env = calc->expr->env;
  l4remove(&env->calculations, calc);
  expr4free(calc->expr);
  mem4freeDefault(env->calculationPool, calc);
}

void expr4calcReset(ENV4* env) {
  if (!env) error4report(nullptr, kDbErrNull, "expr4calcReset");
  for (CALC4* calc : Items4<CALC4>(env->calculations)) expr4calcFree(calc);
}

void expr4calcPlace(CALC4* calc, int base) {
  if (base == calc->base) return;
  // The expression can still be evaluated on its own.
  BUFFER4& work = calc->expr->env->expressionBuffer;
  if (u4allocAgainDefault(calc->expr->env, &work.data, &work.size, base + calc->expr->workLength)) {
    return;
  }
  for (E4OP& op : std::span(calc->expr->entries, calc->expr->entryCount)) {
    op.resultPosition += base - calc->base;
  }
  calc->base = base;
}

int expr4calcRename(EXPR4** expr, const char* oldName, const char* newName) {
  const std::string wanted = Upper(oldName);
  std::string text;
  bool mentioned = false;
  for (std::string_view rest = (*expr)->source; !rest.empty();) {
    const size_t wordLength = std::ranges::find_if_not(rest, u4isNameChar) - rest.begin();
    const std::string_view token = rest.substr(0, std::max<size_t>(wordLength, 1));
    const bool matches = Upper(token) == wanted;
    text += matches ? newName : token;
    mentioned |= matches;
    rest.remove_prefix(token.size());
  }
  if (!mentioned) return 1;
  if (EXPR4* renamed = expr4parse((*expr)->data, text.c_str())) {
    expr4free(*expr);
    *expr = renamed;
  }
  return 0;
}
