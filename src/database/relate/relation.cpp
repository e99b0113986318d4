// Building, changing and freeing a tree of relations.
#include <algorithm>
#include <memory>

#include "database/base/memory.h"
#include "database/base/scoped.h"
#include "database/expr/expression.h"
#include "database/relate/relation_set.h"
#include "database/table/table.h"

namespace {

constexpr int kPoolUnits = 5;

template <typename Record>
Record* NewRecord(ENV4* env, MEM4** pool) {
  void* unit = mem4allocLazy(env, pool, kPoolUnits, sizeof(Record), kPoolUnits, false);
  return unit ? new (unit) Record() : nullptr;
}

RELATE4 NewNode(RELATESET4* set, DATA4* table) {
  return {.type = kDbRelateExact,
          .errorAction = kDbRelateBlank,
          .set = set,
          .env = table->env,
          .data = table};
}

// A field and a computed value of the same kind make the same keys.
char KeyType(const EXPR4* expr) {
  if (expr->type == kDbNumberText) return kDbNumber;
  return expr->type == kDbDateText ? kDbDayNumber : expr->type;
}

EXPR4* CompileMasterExpr(DATA4* master, const char* text, const TAG4* slaveTag) {
  EXPR4* expr = expr4parse(master, text);
  if (!expr || !slaveTag) return expr;
  expr->tagFile = slaveTag->tagFile;
  if (expr->tagFile->expr && KeyType(expr->tagFile->expr) == KeyType(expr)) return expr;
  expr4free(expr);
  error4report(master->env, kDbErrRelate,
               "relate4createSlave() - master expression type does not match tag type");
  return nullptr;
}

// Answers whether every table that was to be closed did close.
bool FreeSlaves(RELATE4& master, bool closeTables) {
  bool closed = true;
  while (auto* slave = static_cast<RELATE4*>(l4pop(&master.slaves))) {
    closed &= FreeSlaves(*slave, closeTables);
    if (closeTables) closed &= d4close(slave->data) == 0;
    expr4free(slave->masterExpr);
    mem4freeDefault(master.env->relatePool, slave);
  }
  return closed;
}

int SetText(RELATE4* relate, std::string RELATESET4::*setting, const char* text) {
  if (!relate) return -1;
  if (env4failed(relate->env)) return kDbErrUnacknowledged;
  relate4changed(relate);
  relate->set->*setting = text ? text : "";
  return 0;
}

}  // namespace

RELATE4* relate4init(DATA4* master) {
  if (!master) error4report(nullptr, kDbErrInfo, "relate4init");
  auto* set = NewRecord<RELATESET4>(master->env, &master->env->relateSetPool);
  if (!set) return nullptr;
  set->top = NewNode(set, master);
  set->query.top = &set->top;
  return &set->top;
}

RELATE4* relate4createSlave(RELATE4* master, DATA4* slave, const char* masterExpr, TAG4* slaveTag) {
  if (!master || env4failed(master->env)) return nullptr;
  ENV4* env = master->env;
  if (!slave || !masterExpr) error4report(env, kDbErrNull, "relate4createSlave");
  relate4changed(master);

  EXPR4* expr = CompileMasterExpr(master->data, masterExpr, slaveTag);
  RELATE4* relate = expr ? NewRecord<RELATE4>(env, &env->relatePool) : nullptr;
  if (!relate) {
    expr4free(expr);
    return nullptr;
  }
  *relate = NewNode(master->set, slave);
  relate->master = master;
  relate->masterExpr = expr;
  relate->tag = slaveTag;
  l4add(&master->slaves, relate);
  relate4matchLen(relate, -1);
  return relate;
}

int relate4free(RELATE4* relate, int closeTables) {
  if (!relate) return -1;
  RELATESET4* set = relate->set;
  ENV4* env = relate->env;
  const ErrorAside4 earlier(env);
  relate4changed(relate);
  bool closed = !closeTables || d4close(set->top.data) == 0;
  closed &= FreeSlaves(set->top, closeTables);
  expr4free(set->query.expr);
  std::destroy_at(set);
  mem4freeDefault(env->relateSetPool, set);
  return closed ? 0 : -1;
}

