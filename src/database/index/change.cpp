// Adding and removing one entry of a tag.
#include <bit>
#include <initializer_list>

#include "database/expr/expression.h"
#include "database/index/tree.h"
#include "database/table/table.h"

using namespace cdx;

namespace {

constexpr int kFilterMarkOffset = 260;  // in a tag's header
constexpr int kTryAgain = 1;

int ErrorOf(const TAG4FILE& tag) { return env4failed(EnvOf(tag)) ? EnvOf(tag)->errorCode : -1; }

void CountChange(TAG4FILE& tag) {
  tag.indexFile->directory->version = tag.indexFile->writtenVersion + 1;
}

void StartEmptyLeaf(TAG4FILE& tag, Node& leaf) {
  const int countBits = std::bit_width<unsigned>(tag.keyLength);
  const int recordBits = std::bit_width<uint32_t>(dfile4recordTotal(tag.indexFile->dataFile));
  StartLeaf(tag, leaf, recordBits + (8 - 2 * countBits % 8) % 8);
}

// What stands for the node in its parent.
Entry EntryFor(const TAG4FILE& tag, const BLOCK4& block) {
  Entry entry = EntryAt(tag, block.node, block.node.count - 1);
  entry.child = block.position;
  return entry;
}

void SetEntry(TAG4FILE& tag, BLOCK4& branch, int index, const Entry& entry) {
  SetBranchEntry(tag, branch.node, index, entry);
  MarkChanged(tag, branch);
}

void AddEntry(TAG4FILE& tag, BLOCK4& branch, int index, const Entry& entry) {
  InsertIntoBranch(tag, branch.node, index, entry);
  MarkChanged(tag, branch);
}

// Tells the branches above that a node of the path has a new last entry.
void PassUpLastEntry(TAG4FILE& tag, const BLOCK4* block) {
  while (BLOCK4* parent = ParentOf(tag, block)) {
    SetEntry(tag, *parent, parent->index, EntryFor(tag, *block));
    if (parent->index < parent->node.count - 1) return;
    block = parent;
  }
}

// Moves the entries from `first` on into a new right neighbour.
BLOCK4* Split(TAG4FILE& tag, BLOCK4& block, int first) {
  BLOCK4* beyond = nullptr;
  if (block.node.right != kNoNode) {
    beyond = FetchNeighbour(tag, block, block.node.right);
    if (!beyond) return nullptr;
  }
  BLOCK4* sibling = NewNode(tag);
  if (!sibling) return nullptr;
  if (!MoveTail(tag, block.node, first, sibling->node)) {
    ReportCorrupt(tag, "t4split distribution incorrect");
    return nullptr;
  }
  sibling->node.left = block.position;
  sibling->node.right = block.node.right;
  block.node.right = sibling->position;
  MarkChanged(tag, block);
  if (beyond) {
    beyond->node.left = sibling->position;
    MarkChanged(tag, *beyond);
  }
  return sibling;
}

// With the longest keys a branch holds two entries, and splitting alone would let the tree
// degenerate. So the entry that the cursor is not on goes to a neighbour if that has room.
int PassToNeighbour(TAG4FILE& tag, BLOCK4& branch) {
  BLOCK4* parent = ParentOf(tag, &branch);
  if (!parent) return 0;
  const bool leftward = branch.index != 0;
  const int at = parent->index + (leftward ? -1 : 1);
  if (at < 0 || at >= parent->node.count) return 0;
  BLOCK4* neighbour = FetchNeighbour(tag, branch, BranchChild(tag, parent->node, at));
  if (!neighbour) return ErrorOf(tag);
  if (neighbour->node.count != 1) return 0;

  const int passed = 1 - branch.index;
  AddEntry(tag, *neighbour, leftward ? 1 : 0, EntryAt(tag, branch.node, passed));
  RemoveFromBranch(tag, branch.node, passed);
  branch.index = 0;
  SetEntry(tag, *parent, at, EntryFor(tag, *neighbour));
  return 0;
}

int GrowRoot(TAG4FILE& tag, const Entry& left, const Entry& right) {
  BLOCK4* root = NewNode(tag);
  if (!root) return ErrorOf(tag);
  root->node.attribute = kRoot;
  AddEntry(tag, *root, 0, left);
  AddEntry(tag, *root, 1, right);
  tag.root = root->position;
  tag.rootChanged = true;
  return 0;
}

// Enters both halves of a split node of the path in its parent, which may split in turn.
int AdoptHalves(TAG4FILE& tag, const BLOCK4& block, const BLOCK4& sibling) {
  const Entry left = EntryFor(tag, block);
  const Entry right = EntryFor(tag, sibling);
  BLOCK4* parent = ParentOf(tag, &block);
  if (!parent) return GrowRoot(tag, left, right);

  const int capacity = BranchCapacity(tag);
  if (capacity == 2 && parent->node.count == 2 && PassToNeighbour(tag, *parent) < 0) {
    return ErrorOf(tag);
  }
  const int index = parent->index;
  SetEntry(tag, *parent, index, left);
  if (parent->node.count < capacity) {
    AddEntry(tag, *parent, index + 1, right);
    PassUpLastEntry(tag, parent);
    return 0;
  }

  const int half = (capacity + 1) / 2;
  const int kept = capacity - half + (half < index);
  BLOCK4* uncle = Split(tag, *parent, kept);
  if (!uncle) return ErrorOf(tag);
  if (index < kept) {
    AddEntry(tag, *parent, index + 1, right);
  } else {
    AddEntry(tag, *uncle, index - kept + 1, right);
  }
  return AdoptHalves(tag, *parent, *uncle);
}

// Inserts at the cursor. kTryAgain when even half of the leaf had no room.
int Insert(TAG4FILE& tag, const Entry& entry) {
  BLOCK4& leaf = *CursorLeaf(tag);
  const int count = leaf.node.count;
  const int index = leaf.index;
  MarkChanged(tag, leaf);
  if (count == 0 && leaf.node.head.freeBytes == 0) StartEmptyLeaf(tag, leaf.node);
  if (InsertIntoLeaf(tag, leaf.node, index, entry)) {
    if (index == count) PassUpLastEntry(tag, &leaf);
    return 0;
  }

  // Two of the longest keys may not fit in one leaf; then each gets its own.
  const int kept = count == 1 ? index : count - count / 2;
  BLOCK4* sibling = Split(tag, leaf, kept);
  if (!sibling) return ErrorOf(tag);
  const bool inserted = index < kept || kept == 0
                            ? InsertIntoLeaf(tag, leaf.node, index, entry)
                            : InsertIntoLeaf(tag, sibling->node, index - kept, entry);
  if (int result = AdoptHalves(tag, leaf, *sibling)) return result;
  // The path may no longer be a path of the tree.
  const int result = tfile4go(&tag, entry.key, entry.recNo, false);
  if (result < 0) return result;
  return inserted ? 0 : kTryAgain;
}

// Takes the path's last node out of its level and frees it.
int DropLastNode(TAG4FILE& tag) {
  const BLOCK4& block = *CursorLeaf(tag);
  for (const bool onLeft : {true, false}) {
    const int32_t position = onLeft ? block.node.left : block.node.right;
    if (position == kNoNode) continue;
    BLOCK4* neighbour = FetchNeighbour(tag, block, position);
    if (!neighbour) return ErrorOf(tag);
    if (onLeft) {
      neighbour->node.right = block.node.right;
    } else {
      neighbour->node.left = block.node.left;
    }
    MarkChanged(tag, *neighbour);
  }
  return ReleaseLastNode(tag);
}

// Removes the cursor's entry, and the nodes that this leaves empty.
int Remove(TAG4FILE& tag) {
  while (CursorLeaf(tag)->node.count == 1 && ParentOf(tag, CursorLeaf(tag))) {
    if (int result = DropLastNode(tag)) return result;
  }
  BLOCK4& block = *CursorLeaf(tag);
  MarkChanged(tag, block);
  if (block.node.isLeaf()) {
    if (!RemoveFromLeaf(tag, block.node, block.index)) {
      return ReportCorrupt(tag, "corrupt index block");
    }
  } else if (block.node.count > 1) {
    RemoveFromBranch(tag, block.node, block.index);
  } else {
    block.node = Node{.attribute = kRoot | kLeaf};
    StartEmptyLeaf(tag, block.node);
  }
  if (block.index == block.node.count) PassUpLastEntry(tag, &block);
  return 0;
}

int Refuse(const TAG4FILE& tag, int unique) {
  if (unique == kDbErrUnique || unique == kDbErrCandidate) {
    return error4reportText(EnvOf(tag), kDbErrUnique, "t4add", tag.name, tag.indexFile->file.name);
  }
  return unique == kDbUniqueContinue ? kDbUniqueContinue : kDbUnique;
}

// Other programs keep a note about the filter here, which a new entry makes untrue.
int ClearFilterMark(TAG4FILE& tag) {
  if (!(tag.options & kDbTagFiltered) || tag.filterMarkCleared) return 0;
  tag.filterMarkCleared = true;
  const char zero = 0;
  return file4write(&tag.indexFile->file, tag.headerPosition + kFilterMarkOffset, &zero, 1);
}

}  // namespace

