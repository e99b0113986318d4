// The dictionary coder's packing side: greedy, over hash chains of the last 32 KB.
#include <algorithm>
#include <bit>
#include <cstring>

#include "vaun/core/memory/memory.h"
#include "vaun/file/packing/pack.h"
#include "vaun/file/packing/pack_decoders.h"

namespace {

constexpr int kFarthestMatch = 32767;
constexpr int kRingSize = kFarthestMatch + 1;
constexpr int kShortestMatch = 3;
constexpr int kLongestMatch = 1028;
constexpr int kLongestLiteralRun = 112;
constexpr int kLiteralsInCommand = 3;

// Every candidate is tried in the first 32 KB, which settles the bytes of small files and packets.
// After that, speed matters more than the last per cent.
constexpr int kCandidatesInLargeFiles = 24;

struct Match {
  int length = 2;
  int distance = 0;
  int price = 2;  // the bytes of its command

  int gain() const { return length - price; }
};

Match PriceMatch(int length, int distance) {
  if (distance <= 1024 && length <= 10) return {length, distance, 2};
  if (distance <= 16384 && length <= 67) return {length, distance, 3};
  return {length, distance, 4};
}

int CommonLength(const uint8_t* first, const uint8_t* second, int limit) {
  static_assert(std::endian::native == std::endian::little);
  int length = 0;
  for (uint64_t words[2]; length + 8 <= limit; length += 8) {
    std::memcpy(&words[0], first + length, 8);
    std::memcpy(&words[1], second + length, 8);
    if (words[0] != words[1]) return length + std::countr_zero(words[0] ^ words[1]) / 8;
  }
  while (length < limit && first[length] == second[length]) ++length;
  return length;
}

// Earlier positions, chained by a hash of their first three bytes, the nearest first.
class MatchFinder {
 public:
  explicit MatchFinder(pack::Input source)
      : source_(source.data()),
        size_(source.size()),
        hash_bits_(std::clamp<int>(std::bit_width(source.size()), 8, 15)) {
    const int heads = 1 << hash_bits_;
    const size_t bytes = (heads + std::min(size_, kRingSize)) * sizeof(int);
    table_.reset(static_cast<int*>(MEM_alloc("hashtbl", bytes, MEM_defaultflags)));
    if (table_) links_ = std::fill_n(table_.get(), heads, -1);
  }

  bool ready() const { return table_ != nullptr; }

  void Remember(int position) {
    if (size_ - position < kShortestMatch) return;
    int& head = Head(position);
    links_[position % kRingSize] = head;
    head = position;
  }

  // The match that saves the most; of equals, the nearest.
  Match Find(int position) {
    Match best;
    const int limit = std::min(size_ - position, kLongestMatch);
    if (limit < kShortestMatch) return best;

    const uint8_t* here = source_ + position;
    const int oldest = std::max(position - kFarthestMatch, 0);
    int tries = position < kRingSize ? kRingSize : kCandidatesInLargeFiles;
    for (int candidate = Head(position); candidate >= oldest && tries > 0 && best.length < limit;
         candidate = links_[candidate % kRingSize], --tries) {
      const uint8_t* there = source_ + candidate;
      if (there[best.length] != here[best.length]) continue;
      const Match match = PriceMatch(CommonLength(there, here, limit), position - candidate);
      if (match.length > best.length && match.gain() > best.gain()) best = match;
    }
    return best;
  }

 private:
  int& Head(int position) {
    const uint8_t* bytes = source_ + position;
    const uint32_t three_bytes = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
    return table_.get()[three_bytes * 0x9E3779B1u >> (32 - hash_bits_)];
  }

  const uint8_t* source_;
  int size_;
  int hash_bits_;
  MemPtr<int> table_;
  int* links_ = nullptr;
};

// Counts every byte of the commands, and stores those that fit.
class CommandWriter {
 public:
  explicit CommandWriter(pack::Output output) : output_(output) {}

  size_t length() const { return length_; }

  void Header(int size) { Put(pack::kDictionaryType, pack::kMarker, size >> 16, size >> 8, size); }

  void Copy(pack::Input literals, const Match& match) {
    literals = LiteralRuns(literals);
    const int count = literals.size();
    const int back = match.distance - 1;
    if (match.price == 2) {
      Put((back >> 8) << 5 | (match.length - 3) << 2 | count, back);
    } else if (match.price == 3) {
      Put(pack::kMediumCopy | (match.length - 4), count << 6 | back >> 8, back);
    } else {
      const int length = match.length - 5;
      Put(pack::kLongCopy | (back >> 16) << 4 | (length >> 8) << 2 | count, back >> 8, back,
          length);
    }
    Append(literals);
  }

  void End(pack::Input literals) {
    literals = LiteralRuns(literals);
    Put(pack::kEndOfStream | literals.size());
    Append(literals);
  }

 private:
  // Writes all but the few that the next command can carry, and returns those.
  pack::Input LiteralRuns(pack::Input literals) {
    while (literals.size() > kLiteralsInCommand) {
      const size_t fours = std::min<size_t>(literals.size(), kLongestLiteralRun) / 4;
      Put(pack::kLiteralRun + fours - 1);
      Append(literals.first(fours * 4));
      literals = literals.subspan(fours * 4);
    }
    return literals;
  }

  void Put(auto... values) {
    const uint8_t bytes[] = {static_cast<uint8_t>(values)...};
    Append(bytes);
  }

  void Append(pack::Input bytes) {
    if (length_ + bytes.size() <= output_.size()) {
      std::copy(bytes.begin(), bytes.end(), output_.begin() + length_);
    }
    length_ += bytes.size();
  }

  pack::Output output_;
  size_t length_ = 0;
};

}  // namespace

int PACK_compress(std::span<const uint8_t> source, std::span<uint8_t> destination, bool write) {
  if (source.size() > kPackLargestSource) return 0;
  MatchFinder finder(source);
  if (!finder.ready()) return 0;

  write = write && destination.data();
  CommandWriter writer(write ? destination : pack::Output());
  const int size = source.size();
  writer.Header(size);

  int first_literal = 0;
  for (int position = 0; position < size;) {
    const Match match = finder.Find(position);
    if (match.gain() <= 0) {
      finder.Remember(position++);
      continue;
    }
    writer.Copy(source.subspan(first_literal, position - first_literal), match);
    first_literal = position + match.length;
    while (position < first_literal) finder.Remember(position++);
  }
  writer.End(source.subspan(first_literal));
  return write && writer.length() > destination.size() ? 0 : writer.length();
}
