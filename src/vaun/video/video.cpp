#include "vaun/video/video.h"

#include <atomic>
#include <new>
#include <utility>

#include "platform/clock.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/video/movie_stream.h"
#include "vaun/video/pvl_decoder.h"
#include "vaun/video/pvl_output.h"

struct VIDEO {
  static constexpr uint32_t kTag = STREAM_tag("VIDW");

  VIDEO(int width, int height, int depth, int stream_size, int memflags)
      : max_width(width),
        max_height(height),
        current(NewPicture("yuvbuffer1", memflags)),
        reference(NewPicture("yuvbuffer2", memflags)),
        window(WINDOW_new(width, height, depth, memflags)),
        stream(stream_size, memflags) {}

  ~VIDEO() {
    if (window) WINDOW_destroy(window);
  }

  uint8_t* NewPicture(const char* name, int memflags) const {
    return static_cast<uint8_t*>(
        MEM_alloc(name, PVL_PictureBytes(max_width, max_height), memflags));
  }

  uint32_t tag = kTag;
  int max_width;
  int max_height;
  MemPtr<uint8_t> current;
  MemPtr<uint8_t> reference;
  size_t reference_bytes = 0;  // none before the first frame
  WINDOW* window;
  MovieStream stream;
  VideoState state = kVideoIdle;
  uint32_t start_time = 0;
  int64_t due = 0;  // of the next frame: milliseconds, with 16 bits of fraction
  int width = 0;
  int height = 0;
};

namespace {

std::atomic<DTEX_Texture*> g_texture = nullptr;

bool IsValid(const VIDEO* video, const char* caller) {
  if (video && video->tag == VIDEO::kTag) return true;
  ERROR_report("%s - invalid handle\n", caller);
  return false;
}

void DrawInto(WINDOW* window, const VIDEO& video, std::span<const uint8_t> picture) {
  DRAWSTATE saved;
  GRAPH_savestate(&saved);
  WINDOW_set(window);
  PVL_ConvertFrame(0, 0, picture, video.width, video.height, kPvlSameSize);
  GRAPH_restorestate(&saved);
}

void Draw(const VIDEO& video, std::span<const uint8_t> picture) {
  DTEX_Texture* const texture = g_texture;
  DTEX_LockInfo lock;
  if (!DTEX_lock(texture, &lock)) return DrawInto(video.window, video, picture);
  if (WINDOW* view = WINDOW_fromshape(lock.shape, MEM_defaultflags)) {
    DrawInto(view, video, picture);
    WINDOW_destroy(view);
  }
  DTEX_unlock(texture);
}

enum class Decoded { kNothing, kPicture, kDamage };

// Damage is a frame that lasts longer than any can, and ends the movie.
Decoded Decode(VIDEO& video, const STREAMCHUNK& chunk) {
  const std::optional<PVLFRAME> frame = PVL_ReadFrame(chunk.bytes());
  if (!frame) {
    ERROR_report("VIDEO - unknown chunk type encountered\n");
    return Decoded::kNothing;
  }
  if (frame->header.duration > kPvlLongestDuration) return Decoded::kDamage;
  video.width = frame->header.width;
  video.height = frame->header.height;
  video.due += frame->header.duration;
  if (video.width > video.max_width || video.height > video.max_height) {
    ERROR_report("VIDEO - image size too large (%d x %d)\n", video.width, video.height);
    return Decoded::kNothing;
  }

  const std::span picture(video.current.get(), frame->picture_bytes());
  PVL_DecodeFrame(*frame, {video.reference.get(), video.reference_bytes}, picture);
  Draw(video, picture);
  if (frame->is_reference()) {
    std::swap(video.current, video.reference);
    video.reference_bytes = picture.size();
  }
  return Decoded::kPicture;
}

bool HasEnded(const VIDEO& video) {
  if (video.stream.has_sound()) return video.stream.SoundProgress().finished;
  return STREAM_isendofstream(video.stream.frames());
}

int PlayingTime(VIDEO& video) {
  if (video.stream.has_sound()) return video.stream.SoundProgress().milliseconds;
  video.stream.DropSound();
  return static_cast<int>(GetTickCount() - video.start_time);
}

}  // namespace

