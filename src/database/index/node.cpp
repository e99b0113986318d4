// Every leaf written here keeps one rule beyond the format's: a key shares no byte that the key
// before it dropped as padding. That is why a removal or a split never needs more room than it has.
#include "database/index/node.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "database/index/key_form.h"

namespace cdx {
namespace {

constexpr int kNumberSize = 4;
constexpr int kMinRecordBits = 12;
constexpr int kMaxInfoSize = 8;

int32_t ReadBigEndian(const char* bytes) {
  uint32_t value;
  memcpy(&value, bytes, sizeof value);
  return static_cast<int32_t>(__builtin_bswap32(value));
}

int BranchEntrySize(const TAG4FILE& tag) { return tag.keyLength + 2 * kNumberSize; }

char* BranchSlot(const TAG4FILE& tag, Node& branch, int index) {
  return const_cast<char*>(BranchKey(tag, branch, index));
}

uint32_t Mask(int bits) { return bits >= 32 ? UINT32_MAX : (uint32_t{1} << bits) - 1; }

uint32_t RecordMask(const LeafHead& head) {
  return head.recordMask[0] | uint32_t{head.recordMask[1]} << 16;
}

void SetRecordBits(LeafHead& head, int bits) {
  head.recordBits = bits;
  head.recordMask[0] = Mask(bits);
  head.recordMask[1] = Mask(bits) >> 16;
  head.infoSize = (bits + head.sharedBits + head.trailingBits + 7) / 8;
}

inline LeafInfo ReadInfo(const Node& leaf, int index) {
  // The eight bytes that end with the field always lie inside the node.
  const LeafHead& head = leaf.head;
  const char* end =
      reinterpret_cast<const char*>(&leaf) + offsetof(Node, area) + (index + 1) * head.infoSize;
  uint64_t bits;
  memcpy(&bits, end - sizeof bits, sizeof bits);
  bits >>= 8 * (sizeof bits - head.infoSize);
  const uint64_t counts = bits >> head.recordBits;
  return {static_cast<int32_t>(bits & RecordMask(head)), static_cast<int>(counts & head.sharedMask),
          static_cast<int>(counts >> head.sharedBits & head.trailingMask)};
}

void WriteInfo(Node& leaf, int index, LeafInfo info) {
  const LeafHead& head = leaf.head;
  const uint64_t counts = info.shared | info.trailing << head.sharedBits;
  const uint64_t bits = static_cast<uint32_t>(info.recNo) | counts << head.recordBits;
  memcpy(leaf.area + index * head.infoSize, &bits, head.infoSize);
}

int StoredBytes(const TAG4FILE& tag, LeafInfo info) {
  return tag.keyLength - info.shared - info.trailing;
}

int StoredBytes(const TAG4FILE& tag, const Node& leaf, int first, int end) {
  int bytes = 0;
  for (int i = first; i < end; ++i) bytes += StoredBytes(tag, ReadInfo(leaf, i));
  return bytes;
}

// Where the stored bytes of the last entry begin.
int KeysOffset(const Node& leaf) { return leaf.count * leaf.head.infoSize + leaf.head.freeBytes; }

// Gives every entry one more byte, until the record number fits.
bool WidenFor(Node& leaf, int32_t recNo) {
  while (static_cast<uint32_t>(recNo) > RecordMask(leaf.head)) {
    const Node narrow = leaf;
    LeafHead head = leaf.head;
    SetRecordBits(head, head.recordBits + 8);
    const int growth = leaf.count * (head.infoSize - narrow.head.infoSize);
    if (growth > head.freeBytes) return false;
    head.freeBytes -= growth;
    leaf.head = head;
    memset(leaf.area, 0, KeysOffset(leaf));
    for (int i = 0; i < leaf.count; ++i) WriteInfo(leaf, i, ReadInfo(narrow, i));
  }
  return true;
}

struct Packed {
  const char* key;
  LeafInfo info;
};

// Puts `added` in the place of `dropped` entries from `index` on.
bool Splice(const TAG4FILE& tag, Node& leaf, int index, int dropped,
            std::initializer_list<Packed> added) {
  const int infoSize = leaf.head.infoSize;
  const int addedCount = added.size();
  const int droppedBytes = StoredBytes(tag, leaf, index, index + dropped);
  int keyGrowth = -droppedBytes;
  for (const Packed& entry : added) keyGrowth += StoredBytes(tag, entry.info);
  const int growth = keyGrowth + (addedCount - dropped) * infoSize;
  if (growth > leaf.head.freeBytes) return false;

  const Node before = leaf;
  const int keys = KeysOffset(leaf);
  int top = kLeafArea - StoredBytes(tag, leaf, 0, index);
  memset(leaf.area + index * infoSize, 0, top - index * infoSize);
  memcpy(leaf.area + (index + addedCount) * infoSize, before.area + (index + dropped) * infoSize,
         (leaf.count - index - dropped) * infoSize);
  memcpy(leaf.area + keys - keyGrowth, before.area + keys, top - droppedBytes - keys);
  for (const Packed& entry : added) {
    const int bytes = StoredBytes(tag, entry.info);
    top -= bytes;
    memcpy(leaf.area + top, entry.key + entry.info.shared, bytes);
    WriteInfo(leaf, index++, entry.info);
  }
  leaf.count += addedCount - dropped;
  leaf.head.freeBytes -= growth;
  return true;
}

bool IsSoundHead(const TAG4FILE& tag, const LeafHead& head) {
  const auto countsKeyBytes = [&](int bits, uint8_t mask) {
    return bits <= 8 && mask == Mask(bits) && mask >= tag.keyLength;
  };
  return countsKeyBytes(head.sharedBits, head.sharedMask) &&
         countsKeyBytes(head.trailingBits, head.trailingMask) && head.infoSize <= kMaxInfoSize &&
         head.recordBits + head.sharedBits + head.trailingBits <= 8 * head.infoSize &&
         RecordMask(head) == Mask(head.recordBits);
}

bool IsSoundLeaf(const TAG4FILE& tag, const Node& leaf) {
  // An empty leaf may leave its head to the first insertion.
  if (leaf.count == 0 && leaf.head.freeBytes == 0) return true;
  if (!IsSoundHead(tag, leaf.head)) return false;

  int room = kLeafArea - KeysOffset(leaf);
  if (room < 0) return false;
  LeafWalk walk;
  Entry previous;
  for (int i = 0; i < leaf.count; ++i) {
    const LeafInfo info = ReadInfo(leaf, i);
    const int bytes = StoredBytes(tag, info);
    if (bytes < 0 || bytes > room || info.recNo < 1 || (i == 0 && info.shared > 0)) return false;
    room -= bytes;
    walk.MoveTo(tag, leaf, i);
    if (i > 0 && CompareEntries(tag, walk.key, info.recNo, previous) <= 0) return false;
    memcpy(previous.key, walk.key, tag.keyLength);
    previous.recNo = info.recNo;
  }
  return room == 0;
}

bool IsSoundBranch(const TAG4FILE& tag, const Node& branch) {
  if (branch.count == 0 || branch.count > BranchCapacity(tag)) return false;
  for (int i = 1; i < branch.count; ++i) {
    const int length = tag.keyLength + kNumberSize;
    if (memcmp(BranchKey(tag, branch, i - 1), BranchKey(tag, branch, i), length) >= 0) return false;
  }
  return true;
}

// Like memcmp. Most keys differ within their first eight bytes, which are compared as one number.
int ComparePrefix(const char* stored, std::string_view key) {
  if (key.size() >= sizeof(uint64_t)) {
    uint64_t words[2];
    memcpy(&words[0], stored, sizeof(uint64_t));
    memcpy(&words[1], key.data(), sizeof(uint64_t));
    if (words[0] != words[1]) {
      return __builtin_bswap64(words[0]) < __builtin_bswap64(words[1]) ? -1 : 1;
    }
  }
  return memcmp(stored, key.data(), key.size());
}

Bound SearchBranch(const TAG4FILE& tag, const Node& branch, std::string_view key, int64_t recNo) {
  int low = 0;
  for (int high = branch.count - 1; low < high;) {
    const int middle = (low + high) / 2;
    const int order = ComparePrefix(BranchKey(tag, branch, middle), key);
    if (order < 0 || (order == 0 && RecNoAt(tag, branch, middle) < recNo)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return {low};
}

// No key is rebuilt. An entry that shares more with the one before than that one matched of `key`
// compares like it, so most entries are passed on their bit fields alone.
Bound SearchLeaf(const TAG4FILE& tag, const Node& leaf, std::string_view key, int64_t recNo) {
  const int length = key.size();
  const char* stored = leaf.area + kLeafArea;
  int matched = 0;
  for (int index = 0; index < leaf.count; ++index) {
    const LeafInfo info = ReadInfo(leaf, index);
    const int bytes = StoredBytes(tag, info);
    stored -= bytes;
    if (info.shared <= matched) {
      for (matched = info.shared; matched < length; ++matched) {
        const int at = matched - info.shared;
        const char byte = at < bytes ? stored[at] : tag.pad;
        if (byte > key[matched]) return {index};
        if (byte < key[matched]) break;
      }
    }
    if (matched == length && info.recNo >= recNo) return {index, true};
  }
  return {leaf.count};
}

bool MoveLeafTail(const TAG4FILE& tag, Node& leaf, int first, Node& sibling) {
  sibling.head = leaf.head;
  sibling.head.freeBytes = kLeafArea;
  LeafWalk walk;
  for (int i = first; i < leaf.count; ++i) {
    walk.MoveTo(tag, leaf, i);
    LeafInfo info = walk.info;
    if (i == first) {
      const int lent = i + 1 < leaf.count ? ReadInfo(leaf, i + 1).shared : 0;
      info.shared = 0;
      info.trailing = std::min(CountTrailing(tag, walk.key), tag.keyLength - lent);
    }
    if (!AppendToLeaf(tag, sibling, walk.key, info)) return false;
  }
  return Splice(tag, leaf, first, leaf.count - first, {});
}

}  // namespace

Entry::Entry(const TAG4FILE& tag, const void* entryKey, int32_t entryRecNo) : recNo(entryRecNo) {
  memcpy(key, entryKey, tag.keyLength);
}

int CompareEntries(const TAG4FILE& tag, const char* key, int32_t recNo, const Entry& other) {
  const int order = memcmp(key, other.key, tag.keyLength);
  return order != 0 ? order : (recNo > other.recNo) - (recNo < other.recNo);
}

Entry EntryAt(const TAG4FILE& tag, const Node& node, int index) {
  if (node.isLeaf()) {
    LeafWalk walk;
    walk.MoveTo(tag, node, index);
    return Entry(tag, walk.key, walk.info.recNo);
  }
  Entry entry(tag, BranchKey(tag, node, index), RecNoAt(tag, node, index));
  entry.child = BranchChild(tag, node, index);
  return entry;
}

int32_t RecNoAt(const TAG4FILE& tag, const Node& node, int index) {
  if (node.isLeaf()) return ReadInfo(node, index).recNo;
  return ReadBigEndian(BranchKey(tag, node, index) + tag.keyLength);
}

Bound SearchNode(const TAG4FILE& tag, const Node& node, std::string_view key, int64_t recNo) {
  return node.isLeaf() ? SearchLeaf(tag, node, key, recNo) : SearchBranch(tag, node, key, recNo);
}

bool IsSound(const TAG4FILE& tag, const Node& node) {
  return node.isLeaf() ? IsSoundLeaf(tag, node) : IsSoundBranch(tag, node);
}

const char* BranchKey(const TAG4FILE& tag, const Node& branch, int index) {
  return reinterpret_cast<const char*>(&branch) + offsetof(Node, head) +
         index * BranchEntrySize(tag);
}

int32_t BranchChild(const TAG4FILE& tag, const Node& branch, int index) {
  return ReadBigEndian(BranchKey(tag, branch, index) + tag.keyLength + kNumberSize);
}

void SetBranchEntry(const TAG4FILE& tag, Node& branch, int index, const Entry& entry) {
  char* slot = BranchSlot(tag, branch, index);
  memcpy(slot, entry.key, tag.keyLength);
  WriteBigEndian(entry.recNo, slot + tag.keyLength, kNumberSize);
  WriteBigEndian(entry.child, slot + tag.keyLength + kNumberSize, kNumberSize);
}

void InsertIntoBranch(const TAG4FILE& tag, Node& branch, int index, const Entry& entry) {
  memmove(BranchSlot(tag, branch, index + 1), BranchKey(tag, branch, index),
          (branch.count - index) * BranchEntrySize(tag));
  ++branch.count;
  SetBranchEntry(tag, branch, index, entry);
}

void RemoveFromBranch(const TAG4FILE& tag, Node& branch, int index) {
  --branch.count;
  memmove(BranchSlot(tag, branch, index), BranchKey(tag, branch, index + 1),
          (branch.count - index) * BranchEntrySize(tag));
  memset(BranchSlot(tag, branch, branch.count), 0, BranchEntrySize(tag));
}

void LeafWalk::MoveTo(const TAG4FILE& tag, const Node& node, int wanted) {
  if (leaf != &node || index > wanted) {
    leaf = &node;
    index = -1;
    offset = kLeafArea;
  }
  while (index < wanted) {
    info = ReadInfo(node, ++index);
    const int bytes = StoredBytes(tag, info);
    offset -= bytes;
    memcpy(key + info.shared, node.area + offset, bytes);
    if (info.trailing > 0) memset(key + info.shared + bytes, tag.pad, info.trailing);
  }
}

void StartLeaf(const TAG4FILE& tag, Node& leaf, int recordBits) {
  const int countBits = std::bit_width<unsigned>(tag.keyLength);
  recordBits = std::max(recordBits, kMinRecordBits);
  while ((recordBits + 2 * countBits) % 8 != 0) ++recordBits;

  leaf.count = 0;
  leaf.head.freeBytes = kLeafArea;
  leaf.head.sharedBits = leaf.head.trailingBits = countBits;
  leaf.head.sharedMask = leaf.head.trailingMask = Mask(countBits);
  SetRecordBits(leaf.head, recordBits);
  memset(leaf.area, 0, sizeof leaf.area);
}

int CountTrailing(const TAG4FILE& tag, const char* key) {
  if (tag.keepsPads) return 0;
  int length = tag.keyLength;
  while (length > 0 && key[length - 1] == tag.pad) --length;
  return tag.keyLength - length;
}

int CountShared(const char* key, const char* other, int limit) {
  return std::mismatch(key, key + limit, other).first - key;
}

bool AppendToLeaf(const TAG4FILE& tag, Node& leaf, const char* key, LeafInfo info) {
  const int bytes = StoredBytes(tag, info);
  if (bytes + leaf.head.infoSize > leaf.head.freeBytes) return false;
  memcpy(leaf.area + KeysOffset(leaf) - bytes, key + info.shared, bytes);
  WriteInfo(leaf, leaf.count++, info);
  leaf.head.freeBytes -= bytes + leaf.head.infoSize;
  return true;
}

bool InsertIntoLeaf(const TAG4FILE& tag, Node& leaf, int index, const Entry& entry) {
  if (!WidenFor(leaf, entry.recNo)) return false;

  const bool isLast = index == leaf.count;
  LeafInfo info{entry.recNo, 0, CountTrailing(tag, entry.key)};
  if (!isLast)
    info.trailing = std::min(info.trailing, tag.keyLength - ReadInfo(leaf, index).shared);

  LeafWalk neighbour;
  const auto sharedWithNeighbour = [&](int at) {
    neighbour.MoveTo(tag, leaf, at);
    const int limit = tag.keyLength - std::max(info.trailing, neighbour.info.trailing);
    return CountShared(entry.key, neighbour.key, limit);
  };
  if (index > 0) info.shared = sharedWithNeighbour(index - 1);
  if (isLast) return AppendToLeaf(tag, leaf, entry.key, info);

  const int shared = sharedWithNeighbour(index);
  const LeafInfo following{neighbour.info.recNo, shared, neighbour.info.trailing};
  return Splice(tag, leaf, index, 1, {{entry.key, info}, {neighbour.key, following}});
}

bool RemoveFromLeaf(const TAG4FILE& tag, Node& leaf, int index) {
  if (index + 1 == leaf.count) return Splice(tag, leaf, index, 1, {});

  LeafWalk following;
  following.MoveTo(tag, leaf, index + 1);
  following.info.shared = std::min(following.info.shared, ReadInfo(leaf, index).shared);
  return Splice(tag, leaf, index, 2, {{following.key, following.info}});
}

bool MoveTail(const TAG4FILE& tag, Node& node, int first, Node& sibling) {
  sibling.attribute = node.attribute = node.isLeaf() ? kLeaf : kBranch;
  if (node.isLeaf()) return MoveLeafTail(tag, node, first, sibling);

  sibling.count = node.count - first;
  node.count = first;
  const int bytes = sibling.count * BranchEntrySize(tag);
  memcpy(BranchSlot(tag, sibling, 0), BranchKey(tag, node, first), bytes);
  memset(BranchSlot(tag, node, first), 0, bytes);
  return true;
}

}  // namespace cdx
