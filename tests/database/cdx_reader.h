// Reads a .CDX file from its bytes alone, sharing nothing with the engine, and checks every rule of
// the format on the way.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_drive.h"

class CdxReader {
 public:
  using Entry = std::pair<std::string, int>;
  using Entries = std::vector<Entry>;

  explicit CdxReader(const char* name) : bytes_(ReadScratchText(name)) {
    for (const auto& [key, header] : ReadTree(0, ' '))
      headers_[key.substr(0, key.find(' '))] = header;
  }

  Entries Tag(const std::string& name, char pad) { return ReadTree(headers_.at(name), pad); }

  // Once every tag has been read: each block is a header, a node or free, and only one of these.
  void ExpectNoLostBlocks() {
    for (int free = Little(4, 4); free != 0 && Claim(free);) free = Little(free, 4);
    EXPECT_EQ(claimed_.size() * 512, bytes_.size());
  }

 private:
  int64_t Little(size_t at, int size) const {
    int64_t value = 0;
    while (size-- > 0) value = value << 8 | bytes_.at(at + size);
    return value;
  }

  int Big(size_t at) const { return __builtin_bswap32(Little(at, 4)); }

  bool Claim(int block) {
    const bool isNew = claimed_.insert(block).second;
    EXPECT_TRUE(isNew) << block;
    return isNew;
  }

  Entries ReadTree(int header, char pad) {
    Claim(header);
    Claim(header + 512);
    keyLength_ = Little(header + 12, 2);
    pad_ = pad;
    levels_.clear();
    Entries entries;
    ReadNode(Little(header, 4), 0, entries);
    for (const auto& [depth, nodes] : levels_) {
      for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(int32_t(Little(nodes[i] + 4, 4)), i > 0 ? nodes[i - 1] : -1);
        EXPECT_EQ(int32_t(Little(nodes[i] + 8, 4)), i + 1 < nodes.size() ? nodes[i + 1] : -1);
      }
    }
    return entries;
  }

  void ReadNode(int node, int depth, Entries& entries) {
    if (!Claim(node)) return;
    levels_[depth].push_back(node);
    const int attribute = Little(node, 2);
    const int count = Little(node + 2, 2);
    EXPECT_EQ(attribute & ~2, depth == 0);
    ASSERT_TRUE(count > 0 || attribute == 3);
    if (attribute & 2) return ReadLeaf(node, count, entries);

    size_t at = node + 12;
    for (int i = 0; i < count; ++i, at += keyLength_ + 8) {
      ReadNode(Big(at + keyLength_ + 4), depth + 1, entries);
      EXPECT_EQ(entries.back(), Entry(bytes_.substr(at, keyLength_), Big(at + keyLength_)));
    }
    ExpectZeros(at, node + 512);
  }

  void ReadLeaf(int node, int count, Entries& entries) {
    const int recordBits = bytes_[node + 20];
    const int countBits = bytes_[node + 21];
    const int infoSize = bytes_[node + 23];
    EXPECT_EQ(recordBits + countBits + bytes_[node + 22], 8 * infoSize);
    EXPECT_EQ(Little(node + 14, 4), (int64_t{1} << recordBits) - 1);
    std::string key;
    size_t end = node + 512;
    for (int i = 0; i < count; ++i) {
      const int64_t info = Little(node + 24 + i * infoSize, infoSize);
      const size_t shared = info >> recordBits & bytes_[node + 18];
      const size_t trailing = info >> (recordBits + countBits) & bytes_[node + 19];
      ASSERT_LE(shared, key.size());
      const size_t stored = keyLength_ - shared - trailing;
      end -= stored;
      key = key.substr(0, shared) + bytes_.substr(end, stored);
      entries.emplace_back(key + std::string(trailing, pad_), info & Little(node + 14, 4));
    }
    const size_t infoEnd = node + 24 + count * infoSize;
    EXPECT_EQ(Little(node + 12, 2), int64_t(end - infoEnd));
    ExpectZeros(infoEnd, end);
  }

  void ExpectZeros(size_t from, size_t to) const {
    EXPECT_GE(bytes_.find_first_not_of('\0', from), to);
  }

  std::string bytes_;
  std::map<std::string, int> headers_;
  std::set<int> claimed_;
  std::map<int, std::vector<int>> levels_;
  size_t keyLength_ = 0;
  char pad_ = ' ';
};
