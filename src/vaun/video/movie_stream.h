// A movie file on its way in: frames for the player, and sound for the sound library.
#pragma once

#include <cstdint>

#include "vaun/core/memory/memory.h"
#include "vaun/file/streams/stream.h"

// What the players need of the sound library, which lies above them.
struct VIDEOSOUND {
  struct Progress {
    bool finished;
    int milliseconds;
  };

  int (*buffersize)();
  // A channel that plays the tap's chunks, and an item of it; negative on failure.
  int (*create)(STREAMTAP* tap, void* buffer, int size);
  int (*start)(int channel, uint32_t request);
  Progress (*progress)(int item);
  void (*stop)(int channel);
  void (*destroy)(int channel);
};

// For movies opened from now on; the table must last. With null they are silent.
void VIDEO_setsound(const VIDEOSOUND* sound);

class MovieStream {
 public:
  MovieStream(int buffer_size, int memflags);
  ~MovieStream();

  // Null when there was no memory; nothing else may be called then.
  STREAMTAP* frames() const { return frames_; }

  void Queue(const char* name);
  void Abort();

  // Starts the sound if any has arrived. While there is none, its chunks must be dropped, or they
  // would fill the buffer.
  void StartSound();
  bool has_sound() const { return item_ >= 0; }
  VIDEOSOUND::Progress SoundProgress() const { return sound_->progress(item_); }
  void DropSound();

 private:
  MemPtr<void> buffer_;
  MemPtr<void> sound_buffer_;
  STREAMTAP* frames_ = nullptr;
  STREAMTAP* sound_tap_ = nullptr;
  const VIDEOSOUND* sound_;
  uint32_t request_ = 0;
  int channel_ = -1;
  int item_ = -1;
};
