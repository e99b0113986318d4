#include "database/relate/query.h"

#include <algorithm>

#include "database/base/environment.h"
#include "database/expr/compiler.h"
#include "database/relate/ranges.h"
#include "database/relate/relation.h"
#include "database/table/field.h"
#include "database/table/table.h"

namespace {

using Condition = QUERY4::Condition;

void AddRelation(Condition& condition, RELATE4* relate) {
  if (relate && !std::ranges::count(condition.relations, relate)) {
    condition.relations.push_back(relate);
  }
}

Condition NoteCondition(const QUERY4& query, int entry) {
  Condition condition{.entry = entry};
  for (const E4OP& op : e4entries(*query.expr, entry)) {
    if (op.field) AddRelation(condition, relate4locate(query.top, op.field->data));
  }
  return condition;
}

int bitmap4build(QUERY4& query) {
  DATA4* table = query.top->data;
  const std::optional<BITMAP4> tree = bitmap4tree(*query.expr, query.expr->entryCount - 1);
  if (!tree) return 0;
  if (d4updateRecord(table) != 0) return -1;
  query.changeCount = table->dataFile->changeCount;
  if (bitmap4evaluate(*tree, table, &query.top->candidates) != 0) return -1;
  for (Condition& condition : query.conditions) {
    const std::optional<BITMAP4> part = bitmap4tree(*query.expr, condition.entry);
    condition.enforced = part && part->exact;
  }
  return 0;
}

// 1 or 0, or what stopped the reading of a related record.
int Test(QUERY4& query, const Condition& condition) {
  for (RELATE4* relate : condition.relations) {
    const int result = relate4readUp(relate);
    if (result == kDbRelateRejected) return 0;
    if (result != 0) return result == kDbTerminate ? kDbTerminate : -1;
  }
  const char* value;
  if (expr4execute(query.expr, condition.entry, &value) < 0) return -1;
  return e4load<int32_t>(value) != 0;
}

}  // namespace

EXPR4* relate4compile(RELATE4* top, const char* text) {
  ExprFailure4 failure;
  EXPR4* expr = e4compile(top->data, text, nullptr, &failure);
  if (expr) return expr;
  e4report(top->env, failure, text);
  error4reportText(top->env, kDbErrRelate, "expression incongruity", text);
  return nullptr;
}

int query4compile(QUERY4* query, const char* text) {
  query4discard(query);
  expr4free(query->expr);
  query->expr = relate4compile(query->top, text);
  if (!query->expr) return kDbErrRelate;
  if (query->expr->type == kDbLogical) return 0;
  return error4reportText(query->top->env, kDbErrRelate, "expecting logical result", text);
}

int query4prepare(QUERY4* query) {
  query4discard(query);
  const int last = query->expr->entryCount - 1;
  const bool isAnd = e4function(query->expr->entries[last].row).code == kOpAnd;
  for (int entry : isAnd ? e4operands(*query->expr, last) : std::vector{last}) {
    query->conditions.push_back(NoteCondition(*query, entry));
  }
  return env4failed(query->top->env) ? -1 : bitmap4build(*query);
}

int query4order(QUERY4* query) {
  std::vector<Condition>& conditions = query->conditions;
  for (Condition& condition : conditions) {
    for (size_t i = 0; i < condition.relations.size(); ++i) {
      AddRelation(condition, condition.relations[i]->master);
    }
  }
  const auto cost = [](const Condition& condition) { return condition.relations.size(); };
  for (auto next = conditions.begin(); next != conditions.end(); ++next) {
    std::iter_swap(next, std::ranges::min_element(next, conditions.end(), {}, cost));
    // What this one reads is free for the later ones.
    for (Condition& later : std::span(next + 1, conditions.end())) {
      for (RELATE4* relate : next->relations) std::erase(later.relations, relate);
    }
  }
  return 0;
}

void query4discard(QUERY4* query) {
  query->conditions.clear();
  recmap4free(&query->top->candidates);
}

bool query4hasRanges(const QUERY4* query) {
  return bitmap4tree(*query->expr, query->expr->entryCount - 1).has_value();
}

bool query4isStale(const QUERY4* query) {
  return query->top->data->dataFile->changeCount != query->changeCount;
}

void query4checkBitmap(QUERY4* query) {
  if (query4isStale(query)) recmap4free(&query->top->candidates);
}

int query4test(QUERY4* query) {
  query4checkBitmap(query);
  const RELATE4* top = query->top;
  const bool narrowed = top->candidates.bits && !top->data->recordChanged;
  if (narrowed && !relate4bitmapHas(top, top->data->recNo)) return 0;
  for (const Condition& condition : query->conditions) {
    const int verdict = narrowed && condition.enforced ? 1 : Test(*query, condition);
    if (verdict != 1) return verdict;
  }
  return 1;
}
