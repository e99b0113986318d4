#include "sound/mixer/source.h"

#include "sound/codec/decoders.h"
#include "sound/stream/feed.h"

namespace sound {
namespace {

// Decodes into the front of `out` no more than `most`, takes that off `out`, and answers its size.
template <typename Decoder>
int ReadUpTo(Decoder& decoder, std::span<float>& out, int most) {
  const int count = std::min<int>(out.size(), most);
  decoder.Read(out.first(count));
  out = out.subspan(count);
  return count;
}

template <typename Decoder>
class OneShot final : public Source {
 public:
  explicit OneShot(const Sample& sample) : decoder_(sample.data), left_(sample.length) {}

  Pulled Pull(std::span<float> out) override {
    if (left_ == 0) return Pulled::kEnded;
    left_ -= ReadUpTo(decoder_, out, left_);
    std::ranges::fill(out, 0);
    return Pulled::kFilled;
  }

 private:
  Decoder decoder_;
  int left_;
};

template <typename Decoder>
class Looped final : public Source {
 public:
  explicit Looped(const Sample& sample)
      : decoder_(sample.data),
        left_(sample.loop_start),
        loop_length_(sample.loop_end + 1 - sample.loop_start) {}

  Pulled Pull(std::span<float> out) override {
    while (!out.empty()) {
      if (left_ == 0) StartLap();
      left_ -= ReadUpTo(decoder_, out, left_);
    }
    return Pulled::kFilled;
  }

 private:
  void StartLap() {
    if (std::exchange(in_loop_, true)) {
      decoder_ = at_loop_start_;
    } else {
      at_loop_start_ = decoder_;
    }
    left_ = loop_length_;
  }

  Decoder decoder_;
  Decoder at_loop_start_;
  int left_;  // of the lead-in or the lap
  int loop_length_;
  bool in_loop_ = false;
};

template <typename Decoder>
class Streamed final : public Source {
 public:
  Streamed(Feed& feed, int channel) : feed_(feed), channel_(channel) {}

  Pulled Pull(std::span<float> out) override {
    // Only now have the last call's samples been mixed.
    feed_.ReportPlayed(channel_, std::exchange(unreported_, 0));
    while (!out.empty() && (left_ > 0 || StartPacket())) {
      const int count = ReadUpTo(decoder_, out, left_);
      unreported_ += count;
      left_ -= count;
      if (left_ == 0) feed_.Finish(channel_);
    }
    std::ranges::fill(out, 0);
    return unreported_ > 0 ? Pulled::kFilled : Pulled::kWaiting;
  }

  bool ShouldWait(int count) const override {
    return feed_.expects_more && left_ + feed_.SamplesFrom(channel_, left_ > 0) < count;
  }

 private:
  bool StartPacket() {
    const Packet* const packet = feed_.Current(channel_);
    if (!packet) return false;
    decoder_.StartPacket(packet->data[channel_]);
    left_ = packet->samples;
    return true;
  }

  Decoder decoder_;
  Feed& feed_;
  int channel_;
  int left_ = 0;  // of the packet
  int unreported_ = 0;
};

// The codecs that can be played in every way.
template <template <typename> typename Mode, typename... Arguments>
Owned<Source> MakePlain(Codec codec, Arguments&... arguments) {
  switch (codec) {
    case kPcm8Codec: return Make<Mode<Pcm8Decoder>>(arguments...);
    case kPcm16Codec: return Make<Mode<Pcm16Decoder>>(arguments...);
    case kDeltaCodec: return Make<Mode<DeltaDecoder>>(arguments...);
    default: return nullptr;
  }
}

}  // namespace

Owned<Source> MakeSampleSource(const Sample& sample) {
  if (sample.loops()) return MakePlain<Looped>(sample.codec, sample);
  if (sample.codec == kFrameCodec) return Make<OneShot<FrameDecoder>>(sample);
  return MakePlain<OneShot>(sample.codec, sample);
}

Owned<Source> MakeStreamSource(Codec codec, Feed& feed, int channel) {
  if (codec == kFrameCodec) return Make<Streamed<FrameDecoder>>(feed, channel);
  if (codec == kVocoderCodec) return Make<Streamed<VocoderDecoder>>(feed, channel);
  return MakePlain<Streamed>(codec, feed, channel);
}

}  // namespace sound
