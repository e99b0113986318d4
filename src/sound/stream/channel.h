// One stream channel: its queue of items, the chunks on their way to its voice, and that voice.
#pragma once

#include <array>

#include "sound/stream.h"
#include "sound/stream/chunks.h"

namespace sound {

// An item's id is a serial number above its channel's.
constexpr int kItemSerialStep = 256;

struct SNDSTREAMITEM {
  int id;
  uint32_t request;  // on the runtime stream
  int prebuffer_ms;
  int rate = 0;  // 0 until its header has come
  int64_t length = 0;
  int64_t supplied = 0;
  int64_t played = 0;
  bool damaged = false;  // the rest of its chunks are dropped
};

class SNDSTREAMCHANNEL {
 public:
  SNDSTREAMCHANNEL(int number, STREAMTAP* stream, bool owns_stream, const SNDPLAYOPTS& options,
                   std::span<SNDSTREAMITEM> items, std::span<Packet> packets);

  bool IsFull();
  // Answers the item's id.
  int Queue(int prebuffer_ms, uint32_t request);
  // Null when it is no longer queued.
  SNDSTREAMITEM* FindItem(int id);
  void Stop();

  // Moves the chunks that have been read into the feed. Never waits.
  void Service();

  SNDSTREAMINFO Status();
  int ItemStatus(int id, SNDSTREAMSTATUS& status);

  STREAMTAP* const stream;
  const bool owns_stream;
  SNDPLAYOPTS options;  // for the next voice
  int sound = -1;

 private:
  std::span<SNDSTREAMITEM> queue() { return items_.first(queued_); }
  void RetirePlayedItems();
  bool HasUnplayedSamples();
  bool IsPrebuffering(SNDSTREAMITEM& item);
  bool PullChunk(SNDSTREAMITEM& item);
  void ReceiveHeader(SNDSTREAMITEM& item, STREAMCHUNK& chunk);
  bool ReceiveData(SNDSTREAMITEM& item, STREAMCHUNK& chunk);
  void AdoptPendingHeader();
  void StartVoice();

  int number_;
  uint32_t serial_ = 0;
  std::span<SNDSTREAMITEM> items_;
  size_t queued_ = 0;
  size_t filling_ = 0;  // the items before this one have all their chunks
  // The items that ended early, the latest last: enough for a reader that asks after each service.
  std::array<int, 16> damaged_ = {};  // 0 is no item's id
  Feed feed_;
  StreamHeader current_;
  std::optional<StreamHeader> pending_;  // waits for the feed to drain
};

}  // namespace sound
