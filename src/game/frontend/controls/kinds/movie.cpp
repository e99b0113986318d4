// A PVL movie that loops inside a control, without its sound.

#include <utility>

#include "game/frontend/controls/control.h"
#include "game/frontend/controls/kinds/kinds.h"
#include "platform/text.h"
#include "vaun/file/streams/stream.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/video/pvl_decoder.h"
#include "vaun/video/pvl_output.h"

namespace voct {
namespace {

constexpr uintptr_t kFrameTimer = 9;
constexpr UINT kFrameMilliseconds = 66;
constexpr int kStreamBytes = 128 * 1024;
constexpr uint32_t kSurround = 0xFF080808;  // black would be transparent

// A decoded picture, as large as the frames say that it is.
class FrameBuffer {
 public:
  std::span<uint8_t> bytes() const { return {block_.get(), size_}; }

  void Resize(const char* tag, size_t size) {
    if (size == size_) return;
    block_.reset(static_cast<uint8_t*>(MEM_alloc(tag, size, MEM_defaultflags)));
    size_ = block_ ? size : 0;
  }

 private:
  MemPtr<uint8_t> block_;
  size_t size_ = 0;
};

class Movie : public ControlOf<KOVMOVIEDATA> {
 public:
  explicit Movie(const KOVMOVIEDATA& descriptor) : ControlOf(descriptor, kPlainBits) {
    std::end(file)[-1] = '\0';
  }

  ~Movie() override {
    if (stream_) STREAM_destroy(stream_);
  }

  LRESULT Handle(const Message& message) override {
    switch (message.id) {
      case WM_TIMER:
        if (VOCT_IsAppActive() && IsUsable()) Advance();
        return 0;
      case kMsgPlayMovie: Change(reinterpret_cast<const char*>(message.wparam)); return 0;
      default: return ControlOf::Handle(message);
    }
  }

 private:
  bool Prepare() override {
    ring_.reset(MEM_alloc("StreamBuffer", kStreamBytes, MEM_defaultflags));
    if (ring_) stream_ = STREAM_create(2, 1, 1, ring_.get(), kStreamBytes);
    return stream_;
  }

  void OnCreate() override {
    SetTimer(self, kFrameTimer, kFrameMilliseconds, nullptr);
    Rewind();
  }

  FEDRAWTYPE DrawType() const override { return kDrawOpaque; }

  void Rewind() {
    has_frames_ = false;
    if (file[0]) STREAM_queuefile(stream_, file, 0, 0);
  }

  void Change(const char* path) {
    STREAM_kill(stream_);
    chunk_ = nullptr;
    picture_ = {};
    reference_ = {};
    platform::CopyText(file, path ? path : "");
    Rewind();
  }

  // Never waits for the disk: a frame that is late is shown at a later tick.
  void Advance() {
    while (!chunk_ && (chunk_ = STREAM_get(stream_)) && !PVL_ReadFrame(chunk_->bytes()))
      STREAM_release(stream_, std::exchange(chunk_, nullptr));

    if (chunk_) {
      has_frames_ = true;
      Redraw();
    } else if (has_frames_ && STREAM_isendofstream(stream_)) {
      Rewind();
    }
  }

  void Render() override {
    if (!chunk_) return;
    const PVLFRAME frame = *PVL_ReadFrame(chunk_->bytes());
    picture_.Resize("NewFrame", frame.picture_bytes());
    if (reference_.bytes().size() != frame.picture_bytes()) reference_ = {};
    PVL_DecodeFrame(frame, reference_.bytes(), picture_.bytes());

    WINDOW_set(surface);
    WINDOW_clear(COLOUR_pack(kSurround));
    PVL_ConvertFrame(0, 0, picture_.bytes(), frame.header.width, frame.header.height, kPvlSameSize);
    WINDOW_release();

    if (frame.is_reference()) std::swap(picture_, reference_);
    STREAM_release(stream_, std::exchange(chunk_, nullptr));
  }

  MemPtr<void> ring_;
  STREAMTAP* stream_ = nullptr;
  STREAMCHUNK* chunk_ = nullptr;  // the frame that the next paint decodes
  bool has_frames_ = false;       // a file without any is not read again
  FrameBuffer picture_;
  FrameBuffer reference_;
};

}  // namespace

Control* MakeMovie(const char* tag, const void* descriptor) { return Make<Movie>(tag, descriptor); }

}  // namespace voct