// Touches none of the tables, which may be closed by now. Works in the error state too.
int relate4changed(RELATE4* relate) {
  const bool ready = relate4ready(relate, "relate4changed");
  RELATESET4& set = *relate->set;
  if (std::exchange(set.prepared, false)) {
    sorted4free(set.sorted);
    query4discard(&set.query);
  }
  return ready ? 0 : kDbErrUnacknowledged;
}

int relate4type(RELATE4* relate, int type) {
  if (!relate4ready(relate, "relate4type")) return kDbErrUnacknowledged;
  if (type < kDbRelateExact || type > kDbRelateApproximate) {
    return error4report(relate->env, kDbErrParameter, "invalid relation type");
  }
  if (type != relate->type) relate4changed(relate);
  return std::exchange(relate->type, type);
}

int relate4errorAction(RELATE4* relate, int action) {
  if (!relate4ready(relate, "relate4errorAction")) return kDbErrUnacknowledged;
  if (action < kDbRelateBlank || action > kDbRelateStop) {
    return error4report(relate->env, kDbErrParameter, "invalid error action");
  }
  return std::exchange(relate->errorAction, action);
}

int relate4matchLen(RELATE4* relate, int length) {
  if (!relate4ready(relate, "relate4matchLen")) return kDbErrUnacknowledged;
  if (!relate->master) return relate4refuseTop(relate);
  const int whole = std::min<int>(expr4keyLen(relate->masterExpr), INT16_MAX);
  if (length >= 1 && relate->tag) length = std::min(length, relate->tag->tagFile->keyLength);
  relate->matchLength = length < 1 ? whole : std::min(length, whole);
  relate4changed(relate);
  return relate->matchLength;
}

int relate4querySet(RELATE4* relate, const char* query) {
  return SetText(relate, &RELATESET4::queryText, query);
}

int relate4sortSet(RELATE4* relate, const char* sort) {
  return SetText(relate, &RELATESET4::sortText, sort);
}

int relate4skipEnable(RELATE4* relate, int enable) {
  if (!relate) return -1;
  if (env4failed(relate->env)) return kDbErrUnacknowledged;
  if (std::exchange(relate->set->backwards, enable != 0) != (enable != 0)) relate4changed(relate);
  return 0;
}

int relate4next(RELATE4** relate) {
  if (!relate || !*relate) return error4report(nullptr, kDbErrNull, "relate4next");
  RELATE4* from = *relate;
  *relate = static_cast<RELATE4*>(l4first(&from->slaves));
  if (*relate) return 1;
  for (int level = 0; from->master; from = from->master, --level) {
    *relate = static_cast<RELATE4*>(l4next(&from->master->slaves, from));
    if (*relate) return level;
  }
  return kDbRelateTreeDone;
}

RELATE4* relate4locate(RELATE4* relate, const DATA4* table) {
  if (!relate) error4report(nullptr, kDbErrNull, "relate4lookup");
  if (relate->data == table) return relate;
  for (RELATE4* slave : Items4<RELATE4>(relate->slaves)) {
    if (RELATE4* found = relate4locate(slave, table)) return found;
  }
  return nullptr;
}

bool relate4bitmapHas(const RELATE4* relate, int32_t recNo) {
  return recmap4has(&relate->candidates, recNo);
}

bool relate4freeBitmaps(RELATE4* relate) {
  if (!relate) error4report(nullptr, kDbErrNull, "relate4freeBitmaps");
  bool freed = false;
  relate4forEach(relate->set->top, [&](RELATE4& node) {
    freed |= node.candidates.bits != nullptr;
    recmap4free(&node.candidates);
  });
  return freed;
}
