// Packed data, through each of the packer's five decoders as the header names it.

#include <vector>

#include "fuzz/fuzz.h"
#include "vaun/file/packing/pack.h"

namespace {

// A damaged header may state up to 16 MB; the game then allocates as much, so the target does too.
constexpr int kLargestOutput = 1 << 24;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  const int size = FILE_unpackedsize(input);
  if (size <= 0 || size > kLargestOutput) return;
  // One byte more than stated, which the decoders must leave alone.
  std::vector<uint8_t> output(size + 1, 0xA5);
  const int unpacked = FILE_unpack(input, output);
  if (unpacked > size || output[size] != 0xA5) __builtin_trap();
  FILE_unpackto(input, std::span(output).first(size));
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  std::vector<uint8_t> plain;
  for (int i = 0; i < 4000; ++i) plain.push_back(i % 7 == 0 ? i * 13 : "Kov Zuno 2000 "[i % 14]);
  std::vector<uint8_t> packed(PACK_bound(plain.size()));
  packed.resize(PACK_compress(plain, packed));
  return {packed};
}
