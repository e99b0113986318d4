// A tag's cursor: the path from the root to one entry of a leaf.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "database/base/convert.h"
#include "database/index/key_form.h"
#include "database/index/tree.h"

using namespace cdx;

namespace {

enum Direction { kBackward = -1, kForward = 1 };

constexpr int32_t kPastEnd = -1;
constexpr int32_t kNotPositioned = -2;
constexpr int64_t kBeforeEveryRecord = INT64_MIN;
constexpr int64_t kBehindEveryRecord = INT64_MAX;

// Lengthens the path to a leaf; `choose` answers the index to take in each node.
template <typename Choose>
int ContinueDown(TAG4FILE& tag, Choose choose) {
  while (BLOCK4* block = StepDown(tag)) {
    block->index = choose(block->node);
    if (block->node.isLeaf()) return 0;
  }
  ClearPath(tag);
  return std::min(EnvOf(tag)->errorCode, -1);
}

template <typename Choose>
int Descend(TAG4FILE& tag, Choose choose) {
  if (env4failed(EnvOf(tag))) return kDbErrUnacknowledged;
  ClearPath(tag);
  return ContinueDown(tag, choose);
}

// The entry by which a walk in this direction enters the node.
int FirstMet(const Node& node, Direction direction) {
  return direction == kForward ? 0 : std::max(node.count - 1, 0);
}

int StartWalk(TAG4FILE& tag, Direction direction) {
  return Descend(tag, [&](const Node& node) { return FirstMet(node, direction); });
}

int GoPastLastStored(TAG4FILE& tag) {
  return Descend(tag, [](const Node& node) { return node.count - !node.isLeaf(); });
}

const char* LeafKey(TAG4FILE& tag, const Node& leaf, int index) {
  tag.tree->walk.MoveTo(tag, leaf, index);
  return tag.tree->walk.key;
}

// Goes to the first entry that is not before (`key`, `recNo`), or past the end. 0 if that entry
// begins with the key, else kDbAfter or an error.
int DescendToBound(TAG4FILE& tag, std::string_view key, int64_t recNo) {
  Bound bound{};
  const int result = Descend(tag, [&](const Node& node) {
    bound = SearchNode(tag, node, key, recNo);
    return bound.index;
  });
  return result < 0 || bound.hasKey ? result : kDbAfter;
}

// The lowest branch on the path that has a further child in this direction.
BLOCK4* FindTurn(const TAG4FILE& tag, Direction direction) {
  BLOCK4* branch = ParentOf(tag, CursorLeaf(tag));
  while (branch && branch->index == (direction == kForward ? branch->node.count - 1 : 0)) {
    branch = ParentOf(tag, branch);
  }
  return branch;
}

// 1 on the nearest entry of the next leaf, 0 when there is none, or an error. The way leads over
// the branches, so that the path stays true, and insists on order, so that every walk ends.
int StepToNextLeaf(TAG4FILE& tag, Direction direction) {
  BLOCK4* turn = FindTurn(tag, direction);
  if (!turn) return 0;
  const Node& from = CursorLeaf(tag)->node;
  const Entry edge = EntryAt(tag, from, direction == kForward ? from.count - 1 : 0);

  while (CursorLeaf(tag) != turn) StepUp(tag);
  turn->index += direction;
  const int result = ContinueDown(tag, [&](const Node& node) { return FirstMet(node, direction); });
  if (result < 0) return result;
  if (CompareEntries(tag, tfile4key(&tag), tfile4recNo(&tag), edge) * int64_t{direction} > 0) {
    return 1;
  }
  ClearPath(tag);
  return ReportCorrupt(tag, "block ordering invalid");
}

// Whether the entry before the cursor has this key. One in another leaf shows in a branch above.
bool FollowsKey(TAG4FILE& tag, const char* key) {
  const BLOCK4* block = CursorLeaf(tag);
  if (block->index == 0) block = FindTurn(tag, kBackward);
  if (!block) return false;
  const char* before = block->node.isLeaf() ? LeafKey(tag, block->node, block->index - 1)
                                            : BranchKey(tag, block->node, block->index - 1);
  return memcmp(before, key, tag.keyLength) == 0;
}

int SeekAscending(TAG4FILE& tag, std::string_view key) {
  if (!SortsByWeight(tag)) return DescendToBound(tag, key, kBeforeEveryRecord);
  // Stored keys have lost their trailing blanks, so a partial key is sought without its own.
  std::string_view sought = key;
  if (std::ssize(key) < tag.keyLength)
    sought = key.substr(0, key.find_last_not_of(kBlankWeight) + 1);
  const int result = DescendToBound(tag, sought, kBeforeEveryRecord);
  if (result < 0) return result;
  const char* found = tfile4key(&tag);
  return found && tfile4compare(&tag, found, key.data(), key.size()) == 0 ? 0 : kDbAfter;
}

int SeekDescending(TAG4FILE& tag, std::string_view key) {
  const int result = DescendToBound(tag, key, kBehindEveryRecord);
  if (result < 0) return result;
  const bool hasEntry = SkipStored(tag, -1) == -1;
  if (env4failed(EnvOf(tag))) return EnvOf(tag)->errorCode;
  if (hasEntry && tfile4compare(&tag, tfile4key(&tag), key.data(), key.size()) == 0) return 0;

  // The greatest key that there can be is either found or ends the search.
  if (hasEntry && key.find_first_not_of('\xFF') != key.npos) return kDbAfter;
  const int moved = tfile4goEof(&tag);
  return moved < 0 ? moved : kDbEof;
}

}  // namespace

