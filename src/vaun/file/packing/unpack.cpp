#include <numeric>
#include <optional>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/file/packing/pack.h"
#include "vaun/file/packing/pack_decoders.h"

namespace {

constexpr uint8_t kOtherMarker = 0x32;
constexpr int kSizeBytes = 3;

// When an odd type has a second size field, which is the one that counts.
enum class LongHeader { kNever, kAlways, kWithUsualMarker };

struct Method {
  uint8_t type;
  bool (*decode)(pack::Input, pack::Output);
  LongHeader long_header;
  int summing_passes;
};

constexpr Method kMethods[] = {
    {pack::kDictionaryType, pack::DecodeDictionary, LongHeader::kAlways, 0},
    {0x18, pack::DecodeColourBlocks, LongHeader::kNever, 0},
    {0x30, pack::DecodeHuffman, LongHeader::kAlways, 0},
    {0x32, pack::DecodeHuffman, LongHeader::kAlways, 1},
    {0x34, pack::DecodeHuffman, LongHeader::kAlways, 2},
    {0x46, pack::DecodeBytePairs, LongHeader::kWithUsualMarker, 0},
    {0x4A, pack::DecodeRunsAndNibbles, LongHeader::kNever, 0},
};

struct PACKHEADER {
  const Method* method;
  bool usual_marker;
  size_t unpacked_size;
  pack::Input stream;
};

std::optional<PACKHEADER> ReadHeader(pack::Input packed) {
  if (packed.size() < pack::kHeaderSize) return std::nullopt;
  const bool usual_marker = packed[1] == pack::kMarker;
  if (!usual_marker && packed[1] != kOtherMarker) return std::nullopt;

  for (const Method& method : kMethods) {
    if (method.type != (packed[0] & 0xFE)) continue;
    const bool may_be_long = method.long_header == LongHeader::kAlways ||
                             (method.long_header == LongHeader::kWithUsualMarker && usual_marker);
    const size_t length = pack::kHeaderSize + (may_be_long && (packed[0] & 1) ? kSizeBytes : 0);
    if (packed.size() < length) break;
    return PACKHEADER{&method, usual_marker, BYTES_getbe(&packed[length - kSizeBytes], kSizeBytes),
                      packed.subspan(length)};
  }
  return std::nullopt;
}

}  // namespace

int FILE_unpackedsize(std::span<const uint8_t> packed) {
  const auto header = ReadHeader(packed);
  return header ? header->unpacked_size : 0;
}

int FILE_unpack(std::span<const uint8_t> packed, std::span<uint8_t> destination) {
  const auto header = ReadHeader(packed);
  if (!header || header->unpacked_size == 0 || header->unpacked_size > destination.size()) return 0;

  const pack::Output output = destination.first(header->unpacked_size);
  if (!header->method->decode(header->stream, output)) return 0;

  const int passes = header->usual_marker ? header->method->summing_passes : 0;
  for (int pass = 0; pass < passes; ++pass) {
    std::partial_sum(output.begin(), output.end(), output.begin());
  }
  return output.size();
}

int FILE_unpackto(std::span<const uint8_t> packed, std::span<uint8_t> destination) {
  return FILE_unpack(packed, destination);
}
