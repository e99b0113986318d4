// What a query says about the keys of its table's tags, and the records that this leaves.
#pragma once

#include <optional>
#include <vector>

#include "database/index/tag.h"
#include "database/relate/key_set.h"
#include "database/relate/record_map.h"

// A leaf is a set of keys of one tag. A branch has at most one leaf for each tag.
struct BITMAP4 {
  TAG4FILE* tag = nullptr;  // null in a branch
  KEYSET4 keys;
  bool isAnd = false;
  std::vector<BITMAP4> children;
  bool exact = true;  // else it may admit records that the query refuses; never the reverse
};

// For the sub-expression that ends at `entry`; none if tags are of no help.
std::optional<BITMAP4> bitmap4tree(EXPR4& query, int entry);
// Walks the tags and makes the map. After a failure it has no bits.
int bitmap4evaluate(const BITMAP4& tree, DATA4* table, RECMAP4* map);
