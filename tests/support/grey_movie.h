// Movies whose frames are one flat grey each, from 0 to 127.
#pragma once

#include <bitset>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "vaun/video/pvl_format.h"

class GreyMovie {
 public:
  GreyMovie(int16_t width, int16_t height, uint32_t frame_milliseconds)
      : header_{.duration = frame_milliseconds << 16, .width = width, .height = height} {}

  GreyMovie& Key(int grey) { return Frame(kPvlKeyFrame, Coded(grey)); }
  GreyMovie& Extra(int grey) { return Frame(kPvlExtraFrame, "00" + Coded(grey)); }

  // A delta frame that copies its reference: all blocks, no motion, nothing added.
  GreyMovie& Repeat() { return Frame(kPvlDeltaFrame, "100000000"); }

  GreyMovie& Sound() {
    bytes.insert(bytes.end(), {'S', 'C', 'D', 'l', 12, 0, 0, 0, 0, 0, 0, 0});
    return *this;
  }

  std::vector<uint8_t> bytes;

 private:
  // Each block is its mean and an end of block.
  static std::string Coded(int grey) {
    std::string bits;
    for (const int mean : {grey, grey, grey, grey, 64, 64})
      bits += std::bitset<8>(2 * (mean - 64)).to_string() + "10";
    return bits;
  }

  GreyMovie& Frame(uint32_t tag, const std::string& macroblock) {
    const size_t count = macroblock.size() * (header_.width / 16) * (header_.height / 16);
    std::vector<uint8_t> chunk(sizeof header_ + (count / 32 + 1) * 4);
    header_.tag = tag;
    header_.chunk_size = chunk.size();
    std::memcpy(chunk.data(), &header_, sizeof header_);
    for (size_t i = 0; i < count; ++i)
      chunk[sizeof header_ + (i / 8 ^ 1)] |= (macroblock[i % macroblock.size()] == '1')
                                             << (7 - i % 8);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return *this;
  }

  PVLHEADER header_;
};
