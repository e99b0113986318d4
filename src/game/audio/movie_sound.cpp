#include "game/audio/movie_sound.h"

#include "sound/stream.h"

namespace {

constexpr int kItems = 1;
constexpr int kPackets = 30;

int Create(STREAMTAP* tap, void* buffer, int size) {
  const SNDPLAYOPTS options;
  return SNDSTREAM_createfromstream(tap, &options, kItems, kPackets, buffer, size);
}

VIDEOSOUND::Progress ProgressOf(int item) {
  SNDSTREAMSTATUS status{};
  const bool known = SNDSTREAM_itemstatus(item, &status) >= 0;
  return {!known || status.state == kItemDone, status.playedMs};
}

}  // namespace

const VIDEOSOUND kMovieSound = {
    .buffersize = [] { return SNDSTREAM_buffersize(kItems, kPackets); },
    .create = Create,
    .start = [](int channel,
                uint32_t request) { return SNDSTREAM_queuerequest(channel, 0, request); },
    .progress = ProgressOf,
    .stop = [](int channel) { SNDSTREAM_stop(channel); },
    .destroy = [](int channel) { SNDSTREAM_destroy(channel); },
};
