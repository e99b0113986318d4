// The stream channel behind the music and the jingles. Use it with sound on and g_lock held.
#pragma once

#include <cstdint>
#include <span>

namespace audio {

// Negative when there is none.
int MusicChannel();

// Queues the file at `path`: `source` itself, or the copy of it that is read in its place. False
// when the file is missing or the queue is full. Should it end early, cut or damaged, `source` is
// named in the log.
bool QueueFile(const char* path, const char* source, int prebuffer_ms);
bool HasItem();

}  // namespace audio

// By the runtime's random numbers, not the match's streams: the music's timer shuffles on the
// window thread while a match runs, and the match must not see when it does.
void Sound_ShuffleList(std::span<int16_t> list);
