#include "sound/stream.h"

#include <algorithm>

#include "sound/library.h"
#include "sound/mixer/mixer.h"
#include "sound/stream/channel.h"
#include "sound/voice/voice.h"
#include "vaun/file/streams/stream.h"

using namespace sound;

namespace {

std::array<SNDSTREAMCHANNEL*, 16> channels = {};

template <typename Call>
int WithChannel(int number, Call call) {
  return WhileRunning([&]() -> int {
    if (number < 0 || number >= std::ssize(channels) || !channels[number]) return kSoundBadHandle;
    if constexpr (std::is_void_v<decltype(call(*channels[number]))>) {
      call(*channels[number]);
      return 0;
    } else {
      return call(*channels[number]);
    }
  });
}

bool HasChannels() {
  return std::ranges::any_of(channels, [](const auto* channel) { return channel != nullptr; });
}

void ServiceChannels() {
  const Lock lock;
  const auto busy = g_library.options.busyQuery;
  if (busy && busy()) return;
  for (SNDSTREAMCHANNEL* channel : channels) {
    if (channel) channel->Service();
  }
}

// The channel's record is followed by its items, its packets and, unless `shared`, its stream.
int CreateChannel(STREAMTAP* shared, const SNDPLAYOPTS& options, int items, int packets,
                  void* memory, int size) {
  const auto slot = std::ranges::find(channels, nullptr);
  if (slot == channels.end()) return kSoundNothingFree;
  const int own_size = SNDSTREAM_buffersize(items, packets);
  if (!memory || items < 1 || packets < 2 || size < own_size) return kSoundFailed;
  if (const int error = HasChannels() ? 0 : SND_addservice(ServiceChannels)) return error;

  auto* const bytes = static_cast<uint8_t*>(memory);
  STREAMTAP* const stream =
      shared ? shared : STREAM_create(items + 1, 1, 1, bytes + own_size, size - own_size);
  if (!stream) {
    if (!HasChannels()) SND_removeservice(ServiceChannels);
    return kSoundFailed;
  }
  if (!shared) STREAM_setgreedylevel(stream, STREAM_buffersize(stream) / 3);

  uint8_t* const place = bytes + -reinterpret_cast<uintptr_t>(bytes) % alignof(SNDSTREAMCHANNEL);
  auto* const item_table = reinterpret_cast<SNDSTREAMITEM*>(place + sizeof(SNDSTREAMCHANNEL));
  auto* const ring = reinterpret_cast<Packet*>(item_table + items);
  const int number = slot - channels.begin();
  *slot = new (place) SNDSTREAMCHANNEL(number, stream, !shared, options,
                                       std::span(item_table, items), std::span(ring, packets));
  return number;
}

uint8_t Level(int value) { return std::clamp(value, 0, kSoundFullVolume); }

int SetFilter(int channel, uint16_t SNDPLAYOPTS::*option, void (*set)(int, int), int hertz) {
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) {
    self.options.*option = std::clamp(hertz, 0, UINT16_MAX);
    SetSoundFilter(self.sound, set, hertz);
  });
}

}  // namespace

void sound::DestroyStreamChannels() {
  for (int number = 0; number < std::ssize(channels); ++number) SNDSTREAM_destroy(number);
}

int SNDSTREAM_buffersize(int items, int packets) {
  return alignof(SNDSTREAMCHANNEL) + sizeof(SNDSTREAMCHANNEL) + items * sizeof(SNDSTREAMITEM) +
         packets * sizeof(Packet);
}

int SNDSTREAM_memsize(int items, int packets) {
  return SNDSTREAM_buffersize(items, packets) + STREAM_memsize(items + 1, 1, 1);
}

int SNDSTREAM_create(const SNDPLAYOPTS* options, int items, int packets, void* memory, int size) {
  return WhileRunning(
      [=] { return CreateChannel(nullptr, *options, items, packets, memory, size); });
}

