// Chunked streams: a file read through a stream's ring into two taps, the second getting the sound
// chunks, with a read that ends at a tag.

#include <thread>
#include <vector>

#include "fuzz/fuzz.h"
#include "vaun/file/streams/stream.h"

namespace {

constexpr uint32_t kSoundTag = STREAM_tag("SC\0\0");
constexpr uint32_t kEndTag = STREAM_tag("SCEn");

// Takes what waits at a tap; true once the stream has ended there.
bool Drain(STREAMTAP* stream, STREAMTAP* tap) {
  while (STREAMCHUNK* chunk = STREAM_get(tap)) {
    FUZZ_Touch(chunk->bytes());
    STREAM_release(stream, chunk);
  }
  return STREAM_isendofstream(tap);
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  static std::vector<uint8_t> memory(STREAM_memsize(4, 2, 2) + 32 * 1024);
  FUZZ_WriteFile("fuzz.str", input);
  STREAMTAP* stream = STREAM_create(4, 2, 2, memory.data(), memory.size());
  STREAM_setfilter(stream, 1, 0xFFFF, kSoundTag, 2);
  STREAMTAP* sound = STREAM_taphandle(stream, 2);
  STREAM_queuefile(stream, "fuzz.str", 0, kEndTag);
  STREAM_queuemem(stream, input, 0, 0);
  // Reading waits on the file device; a stream that stalls is a finding of the fuzzer's timeout.
  for (;;) {
    const bool pictures_ended = Drain(stream, stream);
    if (Drain(stream, sound) && pictures_ended) break;
    std::this_thread::yield();
  }
  STREAM_destroy(stream);
}
