// Sixteen channels that play queues of audio streams, fed by SND_service from the runtime's chunked
// streams. Items of one format join without a gap.
#pragma once

#include "sound/sound.h"

struct STREAMTAP;

struct SNDSTREAMINFO {
  int items;
  int currentItem;  // 0 when the queue is empty
  int bufferedMs;
};

enum SoundItemState {
  kItemWaiting = 0,  // queued, without data yet
  kItemBehind = 1,
  kItemPlaying = 2,
  kItemDone = 3,  // or dropped as damaged
};

struct SNDSTREAMSTATUS {
  int state;  // a SoundItemState
  int playedMs;
  int remainingMs;
  int bufferedMs;
};

// As a pre-buffer time: the item does not start until SNDSTREAM_setitemprebuffer lets it.
constexpr int kItemHold = -1;

// The bytes that a channel needs: alone, and with a runtime stream of its own but for its ring.
int SNDSTREAM_buffersize(int items, int packets);
int SNDSTREAM_memsize(int items, int packets);

// Both lay a channel over `memory` and answer its number. The first makes a runtime stream in the
// rest; the second plays the caller's, which it never kills or destroys.
int SNDSTREAM_create(const SNDPLAYOPTS* options, int items, int packets, void* memory, int size);
int SNDSTREAM_createfromstream(STREAMTAP* stream, const SNDPLAYOPTS* options, int items,
                               int packets, void* memory, int size);
int SNDSTREAM_destroy(int channel);

// Both answer the item's id. It starts once `prebuffer_ms` of it are read, or all that can be.
int SNDSTREAM_queue(int channel, int prebuffer_ms, const char* file, int offset = 0);
// For a request that the caller has queued on the runtime stream.
int SNDSTREAM_queuerequest(int channel, int prebuffer_ms, uint32_t request);
int SNDSTREAM_setitemprebuffer(int item, int prebuffer_ms);

// Silences the channel and empties its queue.
int SNDSTREAM_stop(int channel);

int SNDSTREAM_status(int channel, SNDSTREAMINFO* info);
// Answers kSoundFailed for an item that ended early, being cut or damaged, among the latest
// sixteen.
int SNDSTREAM_itemstatus(int item, SNDSTREAMSTATUS* status);

// The settings also hold for the items that follow.
int SNDSTREAM_setvolume(int channel, int volume);
int SNDSTREAM_getvolume(int channel);
int SNDSTREAM_fade(int channel, int milliseconds, int volume);
int SNDSTREAM_setreverbsend(int channel, int slot, int level);
int SNDSTREAM_setlowpass(int channel, int hertz);
int SNDSTREAM_sethighpass(int channel, int hertz);
int SNDSTREAM_setgreedylevel(int channel, int bytes);
