// Decides how far ahead of the play cursor the ring is written: further after each underrun, and a
// little less again after a long time without one. In samples, all multiples of 16.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sound {

class WriteAhead {
 public:
  WriteAhead(int mix_rate, bool adapts)
      : length_(Floor(mix_rate * 2 / 5)), lead_(Floor(mix_rate / 50)), adapts_(adapts) {}

  int length() const { return length_; }
  int lead() const { return lead_; }
  int write_position() const { return write_position_; }
  int unplayed() const { return Distance(play_position_, write_position_); }

  // Whether the cursor had taken all that was written when the last pass came: the writer was
  // late, and the device either waited for it or played a gap.
  bool overtaken() const { return overtaken_; }

  // Whether the cursor has stood still for so long that the buffer must be lost.
  bool stalled() const { return still_passes_ > kMostStillPasses; }
  void ForgetStall() { still_passes_ = 0; }

  // Answers how many samples to write from the old write position on, and moves that.
  int Advance(int cursor) {
    const int moved = Distance(play_position_, Floor(cursor));
    const int margin = unplayed() - moved;
    overtaken_ = moved > 0 && margin <= 0;
    play_position_ = Floor(cursor);
    still_passes_ = moved ? 0 : still_passes_ + 1;

    // A lead that was just shortened may end behind what is written already.
    while (Due() >= length_ - kStep) lead_ += kStep;
    const int due = Due();
    if (adapts_ && has_written_) Adapt(margin);
    has_written_ = true;
    write_position_ = (write_position_ + due) % length_;
    return due;
  }

 private:
  static constexpr int kStep = 16;
  static constexpr int kMostStillPasses = 100;
  static constexpr int kPassesBeforeShortening = 3000;
  static constexpr int kPassesBetweenShortenings = 10;

  static int Floor(int samples) { return samples / kStep * kStep; }
  int Distance(int from, int to) const { return (to - from + length_) % length_; }
  int Due() const { return Distance(write_position_, play_position_ + lead_); }

  // `margin` is what was still unplayed when the pass came; negative for an underrun.
  void Adapt(int margin) {
    if (margin < 0) {
      lead_ = std::min(lead_ - margin, Floor(length_ * 4 / 5));
      good_passes_ = 0;
      return;
    }
    least_margin_ = std::min(least_margin_, margin);
    if (++good_passes_ <= kPassesBeforeShortening || good_passes_ % kPassesBetweenShortenings)
      return;
    if (least_margin_ <= kStep) return;
    lead_ -= kStep;
    least_margin_ = length_;
  }

  int length_;
  int lead_;
  bool adapts_;
  bool has_written_ = false;
  bool overtaken_ = false;
  int play_position_ = 0;
  int write_position_ = 0;
  int least_margin_ = length_;
  int64_t good_passes_ = 0;
  int still_passes_ = 0;
};

}  // namespace sound