int32_t cdx::SkipStored(TAG4FILE& tag, int32_t count) {
  const Direction direction = count < 0 ? kBackward : kForward;
  int32_t moved = 0;
  while (moved != count) {
    BLOCK4& leaf = *CursorLeaf(tag);
    const int last = std::max(leaf.node.count - 1, 0);
    if (direction == kForward) leaf.index = std::min(leaf.index, last);
    const int steps = direction == kForward ? std::min(count - moved, last - leaf.index)
                                            : std::max(count - moved, -leaf.index);
    leaf.index += steps;
    moved += steps;
    if (moved == count || StepToNextLeaf(tag, direction) != 1) break;
    moved += direction;
  }
  return moved;
}

int tfile4top(TAG4FILE* tag) { return StartWalk(*tag, tag->descending ? kBackward : kForward); }

int tfile4bottom(TAG4FILE* tag) { return StartWalk(*tag, tag->descending ? kForward : kBackward); }

int tfile4goEof(TAG4FILE* tag) {
  const int result = GoPastLastStored(*tag);
  if (result == 0) tag->tree->pastBottom = true;
  return result;
}

int32_t tfile4skip(TAG4FILE* tag, int32_t count) {
  count = std::max(count, -INT32_MAX);
  if (env4failed(EnvOf(*tag))) return -count;
  if (count == 0) return 0;
  if (!CursorLeaf(*tag) && tfile4top(tag) < 0) return -count;

  int32_t moved = 0;
  if (tag->tree->pastBottom) {
    if (tfile4bottom(tag) < 0) return -count;
    if (count > 0 || tfile4empty(tag)) return 0;
    moved = -1;
  }
  const int sign = tag->descending ? -1 : 1;
  moved += sign * SkipStored(*tag, sign * (count - moved));
  return env4failed(EnvOf(*tag)) ? -count : moved;
}

int tfile4seek(TAG4FILE* tag, const void* key, int length) {
  // The key may be the cursor's own, which the search overwrites.
  char copy[kDbMaxKeyLength];
  const std::string_view sought(copy, std::clamp(length, 0, tag->keyLength));
  memcpy(copy, key, sought.size());
  return tag->descending ? SeekDescending(*tag, sought) : SeekAscending(*tag, sought);
}

int tfile4go(TAG4FILE* tag, const void* key, int32_t recNo, int adding) {
  const Entry wanted(*tag, key, recNo);
  const int result = DescendToBound(*tag, std::string_view(wanted.key, tag->keyLength), recNo);
  if (result < 0) return result;
  if (result == 0) return !adding && tfile4recNo(tag) == recNo ? 0 : kDbKeyOnly;
  return FollowsKey(*tag, wanted.key) ? kDbKeyOnly : int{kDbAfter};
}

double tfile4position(TAG4FILE* tag) {
  if (env4failed(EnvOf(*tag))) return kDbErrUnacknowledged;
  double position = 0.5;
  bool isFirst = true;
  bool isLast = true;
  for (const BLOCK4* block = CursorLeaf(*tag); block; block = ParentOf(*tag, block)) {
    const int count = block->node.count;
    isFirst &= block->index == 0;
    isLast &= count > 0 && block->index >= count - 1;
    if (count > 0) position = (block->index + position) / count;
  }
  if (isFirst || isLast) position = isFirst ? 0.0 : 1.0;
  return tag->descending ? 1.0 - position : position;
}

int tfile4positionSet(TAG4FILE* tag, double position) {
  if (env4failed(EnvOf(*tag))) return kDbErrUnacknowledged;
  double rest = tag->descending ? 1.0 - position : position;
  const int result = Descend(*tag, [&](const Node& node) {
    rest *= node.count;
    const int index = std::clamp(c4truncate(rest), 0, FirstMet(node, kBackward));
    rest -= index;
    return index;
  });
  return result < 0 ? -1 : 0;
}

int tfile4eof(const TAG4FILE* tag) {
  if (env4failed(EnvOf(*tag))) return kDbErrUnacknowledged;
  const BLOCK4* leaf = CursorLeaf(*tag);
  if (!leaf) return kDbErrResult;
  return leaf->index >= leaf->node.count;
}

bool tfile4empty(const TAG4FILE* tag) {
  const BLOCK4* leaf = CursorLeaf(*tag);
  return !leaf || leaf->node.count == 0;
}

int32_t tfile4recNo(const TAG4FILE* tag) {
  if (env4failed(EnvOf(*tag))) return kDbErrUnacknowledged;
  const BLOCK4* leaf = CursorLeaf(*tag);
  if (!leaf) return kNotPositioned;
  if (leaf->node.count == 0) return 0;
  return leaf->index < leaf->node.count ? RecNoAt(*tag, leaf->node, leaf->index) : kPastEnd;
}

const char* tfile4key(TAG4FILE* tag) {
  if (!tag) error4report(nullptr, kDbErrNull, "tfile4key");
  if (!tag || tfile4eof(tag) != 0) return nullptr;
  const BLOCK4* leaf = CursorLeaf(*tag);
  return LeafKey(*tag, leaf->node, leaf->index);
}
