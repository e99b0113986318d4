// From sets of keys to a set of records, by walking the tags.
#include "database/base/scoped.h"
#include "database/relate/ranges.h"
#include "database/table/table.h"

namespace {

// Puts the cursor on the first entry from a bound on; false if there is none.
bool GoToBound(TAG4FILE* tag, const std::string& bound) {
  const int32_t recNo = std::ssize(bound) > tag->keyLength ? INT32_MAX : 0;
  return tfile4go(tag, bound.data(), recNo, false) >= 0 && tfile4eof(tag) == 0;
}

// Roughly what part of the tag's entries have these keys.
double ShareOf(TAG4FILE* tag, const KEYSET4& keys) {
  double share = keys.bounds.size() % 2;
  double sign = -1;
  for (const std::string& bound : keys.bounds) {
    share += sign * (GoToBound(tag, bound) ? tfile4position(tag) : 1.0);
    sign = -sign;
  }
  return share;
}

void MarkRecords(TAG4FILE* tag, const KEYSET4& keys, RECMAP4* map) {
  for (size_t start = 0; start < keys.bounds.size(); start += 2) {
    const bool isLast = start + 1 == keys.bounds.size();
    for (bool more = GoToBound(tag, keys.bounds[start]); more; more = tfile4skip(tag, 1) == 1) {
      const std::string_view key(tfile4key(tag), tag->keyLength);
      if (!isLast && key >= keys.bounds[start + 1]) break;
      recmap4set(map, tfile4recNo(tag));
    }
  }
}

// Walks the keys or all the others, whichever are fewer.
int EvaluateLeaf(const BITMAP4& leaf, DATA4* table, RECMAP4* map) {
  TAG4FILE* tag = leaf.tag;
  if (const int result = recmap4create(map, table->env, table->dataFile->recordCount + 1)) {
    return result;
  }
  const Override4 ascending(tag->descending, false);
  map->inverted = ShareOf(tag, leaf.keys) > 0.5;
  MarkRecords(tag, map->inverted ? keyset4not(leaf.keys, tag->keyLength) : leaf.keys, map);
  return env4failed(table->env) ? table->env->errorCode : 0;
}

int EvaluateBranch(const BITMAP4& branch, DATA4* table, RECMAP4* map) {
  int result = bitmap4evaluate(branch.children[0], table, map);
  for (size_t i = 1; i < branch.children.size() && result == 0; ++i) {
    RECMAP4 other;
    result = bitmap4evaluate(branch.children[i], table, &other);
    if (result == 0) result = branch.isAnd ? recmap4and(map, &other) : recmap4or(map, &other);
    recmap4free(&other);
  }
  return result;
}

}  // namespace

int bitmap4evaluate(const BITMAP4& tree, DATA4* table, RECMAP4* map) {
  const int result = tree.tag ? EvaluateLeaf(tree, table, map) : EvaluateBranch(tree, table, map);
  if (result != 0) recmap4free(map);
  return result;
}
