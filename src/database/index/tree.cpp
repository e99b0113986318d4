#include "database/index/tree.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "database/base/memory.h"

namespace cdx {
namespace {

constexpr Location4 kParentMismatch =
    "index file is exclusive, locked, or dos read-only--parent leaf mismatch invalid";

BLOCK4*& Bucket(const TAG4FILE& tag, int32_t position) {
  std::vector<BLOCK4*>& buckets = tag.tree->buckets;
  return buckets[static_cast<uint32_t>(position) / kNodeSize & (buckets.size() - 1)];
}

void AddToBucket(const TAG4FILE& tag, BLOCK4* block) {
  block->nextInBucket = std::exchange(Bucket(tag, block->position), block);
}

// Keeps the chains so short that a search seldom touches any node but its own.
void GrowBuckets(const TAG4FILE& tag) {
  TREE4& tree = *tag.tree;
  if (tree.buckets.size() > 2u * tree.spare.count) return;
  tree.buckets.assign(2 * tree.buckets.size(), nullptr);
  for (const LIST4* list : {&tree.path, &tree.spare}) {
    for (BLOCK4* block : Items4<BLOCK4>(*list)) AddToBucket(tag, block);
  }
}

// A search reads a node from both ends, and in a large tag it is seldom in the processor's cache.
void Prefetch(const BLOCK4* block) {
  constexpr size_t kCacheLine = 64;
  for (size_t offset = 0; offset < sizeof(BLOCK4); offset += kCacheLine) {
    __builtin_prefetch(reinterpret_cast<const char*>(block) + offset);
  }
}

BLOCK4* Find(const TAG4FILE& tag, int32_t position) {
  BLOCK4* block = Bucket(tag, position);
  if (block) Prefetch(block);
  while (block && block->position != position) block = block->nextInBucket;
  return block;
}

void MarkClean(TAG4FILE& tag, BLOCK4& block) {
  tag.tree->changedCount -= block.changed;
  block.changed = false;
}

int WriteIfChanged(TAG4FILE& tag, BLOCK4& block) {
  if (!block.changed) return 0;
  const int result = file4write(&tag.indexFile->file, block.position, &block.node, kNodeSize);
  if (result == 0) MarkClean(tag, block);
  return result;
}

void ForgetSpare(TAG4FILE& tag, BLOCK4* block) {
  BLOCK4** link = &Bucket(tag, block->position);
  while (*link != block) link = &(*link)->nextInBucket;
  *link = block->nextInBucket;
  MarkClean(tag, *block);
  if (tag.tree->walk.leaf == &block->node) tag.tree->walk.leaf = nullptr;
  l4remove(&tag.tree->spare, block);
  mem4freeDefault(tag.indexFile->blockPool, block);
}

BLOCK4* AddSpare(TAG4FILE& tag, int32_t position) {
  LIST4* spare = &tag.tree->spare;
  while (spare->count >= tag.nodeLimit) {
    auto* oldest = static_cast<BLOCK4*>(l4first(spare));
    if (WriteIfChanged(tag, *oldest) < 0) return nullptr;
    ForgetSpare(tag, oldest);
  }
  void* unit = mem4allocDefault(tag.indexFile->blockPool);
  if (!unit) {
    error4report(EnvOf(tag), kDbErrMemory, "b4...()");
    return nullptr;
  }
  auto* block = new (unit) BLOCK4{.position = position};
  GrowBuckets(tag);
  AddToBucket(tag, block);
  l4add(spare, block);
  return block;
}

BLOCK4* Corrupt(const TAG4FILE& tag, Location4 what) {
  ReportCorrupt(tag, what);
  return nullptr;
}

BLOCK4* Read(TAG4FILE& tag, int32_t position) {
  if (!IsNodePosition(*tag.indexFile, position))
    return Corrupt(tag, "illegal file block reference");
  Node node;
  if (file4readAll(&tag.indexFile->file, position, &node, kNodeSize) != 0) return nullptr;
  if (node.count == 0 && position != tag.root) return Corrupt(tag, kParentMismatch);
  if (!IsSound(tag, node)) return Corrupt(tag, "corrupt index block");
  BLOCK4* block = AddSpare(tag, position);
  if (block) block->node = node;
  return block;
}

// The node at `position`, as a spare one. To meet a node of the path again is to run in a circle.
BLOCK4* Fetch(TAG4FILE& tag, int32_t position) {
  BLOCK4* block = Find(tag, position);
  if (!block) return Read(tag, position);
  return block->onPath ? Corrupt(tag, "block pointer duplication error") : block;
}

// Keys are compared only for a child that has just been read, since that takes a walk.
bool EndsAsParentSays(const TAG4FILE& tag, const BLOCK4& parent, const Node& child, bool justRead) {
  const int32_t recNo = RecNoAt(tag, parent.node, parent.index);
  if (!justRead) return recNo == RecNoAt(tag, child, child.count - 1);
  const char* key = BranchKey(tag, parent.node, parent.index);
  return CompareEntries(tag, key, recNo, EntryAt(tag, child, child.count - 1)) == 0;
}

// The head of the free chain, taken off it; 0 when the chain is empty.
int32_t TakeFreePosition(TAG4FILE& tag) {
  INDEX4FILE& indexFile = *tag.indexFile;
  int32_t& head = indexFile.directory->freeHead;
  if (head >= indexFile.endOfFile || head == kNoNode) head = 0;
  const int32_t position = head;
  if (position == 0) return 0;
  if (!IsNodePosition(indexFile, position) || Find(tag, position)) {
    return ReportCorrupt(tag, "corrupted free block chain in index file");
  }
  int32_t next;
  if (file4read(&indexFile.file, position, &next, sizeof next) != sizeof next) {
    return file4readError(&indexFile.file, position, sizeof next, "index4extend");
  }
  // Of a node that is still in use, these bytes are its attribute and its count.
  if (next != kNoNode && next % kNodeSize != 0) {
    return ReportCorrupt(tag, "corrupted free block chain in index file");
  }
  head = next;
  return position;
}

}  // namespace

int ReportCorrupt(const TAG4FILE& tag, Location4 what) {
  return error4reportText(EnvOf(tag), kDbErrIndex, what, tag.name);
}

bool IsNodePosition(const INDEX4FILE& indexFile, int32_t position) {
  return position >= kHeaderSize && position % kNodeSize == 0 && position < indexFile.endOfFile;
}

BLOCK4* StepDown(TAG4FILE& tag) {
  const BLOCK4* parent = CursorLeaf(tag);
  const int32_t position = parent ? BranchChild(tag, parent->node, parent->index) : tag.root;
  BLOCK4* block = Find(tag, position);
  const bool justRead = !block;
  if (justRead || block->onPath) block = Fetch(tag, position);
  if (!block) return nullptr;
  if (parent && EnvOf(tag)->verifyIndexBlocks &&
      !EndsAsParentSays(tag, *parent, block->node, justRead)) {
    if (justRead) ForgetSpare(tag, block);
    return Corrupt(tag, kParentMismatch);
  }
  l4remove(&tag.tree->spare, block);
  l4add(&tag.tree->path, block);
  block->onPath = true;
  block->index = 0;
  return block;
}

BLOCK4* FetchNeighbour(TAG4FILE& tag, const BLOCK4& block, int32_t position) {
  BLOCK4* neighbour = Fetch(tag, position);
  if (!neighbour) return nullptr;
  if (neighbour->node.isLeaf() != block.node.isLeaf()) {
    return Corrupt(tag, "block branch/leaf block type inconsistent");
  }
  l4remove(&tag.tree->spare, neighbour);
  l4add(&tag.tree->spare, neighbour);
  return neighbour;
}

BLOCK4* NewNode(TAG4FILE& tag) {
  INDEX4FILE& indexFile = *tag.indexFile;
  int32_t position = TakeFreePosition(tag);
  if (position < 0) return nullptr;
  if (position == 0) {
    if (indexFile.endOfFile > INT32_MAX - kNodeSize) {
      error4reportText(EnvOf(tag), kDbErrWrite, "index4extend", indexFile.file.name);
      return nullptr;
    }
    position = indexFile.endOfFile;
    indexFile.endOfFile += kNodeSize;
  }
  BLOCK4* block = AddSpare(tag, position);
  if (block) MarkChanged(tag, *block);
  return block;
}

void StepUp(TAG4FILE& tag) {
  auto* block = static_cast<BLOCK4*>(l4pop(&tag.tree->path));
  block->onPath = false;
  l4add(&tag.tree->spare, block);
}

void ClearPath(TAG4FILE& tag) {
  while (CursorLeaf(tag)) StepUp(tag);
  tag.tree->pastBottom = false;
}

void MarkChanged(TAG4FILE& tag, BLOCK4& block) {
  tag.tree->changedCount += !block.changed;
  block.changed = true;
  tag.tree->walk.leaf = nullptr;
}

int ReleaseLastNode(TAG4FILE& tag) {
  BLOCK4* block = CursorLeaf(tag);
  const int32_t position = block->position;
  int32_t& head = tag.indexFile->directory->freeHead;

  // The whole node is written, since the file may not reach that far yet.
  char freed[kNodeSize];
  memcpy(freed, &block->node, kNodeSize);
  memcpy(freed, &head, sizeof head);
  const int result = file4write(&tag.indexFile->file, position, freed, kNodeSize);
  if (result < 0) return result;
  head = position;
  StepUp(tag);
  ForgetSpare(tag, block);
  return 0;
}

void ForgetNodes(TAG4FILE& tag) {
  ClearPath(tag);
  for (BLOCK4* block : Items4<BLOCK4>(tag.tree->spare)) ForgetSpare(tag, block);
}

}  // namespace cdx

int tfile4update(TAG4FILE* tag) {
  if (env4failed(cdx::EnvOf(*tag))) return kDbErrUnacknowledged;
  TREE4& tree = *tag->tree;
  // Changed nodes were used lately, so the search for them is short from this end.
  for (const LIST4* list : {&tree.path, &tree.spare}) {
    for (void* item = l4last(list); item && tree.changedCount > 0; item = l4prev(list, item)) {
      if (int result = cdx::WriteIfChanged(*tag, *static_cast<BLOCK4*>(item))) return result;
    }
  }
  if (!tag->rootChanged) return 0;
  const int result =
      file4write(&tag->indexFile->file, tag->headerPosition, &tag->root, sizeof tag->root);
  tag->rootChanged = result != 0;
  return result;
}

int tfile4freeNodes(TAG4FILE* tag) {
  const int result = tfile4update(tag);
  if (result == 0) cdx::ForgetNodes(*tag);
  return result;
}
