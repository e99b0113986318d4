// Audio streams: a file read through a stream into a channel, which decodes and plays its items
// while the library's service runs between mixes.

#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/sound_start.h"
#include "sound/format.h"
#include "sound/stream.h"
#include "vaun/file/streams/stream.h"

namespace {

constexpr int kItems = 3;
constexpr int kPackets = 8;
// A second of sound at most, in slices as the mixing thread takes them.
constexpr int kSlices = 110;
constexpr int kSliceSamples = 200;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_StartSound();
  static std::vector<uint8_t> ring(40000), memory(SNDSTREAM_buffersize(kItems, kPackets));
  SNDPLAYOPTS options;
  SND_initplayopts(&options);
  STREAMTAP* tap = STREAM_create(8, 1, 1, ring.data(), ring.size());
  const int channel =
      SNDSTREAM_createfromstream(tap, &options, kItems, kPackets, memory.data(), memory.size());
  if (channel < 0) __builtin_trap();
  const uint32_t request = STREAM_queuemem(tap, input, 0, sound::kEndChunk);
  const int item = SNDSTREAM_queuerequest(channel, 0, request);
  for (int slice = 0; slice < kSlices; ++slice) {
    SND_service();
    FUZZ_Mix(kSliceSamples);
    SNDSTREAMSTATUS status;
    if (SNDSTREAM_itemstatus(item, &status) != 0 || status.state == kItemDone) break;
  }
  SNDSTREAM_destroy(channel);
  STREAM_destroy(tap);
}
