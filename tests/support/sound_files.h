// Small banks and streams, put together tag by tag.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sound/format.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {

using Bytes = std::vector<uint8_t>;

inline Bytes operator+(const Bytes& left, const Bytes& right) {
  Bytes both(left.size() + right.size());
  std::ranges::copy(right, std::ranges::copy(left, both.begin()).out);
  return both;
}

inline Bytes Little(const std::vector<int>& numbers, int size) {
  Bytes bytes(numbers.size() * size);
  for (size_t i = 0; i < numbers.size(); ++i) BYTES_putle(&bytes[i * size], numbers[i], size);
  return bytes;
}

inline Bytes Pcm(const std::vector<int>& samples) { return Little(samples, 2); }

// With bytes, a region's tag points at them and a sample's tag holds them.
struct Setting {
  int tag;
  int value;
  Bytes bytes = {};
};
using Settings = std::vector<Setting>;

inline Bytes Tagged(const Settings& settings) {
  Bytes out;
  for (const auto& [tag, value, bytes] : settings) {
    Bytes payload(4);
    BYTES_putbe(payload.data(), value, 4);
    if (!bytes.empty() && tag < kRegionTagCount) {
      // The table goes into a tag that nobody reads, right behind the offset.
      out = out + Bytes{uint8_t(tag), 4, 0, 0, 0, 6, 0x7F, uint8_t(bytes.size())} + bytes;
      continue;
    }
    if (!bytes.empty()) payload = bytes;
    out = out + Bytes{uint8_t(tag), uint8_t(payload.size())} + payload;
  }
  return out;
}

// 16-bit mono at the default rate, unless the settings say otherwise.
struct TestRegion {
  Bytes data;
  Settings settings = {};
};

// A bank whose entry 0 has these regions, and whose entry 1 is missing.
inline Bytes MakeBank(const std::vector<TestRegion>& regions) {
  constexpr int kDataStart = 20;
  Bytes data, entry(kHeadSize);
  for (const TestRegion& region : regions) {
    Settings own, sample = {{kTagLength, static_cast<int>(region.data.size() / 2)},
                            {kTagData0, static_cast<int>(kDataStart + data.size())}};
    for (const Setting& setting : region.settings)
      (setting.tag < kRegionTagCount ? own : sample).push_back(setting);
    entry = entry + Tagged(own) + Bytes{kFiller, kSampleHeaderMark} + Tagged(sample) +
            Bytes{kNextRegionMark};
    data = data + region.data;
  }
  entry.back() = kEndMark;
  return Bytes{'B', 'N', 'K', 'l', 2, 0, 2, 0} +
         Little({0, static_cast<int>(8 + data.size()), 0}, 4) + data + entry;
}

inline Bytes Chunk(uint32_t tag, const Bytes& payload) {
  return Little({static_cast<int>(tag), static_cast<int>(8 + payload.size())}, 4) + payload;
}

inline Bytes HeaderChunk(const Settings& settings) {
  return Chunk(kHeaderChunk, Bytes(kHeadSize) + Tagged(settings) + Bytes{kEndMark});
}

inline Bytes DataChunk(int samples, const Bytes& data) {
  return Chunk(kDataChunk, Little({samples}, 4) + data);
}

inline Bytes EndChunk() { return Chunk(kEndChunk, {}); }

}  // namespace sound
