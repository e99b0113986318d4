// A .hdr file: where the recordings of one saying lie in their data, what sets them apart, and
// which were used lately. The last is kept in the file's own bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace speech {

class Recordings {
 public:
  struct Extent {
    uint32_t offset;
    uint32_t size;
  };

  // Nothing for a file that is damaged or has been used. Where the recordings come in groups, one
  // for each match, `seed` picks the group.
  static std::optional<Recordings> Open(std::span<uint8_t> file, uint32_t seed);

  int id() const;
  int kind() const;
  int count() const;
  bool HasVariant(int variant) const;

  // -1 when the recordings have no such attribute.
  int Attribute(int recording, size_t which) const;
  Extent ExtentOf(int recording, int variant) const;
  // `variant` is negative for a part that has none.
  bool IsAvailable(int recording, int variant) const;

  // 1 for the last one used, and so on; 0 when it was not used lately.
  int Age(int recording) const;
  void MarkUsed(int recording);

 private:
  size_t entry_size() const;
  bool is_used_up() const;
  uint32_t copy_size() const;
  const uint8_t* Entry(int recording) const;
  bool IsAlias(int recording) const;
  uint32_t Offset(int recording) const;
  bool HasSoundTable() const;

  std::span<uint8_t> file_;
  std::span<uint8_t> ring_;  // the next position to write, then the recordings
  std::span<uint8_t> bits_;
};

}  // namespace speech
