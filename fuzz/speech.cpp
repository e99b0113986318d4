// The speech database: read, then each of its events requested, resolved and spoken.

#include <cstdlib>
#include <vector>

#include "fuzz/fuzz.h"
#include "mkdata/formats/speech_files.h"
#include "sound/speech.h"
#include "sound/speech/event_database.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kChannel = 2;
constexpr int kEventsSpoken = 16;

// Recordings to speak, numbered 1 to 3: two takes of one saying, and three variants of another.
std::vector<Bytes>& Headers() {
  static std::vector<Bytes> headers = [] {
    const Bytes bank = mkdata::SpeechBank(mkdata::Signal(2205, 0.25f));
    return std::vector<Bytes>{mkdata::Recordings(1, 2, {{bank, {1, 2}}, {bank, {3, 4}, 0}}).header,
                              mkdata::Variants(2, {bank, bank, bank}).header,
                              mkdata::Recordings(3, 0, {{bank, {}}}).header};
  }();
  return headers;
}

void Start() {
  SPCH_Init([](const SPCHSAMPLE&) {}, 3, 256);
  SPCH_SetAllocator([](size_t size, const char*) { return std::malloc(size); }, std::free, 8);
  for (Bytes& header : Headers()) SPCH_AddSampleHeader(header);
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  Start();
  if (SPCH_AddEventDB(input, kChannel) == 1) {
    const std::optional<speech::EventDatabase> database = speech::ReadEventDatabase(input);
    if (!database) __builtin_trap();  // it was just accepted
    int spoken = 0;
    for (const speech::Event& event : database->events) {
      if (spoken++ == kEventsSpoken) break;
      SPCH_Request({event.id, 0, -1, 1});
      if (SPCH_NextRequest(kChannel)) SPCH_StartPhrase(kChannel);
    }
  }
  SPCH_Shutdown();
}
