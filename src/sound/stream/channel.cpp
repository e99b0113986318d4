#include "sound/stream/channel.h"

#include <algorithm>

#include "sound/mixer/stretch.h"
#include "sound/voice/voice.h"
#include "vaun/file/streams/stream.h"

namespace sound {
namespace {

constexpr int kStreamPriority = kMostStealablePriority + 1;

int Milliseconds(int64_t samples, int rate) {
  return rate ? std::max<int64_t>(samples, 0) * 1000 / rate : 0;
}

}  // namespace

SNDSTREAMCHANNEL::SNDSTREAMCHANNEL(int number, STREAMTAP* stream, bool owns_stream,
                                   const SNDPLAYOPTS& options, std::span<SNDSTREAMITEM> items,
                                   std::span<Packet> packets)
    : stream(stream),
      owns_stream(owns_stream),
      options(options),
      number_(number),
      items_(items),
      feed_(stream, packets) {}

// --- The queue ---

bool SNDSTREAMCHANNEL::IsFull() {
  RetirePlayedItems();
  return queued_ == items_.size();
}

int SNDSTREAMCHANNEL::Queue(int prebuffer_ms, uint32_t request) {
  if (request == 0) return kSoundFailed;
  serial_ = (serial_ + kItemSerialStep) & INT32_MAX;
  const int id = serial_ | number_;
  items_[queued_++] = {id, request, prebuffer_ms};
  return id;
}

// An item is over when all that came of it has been played, whatever its header promised.
void SNDSTREAMCHANNEL::RetirePlayedItems() {
  int64_t played = feed_.TakePlayed();
  for (SNDSTREAMITEM& item : queue()) {
    const int64_t share = std::min(played, item.supplied - item.played);
    item.played += share;
    played -= share;
  }
  for (; filling_ > 0 && items_[0].played == items_[0].supplied; --filling_, --queued_) {
    if (items_[0].damaged || items_[0].played < items_[0].length) {
      std::shift_left(damaged_.begin(), damaged_.end(), 1);
      damaged_.back() = items_[0].id;
    }
    std::shift_left(items_.begin(), items_.begin() + queued_, 1);
  }
}

bool SNDSTREAMCHANNEL::HasUnplayedSamples() {
  return std::ranges::any_of(queue(), [](const auto& item) { return item.played < item.supplied; });
}

SNDSTREAMITEM* SNDSTREAMCHANNEL::FindItem(int id) {
  RetirePlayedItems();
  const auto item = std::find_if(queue().begin(), queue().end(),
                                 [=](const SNDSTREAMITEM& queued) { return queued.id == id; });
  return item == queue().end() ? nullptr : &*item;
}

void SNDSTREAMCHANNEL::Stop() {
  SND_stop(std::exchange(sound, -1));
  feed_.Clear();
  if (owns_stream) STREAM_kill(stream);
  queued_ = filling_ = 0;
  current_ = {};
  pending_.reset();
}

SNDSTREAMINFO SNDSTREAMCHANNEL::Status() {
  RetirePlayedItems();
  int64_t buffered = 0;
  for (const SNDSTREAMITEM& item : queue()) buffered += item.supplied - item.played;
  return {static_cast<int>(queued_), queued_ ? items_[0].id : 0,
          Milliseconds(buffered, current_.format.rate)};
}

int SNDSTREAMCHANNEL::ItemStatus(int id, SNDSTREAMSTATUS& status) {
  const SNDSTREAMITEM* const item = FindItem(id);
  if (!item) {
    status = {kItemDone};
    return std::ranges::find(damaged_, id) != damaged_.end() ? kSoundFailed : 0;
  }
  status = {
      .state = item->supplied == 0  ? kItemWaiting
               : item == &items_[0] ? kItemPlaying
                                    : kItemBehind,
      .playedMs = Milliseconds(item->played, item->rate),
      .remainingMs = Milliseconds(item->length - item->played, item->rate),
      .bufferedMs = Milliseconds(item->supplied - item->played, item->rate),
  };
  return 0;
}

// --- Chunks ---

void SNDSTREAMCHANNEL::Service() {
  RetirePlayedItems();
  if (pending_ && !HasUnplayedSamples()) AdoptPendingHeader();
  while (!pending_ && filling_ < queued_ && feed_.room() > 0) {
    if (IsPrebuffering(items_[filling_]) || !PullChunk(items_[filling_])) break;
  }
  feed_.expects_more = !pending_ && filling_ < queued_ && feed_.room() > 0 &&
                       items_[filling_].supplied > 0 && STREAM_state(stream) == kStreamReading;
}

bool SNDSTREAMCHANNEL::IsPrebuffering(SNDSTREAMITEM& item) {
  if (item.rate == 0 || item.prebuffer_ms == 0) return false;
  if (item.prebuffer_ms < 0) return true;
  // A stream that is full, or has read everything, will get no fuller.
  const int64_t wanted = int64_t{item.prebuffer_ms} * current_.format.BytesPerSecond() / 1000;
  if (STREAM_gettable(stream) < wanted && STREAM_state(stream) == kStreamReading) return true;
  item.prebuffer_ms = 0;
  return false;
}

// False when there is nothing to do for now.
bool SNDSTREAMCHANNEL::PullChunk(SNDSTREAMITEM& item) {
  // In this order, since the reading goes on meanwhile.
  const StreamRequestState state = STREAM_requeststate(stream, item.request);
  const uint32_t request = STREAM_taprequestid(stream);
  if (request == 0 && (state == kRequestQueued || state == kRequestReading)) return false;

  // Requests count up, so a higher one means that this item was cut short.
  if (request == 0 || static_cast<int32_t>(request - item.request) > 0) {
    item.damaged = true;
    ++filling_;
    return true;
  }

  STREAMCHUNK* const chunk = STREAM_get(stream);
  if (!chunk) return false;
  if (request == item.request) {
    if (chunk->tag() == kDataChunk && ReceiveData(item, *chunk)) return true;
    if (chunk->tag() == kHeaderChunk) ReceiveHeader(item, *chunk);
    if (chunk->tag() == kEndChunk) ++filling_;
  }
  STREAM_release(stream, chunk);
  return true;
}

void SNDSTREAMCHANNEL::ReceiveHeader(SNDSTREAMITEM& item, STREAMCHUNK& chunk) {
  std::optional<StreamHeader> header = ReadHeaderChunk(chunk);
  item.damaged |= !header;
  if (item.damaged) return;
  item.rate = header->format.rate;
  item.length = header->length;

  if (header->format == current_.format && !current_.format.stretched) {
    if (!FindVoice(sound)) StartVoice();
    return;
  }
  pending_ = std::move(header);
  if (!HasUnplayedSamples()) AdoptPendingHeader();
}

// True when the feed has taken the chunk.
bool SNDSTREAMCHANNEL::ReceiveData(SNDSTREAMITEM& item, STREAMCHUNK& chunk) {
  std::optional<Packet> packet;
  if (item.rate != 0 && !item.damaged) packet = ReadDataChunk(chunk, current_.format);
  item.damaged = !packet;
  if (!packet || packet->samples == 0) return false;
  item.supplied += packet->samples;
  feed_.Push(*packet);
  return true;
}

// --- The voice ---

void SNDSTREAMCHANNEL::AdoptPendingHeader() {
  SND_stop(sound);
  current_ = *std::exchange(pending_, std::nullopt);
  StartVoice();
}

void SNDSTREAMCHANNEL::StartVoice() {
  const StreamFormat& format = current_.format;
  sound = -1;
  feed_.Rewind(format.channels);
  SNDVOICE* const voice = AllocateVoices(format.channels, kStreamPriority);
  if (!voice) return;
  voice->controls = ControlsFor(options);
  voice->controls.bend_range_cents = format.bend_range_cents;
  voice->controls.region_send = format.reverb_send;

  VoiceSetup setup = {format.rate, options.pan, format.angle_offsets};
  for (int i = 0; i < format.channels; ++i) {
    setup.sources[i] = Stretched(MakeStreamSource(format.codec, feed_, i), current_.stretch[i],
                                 options.stretchScale);
  }
  if (StartInSoftware(*voice, std::move(setup), options)) {
    sound = voice->handle;
  } else {
    StopSound(*voice);
  }
}

}  // namespace sound