int SNDSTREAM_createfromstream(STREAMTAP* stream, const SNDPLAYOPTS* options, int items,
                               int packets, void* memory, int size) {
  return WhileRunning([=] {
    return stream ? CreateChannel(stream, *options, items, packets, memory, size) : kSoundFailed;
  });
}

int SNDSTREAM_destroy(int channel) {
  STREAMTAP* own_stream = nullptr;
  const int error = WithChannel(channel, [&](SNDSTREAMCHANNEL& self) {
    self.Stop();
    if (self.owns_stream) own_stream = self.stream;
    std::destroy_at(std::exchange(channels[channel], nullptr));
    if (!HasChannels()) SND_removeservice(ServiceChannels);
  });
  // This waits for the disk, which the mixer must not.
  if (own_stream) STREAM_destroy(own_stream);
  return error;
}

int SNDSTREAM_queue(int channel, int prebuffer_ms, const char* file, int offset) {
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) -> int {
    if (self.IsFull()) return kSoundQueueFull;
    return self.Queue(prebuffer_ms, STREAM_queuefile(self.stream, file, offset, kEndChunk));
  });
}

int SNDSTREAM_queuerequest(int channel, int prebuffer_ms, uint32_t request) {
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) {
    return self.IsFull() ? kSoundQueueFull : self.Queue(prebuffer_ms, request);
  });
}

int SNDSTREAM_setitemprebuffer(int item, int prebuffer_ms) {
  return WithChannel(item < 0 ? -1 : item % kItemSerialStep, [=](SNDSTREAMCHANNEL& self) -> int {
    SNDSTREAMITEM* const queued = self.FindItem(item);
    if (!queued) return kSoundBadHandle;
    queued->prebuffer_ms = prebuffer_ms;
    return 0;
  });
}

int SNDSTREAM_stop(int channel) {
  return WithChannel(channel, [](SNDSTREAMCHANNEL& self) { self.Stop(); });
}

int SNDSTREAM_status(int channel, SNDSTREAMINFO* info) {
  *info = {};
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) { *info = self.Status(); });
}

int SNDSTREAM_itemstatus(int item, SNDSTREAMSTATUS* status) {
  *status = {};
  return WithChannel(item < 0 ? -1 : item % kItemSerialStep,
                     [=](SNDSTREAMCHANNEL& self) { return self.ItemStatus(item, *status); });
}

int SNDSTREAM_setvolume(int channel, int volume) {
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) {
    self.options.volume = Level(volume);
    SND_setvolume(self.sound, volume);
  });
}

int SNDSTREAM_getvolume(int channel) {
  return WithChannel(channel, [](SNDSTREAMCHANNEL& self) {
    const int volume = SND_getvolume(self.sound);
    return volume >= 0 ? volume : self.options.volume;
  });
}

int SNDSTREAM_fade(int channel, int milliseconds, int volume) {
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) {
    self.options.volume = Level(volume);
    SND_fade(self.sound, milliseconds / (1000 / kSoundTickRate), self.options.volume);
  });
}

int SNDSTREAM_setreverbsend(int channel, int /*slot*/, int level) {
  return WithChannel(channel, [=](SNDSTREAMCHANNEL& self) {
    self.options.reverbSend = Level(level);
    if (SNDVOICE* const voice = FindVoice(self.sound)) {
      voice->controls.request_send = level;
      ApplyVolume(*voice);
    }
  });
}

int SNDSTREAM_setlowpass(int channel, int hertz) {
  return SetFilter(channel, &SNDPLAYOPTS::lowPassHz, SetLowPass, hertz);
}

int SNDSTREAM_sethighpass(int channel, int hertz) {
  return SetFilter(channel, &SNDPLAYOPTS::highPassHz, SetHighPass, hertz);
}

int SNDSTREAM_setgreedylevel(int channel, int bytes) {
  return WithChannel(channel,
                     [=](SNDSTREAMCHANNEL& self) { STREAM_setgreedylevel(self.stream, bytes); });
}
