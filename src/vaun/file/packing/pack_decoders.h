// The five decoders behind FILE_unpack. Each must fill `output` exactly, and returns false for a
// stream that is cut, corrupt, or holds more or less than that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pack {

using Input = std::span<const uint8_t>;
using Output = std::span<uint8_t>;

constexpr uint8_t kDictionaryType = 0x10;
constexpr uint8_t kMarker = 0xFB;
constexpr size_t kHeaderSize = 5;

// The first bytes of the dictionary coder's commands, in rising order.
constexpr int kMediumCopy = 0x80;
constexpr int kLongCopy = 0xC0;
constexpr int kLiteralRun = 0xE0;
constexpr int kEndOfStream = 0xFC;

bool DecodeDictionary(Input input, Output output);
bool DecodeColourBlocks(Input input, Output output);
bool DecodeHuffman(Input input, Output output);
bool DecodeBytePairs(Input input, Output output);
bool DecodeRunsAndNibbles(Input input, Output output);

}  // namespace pack
