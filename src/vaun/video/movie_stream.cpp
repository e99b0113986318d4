#include "vaun/video/movie_stream.h"

#include <atomic>

#include "vaun/video/pvl_format.h"

namespace {

constexpr int kRequests = 2;
constexpr int kFilters = 2;
constexpr int kTaps = 2;
constexpr int kSoundTap = 2;

std::atomic<const VIDEOSOUND*> g_sound = nullptr;

}  // namespace

void VIDEO_setsound(const VIDEOSOUND* sound) { g_sound = sound; }

MovieStream::MovieStream(int buffer_size, int memflags)
    : buffer_(MEM_alloc("streambuffer", buffer_size, memflags)), sound_(g_sound) {
  if (buffer_) frames_ = STREAM_create(kRequests, kFilters, kTaps, buffer_.get(), buffer_size);
  if (!frames_) return;
  STREAM_setfilter(frames_, 1, kPvlSoundMask, kPvlSoundTag, kSoundTap);
  sound_tap_ = STREAM_taphandle(frames_, kSoundTap);

  if (!sound_) return;
  const int size = sound_->buffersize();
  sound_buffer_.reset(MEM_alloc("audiobuffer", size, memflags));
  if (sound_buffer_) channel_ = sound_->create(sound_tap_, sound_buffer_.get(), size);
}

MovieStream::~MovieStream() {
  if (channel_ >= 0) sound_->destroy(channel_);
  if (frames_) STREAM_destroy(frames_);
}

void MovieStream::Queue(const char* name) { request_ = STREAM_queuefile(frames_, name, 0, 0); }

void MovieStream::Abort() {
  if (channel_ >= 0) sound_->stop(channel_);
  item_ = -1;
  STREAM_kill(frames_);
}

void MovieStream::StartSound() {
  const bool audible = channel_ >= 0 && STREAM_gettable(sound_tap_) > 0;
  item_ = audible ? sound_->start(channel_, request_) : -1;
}

void MovieStream::DropSound() {
  while (STREAMCHUNK* chunk = STREAM_get(sound_tap_)) STREAM_release(sound_tap_, chunk);
}
