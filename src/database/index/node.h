// One 512-byte node of a tag's tree, as it is stored.
//
// A branch holds whole entries: a key, a record number and a child's position, the numbers
// big-endian. The key and the record number are those of the last entry below that child.
//
// A leaf is compressed. From the front grows an array of bit fields, one an entry: its record
// number, how many bytes its key shares with the key before, and how many pad bytes end it. What is
// left of each key is packed from the back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "database/index/tag.h"

namespace cdx {

constexpr int kNodeSize = 512;
constexpr int kBranchArea = 500;
constexpr int kLeafArea = 488;
constexpr int32_t kNoNode = -1;

enum NodeAttribute : uint16_t { kBranch = 0, kRoot = 1, kLeaf = 2 };

struct LeafHead {
  uint16_t freeBytes;
  uint16_t recordMask[2];
  uint8_t sharedMask;
  uint8_t trailingMask;
  uint8_t recordBits;
  uint8_t sharedBits;
  uint8_t trailingBits;
  uint8_t infoSize;
};

struct Node {
  uint16_t attribute = kBranch;
  uint16_t count = 0;
  int32_t left = kNoNode;
  int32_t right = kNoNode;
  LeafHead head{};  // a branch's entries start here
  char area[kLeafArea]{};

  bool isLeaf() const { return attribute >= kLeaf; }
};
static_assert(sizeof(Node) == kNodeSize && offsetof(Node, head) == 12 &&
              offsetof(Node, area) == 24);

// An entry outside any node.
struct Entry {
  Entry() = default;
  Entry(const TAG4FILE& tag, const void* entryKey, int32_t entryRecNo);

  char key[kDbMaxKeyLength];
  int32_t recNo = 0;
  int32_t child = kNoNode;
};

// The stored order: by key, then by record number.
int CompareEntries(const TAG4FILE& tag, const char* key, int32_t recNo, const Entry& other);

// `node` must have the entry.
Entry EntryAt(const TAG4FILE& tag, const Node& node, int index);
int32_t RecNoAt(const TAG4FILE& tag, const Node& node, int index);

// The first entry that is not before (`key`, `recNo`), when only as many bytes are compared as
// `key` has. If there is none: a branch's last entry, or a leaf's count.
struct Bound {
  int index;
  bool hasKey = false;  // it is a leaf's entry, and begins with the key
};
Bound SearchNode(const TAG4FILE& tag, const Node& node, std::string_view key, int64_t recNo);

// Whether bytes from a file are a node of this tag: every count in range, the entries in order.
// Nothing else here checks.
bool IsSound(const TAG4FILE& tag, const Node& node);

// ---- Branches.

inline int BranchCapacity(const TAG4FILE& tag) { return kBranchArea / (tag.keyLength + 8); }
const char* BranchKey(const TAG4FILE& tag, const Node& branch, int index);
int32_t BranchChild(const TAG4FILE& tag, const Node& branch, int index);
void SetBranchEntry(const TAG4FILE& tag, Node& branch, int index, const Entry& entry);
// The branch must have room.
void InsertIntoBranch(const TAG4FILE& tag, Node& branch, int index, const Entry& entry);
void RemoveFromBranch(const TAG4FILE& tag, Node& branch, int index);

// ---- Leaves.

struct LeafInfo {
  int32_t recNo;
  int shared;
  int trailing;
};

// Rebuilds the keys of a leaf, one from another.
struct LeafWalk {
  // Goes on from the last entry visited if it can. Set `leaf` to null when that leaf changes.
  void MoveTo(const TAG4FILE& tag, const Node& node, int wanted);

  const Node* leaf = nullptr;
  int index = -1;
  int offset = 0;  // of the entry's stored bytes in the area
  LeafInfo info{};
  char key[kDbMaxKeyLength];
};

// Makes `leaf` empty, with at least `recordBits` for a record number. Links and attribute stay.
void StartLeaf(const TAG4FILE& tag, Node& leaf, int recordBits);
// The pad bytes at the end of `key` that need not be stored.
int CountTrailing(const TAG4FILE& tag, const char* key);
int CountShared(const char* key, const char* other, int limit);

// These answer false, with the entries as they were, when the leaf has no room.
bool AppendToLeaf(const TAG4FILE& tag, Node& leaf, const char* key, LeafInfo info);
bool InsertIntoLeaf(const TAG4FILE& tag, Node& leaf, int index, const Entry& entry);
bool RemoveFromLeaf(const TAG4FILE& tag, Node& leaf, int index);

// Moves the entries from `first` on into the empty node `sibling`. Neither is the root afterwards.
bool MoveTail(const TAG4FILE& tag, Node& node, int first, Node& sibling);

}  // namespace cdx
