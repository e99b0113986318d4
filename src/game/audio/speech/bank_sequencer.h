// Plays small sample banks one after the other on four channels, so that the recordings of a
// phrase sound as one line. Each bank is a whole .bnk image of one entry, which stays the caller's
// until the channel is cleaned up. The game thread queues and starts; the mixing thread starts each
// sample on time, under the library's lock, which every call here takes too.
#pragma once

#include <cstdint>
#include <span>

constexpr int kSequencerChannels = 4;
constexpr int kSequencerEntries = 35;

enum SequencerState {
  kSequencerPlaying = 0,  // a sample sounds
  kSequencerEmpty = 1,
  kSequencerQueued = 2,  // entries wait for banksequencer_play
  kSequencerStarting = 3,
  kSequencerReady = 4,  // the next sample is registered and waits for its start
  kSequencerNext = 5,   // the next entry is to be registered
  kSequencerDone = 6,   // every entry has been played
  kSequencerStopping = 7,
};

enum SequencerError {
  kSequencerFull = -1,
  kSequencerBadChannel = -2,
  kSequencerNoEntries = -3,
  kSequencerNotPlaying = -4,
  kSequencerBadIndex = -5,
  kSequencerNotQueued = -6,
};

void banksequencer_init();
// As init, after removing every registered bank.
void banksequencer_reset();

// Queues a bank; a deadline of `hold_seconds` after now (0: none) skips it if it has not started by
// then. Answers the entry's index.
int banksequencer_add(std::span<uint8_t> bank, int channel, int project, int end_mark,
                      int hold_seconds);
// Starts queued entries after `delay` service ticks, with a low-pass cut-off (-1 none). Answers 1.
int banksequencer_play(int channel, int volume, int delay, int cutoff);
// Silences the channel at once; the next service empties it.
int banksequencer_stop(int channel);
int banksequencer_status(int channel);
// The project value of the entry added last.
int banksequencer_project(int channel);
int banksequencer_setvolume(int channel, int volume, int fade_ticks);
// Takes a queued entry out.
int banksequencer_remove(int index, int channel);
// Removes the channel's bank and its entries. A bad channel is fatal.
int banksequencer_cleanup(int channel);

// Game thread: registers the banks whose turn has come, and empties stopped channels.
void banksequencer_service();
// The tick callback, for SND_addtickcallback.
void banksequencer_tick();
