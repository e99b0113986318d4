// Movies of flat greys, from 0 to 127.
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

  // A key frame that is white where a macroblock's column and row are both odd, else black.
  GreyMovie& Dots() {
    std::string two_rows;
    for (int i = 0; i < header_.width / 8; ++i)
      two_rows += Coded(i >= header_.width / 16 && i % 2 ? 127 : 0);
    return Frame(kPvlKeyFrame, two_rows, header_.width / 8);
  }

  // A delta frame that copies its reference: all blocks, no motion, nothing added.
  GreyMovie& Repeat() { return Frame(kPvlDeltaFrame, "100000000"); }

  // For the frames that follow.
  GreyMovie& Lasting(uint32_t frame_milliseconds) {
    header_.duration = frame_milliseconds << 16;
    return *this;
  }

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

  // `pattern` is the bits of so many macroblocks, which repeat.
  GreyMovie& Frame(uint32_t tag, const std::string& pattern, int macroblocks = 1) {
    const size_t count =
        pattern.size() / macroblocks * (header_.width / 16) * (header_.height / 16);
    std::vector<uint8_t> chunk(sizeof header_ + (count / 32 + 1) * 4);
    header_.tag = tag;
    header_.chunk_size = chunk.size();
    std::memcpy(chunk.data(), &header_, sizeof header_);
    for (size_t i = 0; i < count; ++i)
      chunk[sizeof header_ + (i / 8 ^ 1)] |= (pattern[i % pattern.size()] == '1') << (7 - i % 8);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return *this;
  }

  PVLHEADER header_;
};
