// Reading the renderer's binary files: little-endian words and floats at offsets that are checked
// first, and the first thing found wrong with the file.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "vaun/geom/vector.h"

class FileReader {
 public:
  explicit FileReader(std::span<const uint8_t> file) : file_(file) {}

  const char* problem() const { return problem_; }
  bool Fail(const char* problem) {
    if (!problem_) problem_ = problem;
    return false;
  }
  bool Check(bool holds, const char* problem) { return holds || Fail(problem); }

  // Whether count bytes lie at offset inside the file.
  bool HoldsBytes(uint64_t offset, uint64_t count) const {
    return offset <= file_.size() && count <= file_.size() - offset;
  }
  // Whether count items of `size` bytes lie at offset, 4-aligned and inside the file.
  bool Holds(uint64_t offset, uint64_t count, uint64_t size, const char* what) {
    return Check(
        offset % 4 == 0 && count <= (uint64_t{1} << 32) && HoldsBytes(offset, count * size), what);
  }

  uint8_t Byte(uint64_t offset) const { return file_[offset]; }
  uint32_t Word(uint64_t offset) const {
    uint32_t value = 0;
    for (int byte = 3; byte >= 0; --byte) value = value << 8 | file_[offset + byte];
    return value;
  }
  int32_t Int(uint64_t offset) const { return static_cast<int32_t>(Word(offset)); }
  // No part of the game can draw with a number that is not finite, so reading one marks the file.
  float Float(uint64_t offset) const {
    const float value = std::bit_cast<float>(Word(offset));
    if (!std::isfinite(value) && !problem_) problem_ = "a number that is not finite";
    return value;
  }
  VECTOR3 Vector(uint64_t offset) const {
    return {Float(offset), Float(offset + 4), Float(offset + 8)};
  }
  void Bytes(uint64_t offset, void* out, size_t count) const {
    std::memcpy(out, file_.data() + offset, count);
  }

 private:
  std::span<const uint8_t> file_;
  mutable const char* problem_ = nullptr;  // set by a const read too
};

// Whether every index is at least 0 and below total.
inline bool IndicesInRange(std::span<const int32_t> indices, int64_t total) {
  for (int32_t index : indices)
    if (index < 0 || index >= total) return false;
  return true;
}