int t4add(TAG4FILE* tag, const void* key, int32_t recNo, int unique) {
  if (env4failed(EnvOf(*tag))) return kDbErrUnacknowledged;
  if (recNo < 1) return error4report(EnvOf(*tag), kDbErrParameter, "t4add");
  if (!(tag->options & (kDbTagUnique | kDbTagCandidate))) unique = 0;
  const bool isCandidate = unique == kDbCandidate || unique == kDbErrCandidate;
  if (isCandidate && tag->expr && expr4null(tag->expr)) return Refuse(*tag, unique);

  const Entry entry(*tag, key, recNo);
  const int found = tfile4go(tag, entry.key, recNo, false);
  if (found < 0) return found;
  if (found != kDbAfter && unique != 0) return Refuse(*tag, unique);
  // A tag that was closed while its table changed may have the entry already.
  if (found == 0) return 0;

  if (int result = ClearFilterMark(*tag)) return result;
  CountChange(*tag);
  int result = kTryAgain;
  while (result == kTryAgain) result = Insert(*tag, entry);
  if (result < 0) ClearPath(*tag);
  return result;
}

int t4addCalc(TAG4* tag, int32_t recNo) {
  if (env4failed(EnvOf(*tag->tagFile))) return kDbErrUnacknowledged;
  const int admitted = tfile4admits(tag->tagFile);
  if (admitted <= 0) return admitted;
  const char* key;
  const int length = tfile4recordKey(tag->tagFile, &key);
  return length < 0 ? length : t4add(tag->tagFile, key, recNo, t4unique(tag));
}

int t4remove(TAG4FILE* tag, const void* key, int32_t recNo) {
  const Entry entry(*tag, key, recNo);
  const int found = tfile4go(tag, entry.key, recNo, false);
  if (found != 0) return found < 0 ? found : kDbNoEntry;

  CountChange(*tag);
  const bool wasLast = CursorLeaf(*tag)->index == CursorLeaf(*tag)->node.count - 1;
  int result = Remove(*tag);
  // The cursor rests on the entry that followed, which may be in another leaf.
  if (result == 0 && wasLast) result = tfile4go(tag, entry.key, recNo, false);
  if (result >= 0) return 0;
  ClearPath(*tag);
  return result;
}

int t4removeCalc(TAG4FILE* tag, int32_t recNo) {
  if (env4failed(EnvOf(*tag))) return kDbErrUnacknowledged;
  const char* key;
  const int length = tfile4recordKey(tag, &key);
  return length < 0 ? length : t4remove(tag, key, recNo);
}
