#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "vaun/core/memory/memory.h"
#include "vaun/file/packing/pack.h"

namespace {

// A dithered 640 x 480 backdrop in 5-6-5: many short matches, the packer's hardest usual case.
std::vector<uint8_t> Backdrop() {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int level = 60 * (1 + std::sin(std::hypot(x, y) / 90)) + (x * 5 + y * 3) % 8;
      const int pixel = level / 16 << 11 | level / 6 << 5 | level / 4;
      bytes.push_back(pixel);
      bytes.push_back(pixel >> 8);
    }
  }
  return bytes;
}

void PackPicture(benchmark::State& state, bool unpack) {
  static const int heap = MEM_startup();
  benchmark::DoNotOptimize(heap);
  std::vector<uint8_t> picture = Backdrop();
  std::vector<uint8_t> packed(PACK_bound(picture.size()));
  packed.resize(PACK_compress(picture, packed));
  for (auto _ : state) {
    benchmark::DoNotOptimize(unpack ? FILE_unpack(packed, picture)
                                    : PACK_compress(picture, packed));
  }
  state.SetBytesProcessed(state.iterations() * picture.size());
  state.counters["ratio"] = static_cast<double>(packed.size()) / picture.size();
}
BENCHMARK_CAPTURE(PackPicture, pack, false);
BENCHMARK_CAPTURE(PackPicture, unpack, true);

}  // namespace
