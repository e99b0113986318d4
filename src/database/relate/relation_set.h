// What the nodes of one tree share, and what the files of this folder share.
#pragma once

#include <string>
#include <vector>

#include "database/base/environment.h"
#include "database/base/error.h"
#include "database/index/sort.h"
#include "database/relate/query.h"
#include "database/relate/relation.h"

// The composite records of a scan in the order of its sort. An entry is the record number of each
// node, in tree order, or 0 for a node that is on no record.
struct SORTED4 {
  bool ready;
  bool eof;
  SORT4 sort;
  FILE4 history;  // the entries taken from the sort, while the scan may go backwards
  std::vector<int32_t> entry;
  int32_t total;
  int32_t taken;
  int32_t current;  // from 1; total + 1 at the end
};

struct RELATESET4 {
  RELATE4 top;
  std::string queryText;
  std::string sortText;
  bool backwards;  // skipping backwards is allowed
  bool prepared;
  TAG4* order;  // of the master table; null for record order
  QUERY4 query;
  SORTED4 sorted;
};

// A null node ends the program; then false while the environment holds an error.
inline bool relate4ready(const RELATE4* relate, Location4 caller) {
  if (!relate) error4report(nullptr, kDbErrNull, caller);
  return !env4failed(relate->env);
}

inline int relate4refuseTop(RELATE4* top) {
  return error4report(top->env, kDbErrParameter,
                      "input relate must be created with relate4createSlave(), not relate4init()");
}

// Calls `visit` for a node and all below it, in tree order.
template <typename Visit>
void relate4forEach(RELATE4& relate, Visit visit) {
  visit(relate);
  for (RELATE4* slave : Items4<RELATE4>(relate.slaves)) relate4forEach(*slave, visit);
}

// ---- The composite record. These answer 0, kDbRelateRejected, kDbTerminate or an error.

// Puts the tables below a node on the first composite record of its current record, or for
// direction -1 on the last.
int relate4readBelow(RELATE4& relate, int direction);
// To the next or previous composite record of the same record; kDbEof when there is none.
int relate4stepBelow(RELATE4& relate, int direction);

// ---- The sorted result.

// Collects the composite records of the prepared scan. kDbEof if there are none.
int sorted4build(RELATESET4& set);
// Puts every table on its record of entry `number`; kDbBof or kDbEof if there is no such entry.
int sorted4go(RELATESET4& set, int32_t number);
void sorted4free(SORTED4& sorted);
// `relate4top` without the preparation.
int relate4rewind(RELATESET4& set);
