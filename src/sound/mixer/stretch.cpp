#include "sound/mixer/stretch.h"

#include <algorithm>
#include <cmath>

#include "sound/sound.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

int HalfWindow(std::span<const uint8_t> data) { return data[1]; }

uint64_t Length(std::span<const uint8_t> data) { return BYTES_getle(&data[2], 4); }

// A last window that is not whole need not have a period.
std::span<const uint8_t> Periods(std::span<const uint8_t> data) {
  return data.subspan(kStretchHeadSize, Length(data) / (2 * HalfWindow(data)));
}

class Stretch final : public Source {
 public:
  Stretch(Owned<Source>& source, OwnedArray<float>& memory, std::span<const uint8_t> data,
          int scale)
      : source_(std::move(source)),
        memory_(std::move(memory)),
        periods_(Periods(data)),
        window_(2 * HalfWindow(data)),
        wanted_(std::clamp(static_cast<float>(scale) / kSoundUnity, 0.5f, 2.0f) * window_) {}

  Pulled Pull(std::span<float> out) override {
    for (size_t done = 0; done < out.size();) {
      if (const Pulled pulled = ready_.empty() ? MakeWindow() : Pulled::kFilled;
          pulled != Pulled::kFilled) {
        std::ranges::fill(out.subspan(done), 0);
        return done > 0 ? Pulled::kFilled : pulled;
      }
      const size_t count = std::min(ready_.size(), out.size() - done);
      std::copy_n(ready_.begin(), count, &out[done]);
      ready_ = ready_.subspan(count);
      done += count;
    }
    return Pulled::kFilled;
  }

 private:
  // Two windows each.
  float* input() const { return &memory_[0]; }
  float* output() const { return &memory_[2 * window_]; }

  // A join looks into the next window, so two are held; the very last is passed as it is.
  Pulled MakeWindow() {
    Pulled pulled = Pulled::kFilled;
    while (held_ < 2 && pulled == Pulled::kFilled) {
      if (source_->ShouldWait(window_)) return Pulled::kWaiting;
      pulled = source_->Pull({input() + held_ * window_, static_cast<size_t>(window_)});
      held_ += pulled == Pulled::kFilled;
    }
    if (held_ == 0) return pulled;

    const int used = held_ == 2 && !periods_.empty() ? Adjust(periods_[0] + window_ / 2) : Pass();
    periods_ = periods_.subspan(std::min<size_t>(used, periods_.size()));
    held_ -= used;
    std::copy_n(input() + window_, held_ * window_, input());
    return Pulled::kFilled;
  }

  // This and the next three answer the windows of input that they use up.
  int Adjust(int period) {
    const bool slower = wanted_ >= window_;
    const float if_passed = error_ + window_ - wanted_;
    const float if_joined = slower ? if_passed + period : if_passed + window_ - period - wanted_;
    const bool join = std::abs(if_passed) >= std::abs(if_joined);
    error_ = join ? if_joined : if_passed;
    return !join ? Pass() : slower ? Repeat(period) : Drop(period);
  }

  int Pass() {
    ready_ = {output(), std::copy_n(input(), window_, output())};
    return 1;
  }

  int Repeat(int period) {
    float* const join = std::copy_n(input(), period, output());
    ready_ = {output(), CrossFade(input() + period, input(), join)};
    return 1;
  }

  int Drop(int period) {
    float* const rest = CrossFade(input(), input() + period, output());
    ready_ = {output(), std::copy_n(input() + window_ + period, window_ - period, rest)};
    return 2;
  }

  float* CrossFade(const float* from, const float* to, float* out) const {
    for (int i = 0; i < window_; ++i) out[i] = from[i] + (to[i] - from[i]) * i / window_;
    return out + window_;
  }

  Owned<Source> source_;
  OwnedArray<float> memory_;
  std::span<const uint8_t> periods_;  // of the windows to come
  std::span<const float> ready_;
  int window_;
  float wanted_;     // samples of output for a window of input
  float error_ = 0;  // samples of output too many
  int held_ = 0;
};

}  // namespace

bool IsValidStretchData(std::span<const uint8_t> data) {
  if (data.size() < kStretchHeadSize) return data.empty();
  if (Length(data) == 0) return true;
  const int half = HalfWindow(data);
  return half > 0 && Length(data) / (2 * half) <= data.size() - kStretchHeadSize &&
         std::ranges::all_of(Periods(data), [=](int excess) { return excess <= half; });
}

Owned<Source> Stretched(Owned<Source> source, std::span<const uint8_t> data, int scale) {
  if (!source || data.empty() || Length(data) == 0) return source;
  OwnedArray<float> memory(8 * HalfWindow(data));
  Owned<Source> stretch = memory.empty() ? nullptr : Make<Stretch>(source, memory, data, scale);
  return std::move(stretch ? stretch : source);
}

}  // namespace sound
