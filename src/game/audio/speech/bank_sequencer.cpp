#include "game/audio/speech/bank_sequencer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "sound/bank.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/timing/timer.h"

namespace {

constexpr int kTicksASecond = 120;

struct Channel {
  int bank = -1;  // the registered bank of the current entry
  int sound = -1;
  int count = 0;
  int index = 0;
  int volume = 0;
  int state = kSequencerEmpty;
  int delay = 0;  // service ticks
  int cutoff = -1;
  int project = 0;
  std::array<int, kSequencerEntries + 1> end_marks = {};
  std::array<uint32_t, kSequencerEntries + 1> deadlines = {};  // timer ticks, 0 none
  std::array<std::span<uint8_t>, kSequencerEntries + 1> banks = {};
};

std::array<Channel, kSequencerChannels> g_channels;

// The mixing thread reads the channels in its tick callback, under the library's lock.
class Locked {
 public:
  Locked() { SND_lock(); }
  ~Locked() { SND_unlock(); }
  Locked(const Locked&) = delete;
};

Channel* Find(int channel) {
  return channel >= 0 && channel < kSequencerChannels ? &g_channels[channel] : nullptr;
}

void Remove(Channel& channel) {
  if (channel.bank >= 0) SNDBANK_remove(std::exchange(channel.bank, -1));
}

void Clean(Channel& channel) {
  Remove(channel);
  channel = {};
}

bool Register(Channel& channel, int number) {
  Remove(channel);
  if (SNDbankadd(&channel.bank, channel.banks[channel.index]) >= 0) return true;
  channel.bank = -1;
  ERROR_report("SNDbankadd failed in bank sequencer for channel %d", number);
  return false;
}

void Advance(Channel& channel) {
  ++channel.index;
  channel.state = channel.index < channel.count ? kSequencerNext : kSequencerDone;
}

bool HasPassed(uint32_t deadline) {
  return deadline != 0 && static_cast<int32_t>(TIMER_ticks() - deadline) > 0;
}

void StartSample(Channel& channel) {
  if (channel.delay > 0) --channel.delay;
  if (channel.delay > 0) return;
  if (HasPassed(channel.deadlines[channel.index])) return Advance(channel);
  SNDPLAYOPTS options;
  options.volume = channel.volume;
  channel.sound = SNDBANK_play(channel.bank, 0, &options);
  // A sample that will not play is skipped: the mixing thread must not end the program.
  if (channel.sound < 0) return Advance(channel);
  if (channel.cutoff >= 0) SND_setlowpass(channel.sound, channel.cutoff);
  channel.state = kSequencerPlaying;
}

}  // namespace

void banksequencer_init() {
  const Locked lock;
  g_channels = {};
}

void banksequencer_reset() {
  const Locked lock;
  for (Channel& channel : g_channels) Clean(channel);
}

int banksequencer_add(std::span<uint8_t> bank, int number, int project, int end_mark,
                      int hold_seconds) {
  const Locked lock;
  Channel* const channel = Find(number);
  if (!channel) return kSequencerBadChannel;
  if (channel->count >= kSequencerEntries) return kSequencerFull;
  const int index = channel->count++;
  channel->banks[index] = bank;
  channel->end_marks[index] = end_mark;
  channel->deadlines[index] = hold_seconds ? TIMER_ticks() + hold_seconds * kTicksASecond : 0;
  channel->project = project;
  if (channel->state != kSequencerPlaying) channel->state = kSequencerQueued;
  return index;
}

int banksequencer_play(int number, int volume, int delay, int cutoff) {
  {
    const Locked lock;
    Channel* const channel = Find(number);
    if (!channel) return kSequencerBadChannel;
    if (channel->state != kSequencerQueued) return kSequencerNotQueued;
    channel->volume = std::clamp(volume, 0, 127);
    channel->delay = delay;
    channel->cutoff = cutoff;
    channel->state = kSequencerStarting;
  }
  banksequencer_service();
  return 1;
}

int banksequencer_setvolume(int number, int volume, int fade_ticks) {
  const Locked lock;
  Channel* const channel = Find(number);
  if (!channel) return kSequencerBadChannel;
  const bool sounding = channel->state == kSequencerPlaying || channel->state == kSequencerReady ||
                        channel->state == kSequencerNext;
  if (channel->sound < 0 || !sounding) return kSequencerNotPlaying;
  channel->volume = std::clamp(volume, 0, 127);
  if (fade_ticks > 0)
    SND_fade(channel->sound, fade_ticks, channel->volume);
  else
    SND_setvolume(channel->sound, channel->volume);
  return 1;
}

int banksequencer_stop(int number) {
  const Locked lock;
  Channel* const channel = Find(number);
  if (!channel) return kSequencerBadChannel;
  if (channel->sound >= 0) SND_setvolume(channel->sound, 0);
  channel->volume = 0;
  channel->state = kSequencerStopping;
  return 1;
}

int banksequencer_status(int number) {
  const Locked lock;
  const Channel* const channel = Find(number);
  return channel ? channel->state : kSequencerBadChannel;
}

int banksequencer_project(int number) {
  const Locked lock;
  const Channel* const channel = Find(number);
  return channel ? channel->project : kSequencerBadChannel;
}

int banksequencer_remove(int index, int number) {
  const Locked lock;
  Channel* const channel = Find(number);
  if (!channel) return kSequencerBadChannel;
  if (channel->state != kSequencerQueued) return kSequencerNotPlaying;
  if (index < 0 || index > kSequencerEntries) return kSequencerBadIndex;
  if (channel->count == 0) return kSequencerNoEntries;
  if (index >= channel->count) return 1;
  const auto close_gap = [&](auto& entries) {
    std::shift_left(entries.begin() + index, entries.begin() + channel->count, 1);
    entries[channel->count - 1] = {};
  };
  close_gap(channel->banks);
  close_gap(channel->end_marks);
  close_gap(channel->deadlines);
  if (--channel->count == 0) channel->state = kSequencerEmpty;
  return 1;
}

int banksequencer_cleanup(int number) {
  const Locked lock;
  Channel* const channel = Find(number);
  if (!channel) {
    ERROR_report("bank sequencer failed on cleanup for channel %d", number);
    return kSequencerBadChannel;
  }
  Clean(*channel);
  return 1;
}

void banksequencer_service() {
  const Locked lock;
  for (int number = 0; number < kSequencerChannels; ++number) {
    Channel& channel = g_channels[number];
    switch (channel.state) {
      case kSequencerStopping:
        SND_stop(channel.sound);
        Clean(channel);
        break;
      case kSequencerStarting:
        if (Register(channel, number)) channel.state = kSequencerReady;
        break;
      case kSequencerNext:
        if (channel.volume == 0) {
          SND_stop(channel.sound);
          channel.state = kSequencerDone;
        } else if (Register(channel, number)) {
          channel.state = kSequencerReady;
        }
        break;
      case kSequencerDone:
        SND_stop(channel.sound);
        channel.state = kSequencerStopping;
        break;
      default: break;
    }
  }
}

void banksequencer_tick() {
  for (Channel& channel : g_channels) {
    if (channel.state == kSequencerReady) {
      StartSample(channel);
    } else if (channel.state == kSequencerPlaying && SND_isdone(channel.sound) == 1) {
      Advance(channel);
    }
  }
}
