#include "vaun/video/show_movie.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "platform/clock.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/video/movie_clock.h"
#include "vaun/video/movie_stream.h"
#include "vaun/video/pvl_decoder.h"
#include "vaun/video/pvl_output.h"

namespace {

constexpr int kStreamSize = 1 << 20;
constexpr int kPictureCount = 6;

// A frame that is due in fewer milliseconds than these is not worth decoding.
constexpr int kExtraFrameLead = 133;
constexpr int kFrameLead = 67;

void Pause() {
  SYNCTASK_poll(0);
  THREAD_sleep(1);
}

// The movie's frames, one at a time.
class FrameReader {
 public:
  explicit FrameReader(MovieStream& stream) : stream_(stream) { Advance(); }

  // Nothing at the end, and after a frame of an impossible duration.
  const std::optional<PVLFRAME>& frame() const { return frame_; }
  bool refused() const { return refused_; }

  void Advance() {
    do {
      if (chunk_) STREAM_release(stream_.frames(), chunk_);
      chunk_ = refused_ ? nullptr : WaitForChunk();
      frame_ = chunk_ ? PVL_ReadFrame(chunk_->bytes()) : std::nullopt;
    } while (chunk_ && !frame_);
    if (frame_ && frame_->header.duration > kPvlLongestDuration) Refuse();
  }

 private:
  void Refuse() {
    STREAM_release(stream_.frames(), chunk_);
    chunk_ = nullptr;
    frame_.reset();
    refused_ = true;
    stream_.Abort();
  }

  STREAMCHUNK* WaitForChunk() {
    while (true) {
      const StreamState state = STREAM_state(stream_.frames());
      if (STREAMCHUNK* chunk = STREAM_get(stream_.frames())) return chunk;
      if (state == kStreamIdle) return nullptr;
      // The buffer is full of sound, and nobody is taking it.
      if (state == kStreamWaiting && (!stream_.has_sound() || stream_.SoundProgress().finished))
        stream_.DropSound();
      Pause();
    }
  }

  MovieStream& stream_;
  STREAMCHUNK* chunk_ = nullptr;
  std::optional<PVLFRAME> frame_;
  bool refused_ = false;
};

// Decodes a few frames ahead of the one that is shown.
class Player {
 public:
  Player(MovieStream& stream, FrameReader& reader, bool (*aborted)())
      : stream_(stream),
        reader_(reader),
        format_(reader.frame()->header),
        picture_bytes_(reader.frame()->picture_bytes()),
        ask_aborted_(aborted) {}

  MovieStatistics Play(bool noextra) {
    while (reader_.frame() && FreePicture()) DecodeNext();
    stream_.StartSound();
    clock_.emplace(GetTickCount());

    noextra |= Movie_OutputKind() == kPvlSoftwareOutput;
    while (reader_.frame() && !Aborted()) Step(noextra);
    Finish();
    return statistics_;
  }

 private:
  struct QueuedFrame {
    int due;
    uint8_t* picture;
  };

  int NextDue() const { return static_cast<int>(due_ >> 16); }

  bool Aborted() { return aborted_ = aborted_ || (ask_aborted_ && ask_aborted_()); }

  int Now() {
    const uint32_t clock = GetTickCount();
    if (stream_.has_sound()) clock_->FollowSound(clock, stream_.SoundProgress().milliseconds);
    return clock_->Time(clock);
  }

  uint8_t* FreePicture() const {
    for (const MemPtr<uint8_t>& picture : Movie_Buffers()) {
      const bool queued = std::ranges::count(queue_, picture.get(), &QueuedFrame::picture);
      if (!queued && picture.get() != reference_.data()) return picture.get();
    }
    return nullptr;
  }

  void PassFrame() {
    due_ += format_.duration;
    reader_.Advance();
  }

  void DropNext() {
    ++(reader_.frame()->is_reference() ? statistics_.dropped : statistics_.dropped_extra);
    PassFrame();
  }

  void DecodeNext() {
    const PVLFRAME& frame = *reader_.frame();
    if (frame.header.width != format_.width || frame.header.height != format_.height)
      return DropNext();
    const std::span picture(FreePicture(), picture_bytes_);
    PVL_DecodeFrame(frame, reference_, picture);
    queue_.push_back({NextDue(), picture.data()});
    if (frame.is_reference()) reference_ = picture;
    PassFrame();
  }

  // Of the frames whose time has come, only the newest.
  void ShowDueFrames() {
    const int now = Now();
    if (queue_.empty() || queue_.front().due > now) return;
    statistics_.lateness += now - queue_.front().due;
    for (; queue_.size() > 1 && queue_[1].due <= now; ++statistics_.skipped) queue_.pop_front();
    Movie_ShowPicture({queue_.front().picture, picture_bytes_});
    queue_.pop_front();
    ++statistics_.shown;
  }

  void Step(bool noextra) {
    SYNCTASK_poll(0);
    ShowDueFrames();
    if (!stream_.has_sound()) stream_.DropSound();

    const PVLFRAME& frame = *reader_.frame();
    const int lead = NextDue() - Now();
    if (!frame.is_reference() && (noextra || lead < kExtraFrameLead)) {
      DropNext();
    } else if (frame.is_delta() && lead < kFrameLead) {
      // Each of these builds on the one before, so none is any use up to the next key frame.
      while (reader_.frame() && reader_.frame()->is_delta()) DropNext();
    } else if (FreePicture()) {
      DecodeNext();
    } else {
      THREAD_sleep(1);
    }
  }

  bool SoundGoesOn() const { return stream_.has_sound() && !stream_.SoundProgress().finished; }

  void Finish() {
    while ((!queue_.empty() || Now() < NextDue() || SoundGoesOn()) && !Aborted()) {
      ShowDueFrames();
      Pause();
    }
  }

  MovieStream& stream_;
  FrameReader& reader_;
  const PVLHEADER format_;  // the first frame's size and duration hold for all
  const size_t picture_bytes_;
  bool (*const ask_aborted_)();
  bool aborted_ = false;

  std::span<const uint8_t> reference_;
  std::deque<QueuedFrame> queue_;
  int64_t due_ = 0;  // of the reader's frame: milliseconds, with 16 bits of fraction
  std::optional<MovieClock> clock_;
  MovieStatistics statistics_;
};

bool OpenOutput(int width, int height, const MovieOutput& output) {
  const bool centred = output.size_mode == kPvlSameSize;
  const int x = centred ? (DISPLAYINFO.screen_width - width) / 2 : 0;
  const int y = centred ? (DISPLAYINFO.screen_height - height) / 2 : 0;
  return initrender(x, y, width, height, kPictureCount, output);
}

}  // namespace

MovieStatistics showpvl(const char* path, bool noextra, const MovieOutput& output,
                        bool (*aborted)()) {
  MovieStream stream(kStreamSize, MEM_defaultflags);
  if (!stream.frames()) return {};
  stream.Queue(path);
  FrameReader reader(stream);
  if (!reader.frame()) {
    if (!reader.refused()) ERROR_report("showpvl - no PVL chunks found\n");
    return {};
  }
  if (!OpenOutput(reader.frame()->header.width, reader.frame()->header.height, output)) return {};
  const MovieStatistics statistics = Player(stream, reader, aborted).Play(noextra);
  closerender();
  return statistics;
}
