// The speech database: read, then each of its events requested, resolved and spoken.

#include <cstdlib>
#include <vector>

#include "fuzz/fuzz.h"
#include "sound/speech.h"
#include "sound/speech/event_database.h"
#include "vaun/core/algorithms/bytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kChannel = 2;
constexpr int kEventsSpoken = 16;

// Two recordings to speak: a header of 8 bytes, the size and variants, and one offset.
std::vector<Bytes>& Headers() {
  static std::vector<Bytes> headers = {{1, 0, 7, 0, 0, 1, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0},
                                       {2, 0, 7, 0, 0, 1, 0, 0, 1, 0, 0xFF, 0xFF, 0, 0}};
  return headers;
}

void Start() {
  SPCH_Init([](const SPCHSAMPLE&) {}, 3, 256);
  SPCH_SetAllocator([](size_t size, const char*) { return std::malloc(size); }, std::free, 8);
  for (Bytes& header : Headers()) SPCH_AddSampleHeader(header);
}

Bytes Little(std::initializer_list<int> numbers, int width) {
  Bytes bytes(numbers.size() * width);
  uint8_t* next = bytes.data();
  for (const int number : numbers) next = BYTES_putle(next, number, width);
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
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

// One event of project 1 that says recording 1, as the game's tools lay it out: a directory of
// positions in words, each record padded to a word.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  const Bytes part = {1, 0, 0, 0};
  const Bytes phrase = Join({{1, 0, 0, 4}, Little({2}, 1), {0, 0, 0}, part});
  const Bytes event = Join({Little({SPCH_EventId(1, 1), 0, 10}, 2),
                            {1, 0, 0, 100, 0, 0},
                            Little({4}, 2),
                            {0, 0},
                            phrase});
  const Bytes head = Little({0x0203, 0, 0, 0, 1, 1, 300, 5}, 2);
  return {Join({head, Little({5}, 2), {0, 0}, event})};
}
