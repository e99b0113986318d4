#include "vaun/core/colour/palette_convert.h"

#include <numeric>

#include "vaun/core/memory/memory.h"

namespace {

constexpr int kTransparentEntry = 255;

constinit std::array<uint8_t, 256> remap = [] {
  std::array<uint8_t, 256> identity;
  std::iota(identity.begin(), identity.end(), 0);
  return identity;
}();

enum Layout { kRgb = 3, kBgra = 4 };  // each the size of an entry

uint8_t Widen(uint8_t component) { return (component * 255 + 32) / 63; }
uint8_t Narrow(uint8_t component) { return (component * 63 + 128) / 255; }
uint8_t Keep(uint8_t component) { return component; }

void Convert(int count, const void* source, Layout from, void* destination, Layout to,
             uint8_t (*scale)(uint8_t)) {
  const auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(destination);
  const int first = from == to ? 0 : 2;
  for (int entry = 0; entry < count; ++entry, in += from, out += to) {
    const uint8_t components[] = {in[first], in[1], in[2 - first]};  // it may convert in place
    for (int i = 0; i < 3; ++i) out[i] = scale(components[i]);
    if (to == kBgra) out[3] = entry == kTransparentEntry ? 0 : 255;
  }
}

}  // namespace

void PAL_6to8(int count, const void* source, void* destination) {
  Convert(count, source, kRgb, destination, kRgb, Widen);
}

void PAL_8to6(int count, const void* source, void* destination) {
  Convert(count, source, kRgb, destination, kRgb, Narrow);
}

void PAL_6tobgra(int count, const void* source, void* destination) {
  Convert(count, source, kRgb, destination, kBgra, Widen);
}

void PAL_8tobgra(int count, const void* source, void* destination) {
  Convert(count, source, kRgb, destination, kBgra, Keep);
}

void PAL_bgrato6(int count, const void* source, void* destination) {
  Convert(count, source, kBgra, destination, kRgb, Narrow);
}

void PAL_bgratorgb(int count, const void* source, void* destination) {
  Convert(count, source, kBgra, destination, kRgb, Keep);
}

const std::array<uint8_t, 256>& REMAP_table() { return remap; }

void REMAP_set(const void* source) { MEM_move(remap.data(), source, remap.size()); }
void REMAP_load(const void* source) { REMAP_set(source); }
void REMAP_save(void* destination) { MEM_move(destination, remap.data(), remap.size()); }

void REMAP_setpart(int count, const void* source) {
  if (count > 0 && count <= std::ssize(remap) / 2) MEM_move(&remap[count], source, count);
}
