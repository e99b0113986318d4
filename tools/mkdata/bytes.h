// A file in the making.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mkdata {

using Bytes = std::vector<uint8_t>;

static_assert(std::endian::native == std::endian::little, "records are stored as they lie");

inline void Append(Bytes& bytes, std::span<const uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

inline Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Appends a number or a stored record; name the type, as in Put<uint16_t>(bytes, width).
template <typename Stored>
void Put(Bytes& bytes, const std::type_identity_t<Stored>& value) {
  const size_t offset = bytes.size();
  bytes.resize(offset + sizeof value);
  std::memcpy(&bytes[offset], &value, sizeof value);
}

// Fills in a value that was not known when its place was written.
template <typename Stored>
void PutAt(Bytes& bytes, size_t offset, const std::type_identity_t<Stored>& value) {
  std::memcpy(&bytes[offset], &value, sizeof value);
}

inline void Align(Bytes& bytes, size_t multiple) {
  bytes.resize((bytes.size() + multiple - 1) / multiple * multiple);
}

}  // namespace mkdata
