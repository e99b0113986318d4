// The ring of packets between a stream channel's service and its voices. Packets point into the
// runtime stream's buffer; a chunk goes back to it when every channel has finished its packet.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "sound/format.h"

struct STREAMCHUNK;
struct STREAMTAP;

namespace sound {

struct Packet {
  STREAMCHUNK* chunk;
  int samples;
  std::array<std::span<const uint8_t>, kMostChannels> data;
};

class Feed {
 public:
  Feed(STREAMTAP* stream, std::span<Packet> ring) : stream_(stream), ring_(ring) {}

  // --- For the service ---
  int room() const { return ring_.size() - 1 - (written_ - released_); }
  void Push(const Packet& packet);
  // Has new voices start at the oldest packet.
  void Rewind(int channels);
  void Clear();
  // The samples that were mixed since the last call.
  int64_t TakePlayed() { return std::exchange(played_, 0); }

  bool expects_more = false;

  // --- For the voices ---
  // Null when the channel has finished them all.
  const Packet* Current(int channel) const;
  void Finish(int channel);
  int64_t SamplesFrom(int channel, int packets_ahead) const;
  void ReportPlayed(int channel, int samples) { played_ += channel == 0 ? samples : 0; }

 private:
  Packet& At(uint64_t serial) const { return ring_[serial % ring_.size()]; }
  void ReleaseUpTo(uint64_t serial);

  STREAMTAP* stream_;
  std::span<Packet> ring_;
  int channels_ = 1;
  uint64_t written_ = 0;
  uint64_t released_ = 0;
  std::array<uint64_t, kMostChannels> finished_ = {};
  int64_t played_ = 0;
};

}  // namespace sound
