// The headers of speech recordings, which the streamer numbers and reads its offsets from.

#include <cstdlib>
#include <vector>

#include "fuzz/fuzz.h"
#include "mkdata/formats/speech_files.h"
#include "sound/speech.h"

void FUZZ_Input(FuzzBytes input) {
  SPCH_Init([](const SPCHSAMPLE&) {}, 3, 256);
  SPCH_SetAllocator([](size_t size, const char*) { return std::malloc(size); }, std::free, 8);
  // The streamer keeps the header, and writes to it.
  std::vector<uint8_t> header(input.begin(), input.end());
  SPCH_AddSampleHeader(header);
  SPCH_Shutdown();
}

// Headers as the data build writes them: takes with attributes, and variants.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  const mkdata::Bytes bank = mkdata::SpeechBank(mkdata::Signal(2205, 0.25f));
  return {mkdata::Recordings(1, 2, {{bank, {1, 2}}, {bank, {3, 4}, 0}}).header,
          mkdata::Variants(2, {bank, bank, bank}).header};
}
