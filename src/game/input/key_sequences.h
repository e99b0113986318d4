// Recognises the screenshot key and the words that the developers type.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace input {

// Scan codes, followed by zeros.
using Keys = std::array<int, 25>;

// A sequence must be all that has been recorded, so it only counts after a pause.
struct KeySequence {
  enum Kind {
    kPresses,
    kStrokes,      // presses and releases
    kWithControl,  // these two are one key
    kWithAlt,
  };

  Kind kind;
  Keys keys;
  void (*effect)();
};

class KeyRecorder {
 public:
  // Returns the first of the sequences that the key completes, or null.
  const KeySequence* Record(int scan_code, bool pressed, std::span<const KeySequence> sequences);
  void Clear();

 private:
  struct Buffer {
    Keys keys = {};
    size_t count = 0;

    void Add(int key);
  };

  bool Matches(const KeySequence& sequence) const;

  Buffer presses_;
  Buffer strokes_;
  uint32_t last_key_time_ = 0;
};

// Runs the effect of the game's own sequence that the key completes.
void RecordKey(int scan_code, bool pressed);

}  // namespace input
