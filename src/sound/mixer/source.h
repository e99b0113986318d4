// Where a voice's samples come from.
#pragma once

#include <cstdint>
#include <span>

#include "sound/arena.h"
#include "sound/format.h"

namespace sound {

class Feed;

enum class Pulled {
  kFilled,   // if need be, with silence at the end
  kWaiting,  // nothing this time
  kEnded,
};

class Source {
 public:
  virtual ~Source() = default;
  virtual Pulled Pull(std::span<float> out) = 0;
  // Whether pulling `count` samples now would tear a gap that waiting avoids.
  virtual bool ShouldWait(int /*count*/) const { return false; }
};

// One channel of a bank's sample. Its data holds its length, and its loop lies within it.
struct Sample {
  Codec codec;
  std::span<const uint8_t> data;
  int length;
  int loop_start;
  int loop_end;  // inclusive; not above 0 when it does not loop

  bool loops() const { return loop_end > 0; }
};

// Null when the codec cannot be played that way, or memory is short.
Owned<Source> MakeSampleSource(const Sample& sample);
Owned<Source> MakeStreamSource(Codec codec, Feed& feed, int channel);

}  // namespace sound