VIDEO* VIDEO_create(int width, int height, int depth, int stream_size, int memflags) {
  void* const block = MEM_alloc("Videostruct", sizeof(VIDEO), memflags);
  if (!block) return nullptr;
  VIDEO* const video = new (block) VIDEO(width, height, depth, stream_size, memflags);
  if (video->current && video->reference && video->window && video->stream.frames()) return video;
  VIDEO_destroy(video);
  return nullptr;
}

void VIDEO_destroy(VIDEO* video) {
  if (!IsValid(video, __func__)) return;
  // The compiler would drop a plain store into an object that is about to die.
  std::atomic_ref(video->tag).store(0);
  video->~VIDEO();
  MEM_free(video);
}

void VIDEO_settexture(DTEX_Texture* texture) { g_texture = texture; }

void VIDEO_iocoord(VIDEO* video, int priority, int greedy_priority, int greedy_level) {
  if (!IsValid(video, __func__)) return;
  STREAM_setpriority(video->stream.frames(), priority, greedy_priority);
  STREAM_setgreedylevel(video->stream.frames(), greedy_level);
}

void VIDEO_spoolfile(VIDEO* video, const char* name) {
  if (!IsValid(video, __func__)) return;
  if (video->state != kVideoIdle) {
    ERROR_report("VIDEO_spoolfile - video must be idle\n");
    return;
  }
  video->stream.Queue(name);
  video->state = kVideoSpooling;
}

VideoState VIDEO_state(VIDEO* video) {
  if (!IsValid(video, __func__)) return kVideoIdle;
  if (video->state == kVideoSpooling && STREAM_state(video->stream.frames()) != kStreamReading)
    video->state = kVideoReady;
  else if (video->state == kVideoPlaying && HasEnded(*video))
    VIDEO_abortplayback(video);
  return video->state;
}

void VIDEO_startplayback(VIDEO* video) {
  if (!IsValid(video, __func__)) return;
  if (video->state == kVideoIdle) {
    ERROR_report("VIDEO_startplayback - no video file spooled\n");
    return;
  }
  if (video->state == kVideoPlaying) {
    ERROR_report("VIDEO_startplayback - video is already playing\n");
    return;
  }
  while (VIDEO_state(video) != kVideoReady) {
    SYNCTASK_poll(0);
    THREAD_sleep(1);
  }
  video->stream.StartSound();
  video->start_time = GetTickCount();
  video->due = 0;
  video->reference_bytes = 0;
  video->state = kVideoPlaying;
}

void VIDEO_abortplayback(VIDEO* video) {
  if (!IsValid(video, __func__)) return;
  video->stream.Abort();
  video->state = kVideoIdle;
}

WINDOW* VIDEO_updateframe(VIDEO* video) {
  if (!IsValid(video, __func__) || video->state != kVideoPlaying) return nullptr;
  const int now = PlayingTime(*video);
  bool decoded = false;
  while (video->state == kVideoPlaying && now >= video->due >> 16) {
    STREAMCHUNK* const chunk = STREAM_get(video->stream.frames());
    if (!chunk) break;
    const Decoded outcome = Decode(*video, *chunk);
    STREAM_release(video->stream.frames(), chunk);
    decoded |= outcome == Decoded::kPicture;
    if (outcome == Decoded::kDamage) VIDEO_abortplayback(video);
  }
  return decoded ? video->window : nullptr;
}

void VIDEO_framesize(VIDEO* video, int* width, int* height) {
  if (!IsValid(video, __func__)) return;
  *width = video->width;
  *height = video->height;
}
