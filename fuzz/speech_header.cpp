// The headers of speech recordings, which the streamer numbers and reads its offsets from.

#include <cstdlib>
#include <vector>

#include "fuzz/fuzz.h"
#include "sound/speech.h"

void FUZZ_Input(FuzzBytes input) {
  SPCH_Init([](const SPCHSAMPLE&) {}, 3, 256);
  SPCH_SetAllocator([](size_t size, const char*) { return std::malloc(size); }, std::free, 8);
  // The streamer keeps the header, and writes to it.
  std::vector<uint8_t> header(input.begin(), input.end());
  SPCH_AddSampleHeader(header);
  SPCH_Shutdown();
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  return {{1, 0, 7, 0, 0, 1, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0},
          {3, 0, 7, 0, 2, 3, 1, 0, 4, 0, 0x0F, 0x00, 1, 0, 2, 0, 3, 0}};
}
