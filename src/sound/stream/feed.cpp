#include "sound/stream/feed.h"

#include <algorithm>

#include "vaun/file/streams/stream.h"

namespace sound {

void Feed::Push(const Packet& packet) { At(written_++) = packet; }

void Feed::Rewind(int channels) {
  channels_ = channels;
  finished_.fill(released_);
}

void Feed::Clear() {
  ReleaseUpTo(written_);
  Rewind(1);
  played_ = 0;
}

const Packet* Feed::Current(int channel) const {
  return finished_[channel] < written_ ? &At(finished_[channel]) : nullptr;
}

void Feed::Finish(int channel) {
  ++finished_[channel];
  ReleaseUpTo(*std::min_element(finished_.begin(), finished_.begin() + channels_));
}

int64_t Feed::SamplesFrom(int channel, int packets_ahead) const {
  int64_t samples = 0;
  for (uint64_t serial = finished_[channel] + packets_ahead; serial < written_; ++serial)
    samples += At(serial).samples;
  return samples;
}

void Feed::ReleaseUpTo(uint64_t serial) {
  while (released_ < serial) STREAM_release(stream_, At(released_++).chunk);
}

}  // namespace sound
