#include "game/shell/input/key_sequences.h"

#include <array>
#include <mutex>

#include "game/render/camera.h"
#include "game/shell/input/input_service.h"
#include "game/shell/screenshot.h"
#include "game/state/game_setup.h"
#include "vaun/core/timer.h"
#include "vaun/input/key_events.h"
#include "vaun/input/scan_codes.h"

namespace {

constexpr uint32_t kForgetAfterTicks = 200;
constexpr int kReleased = 0x100;

// Scan codes, followed by zeros.
using Keys = std::array<int, 25>;

struct KeyBuffer {
  Keys keys = {};
  size_t count = 0;

  void Add(int key) {
    if (count < keys.size()) keys[count++] = key;
  }
};

struct Recording {
  KeyBuffer presses;
  KeyBuffer strokes;  // presses and releases
};

// A sequence must be all that its buffer holds, so it only counts after a pause.
struct Sequence {
  KeyBuffer Recording::*buffer;
  Keys keys;
  void (*effect)();
};

constexpr Sequence kSequences[] = {
    {&Recording::strokes, {kScanF12}, [] { SCREENSHOT_SetRequest(0, 1); }},
    {&Recording::presses, {0x10, 0x25, 0x16, 0x30, 0x2D, 0x11}, RENDER_ToggleCameraHold},
    {&Recording::presses,
     {0x2E, 0x12, 0x17, 0x24, 0x1F, 0x14, 0x30, 0x25, 0x2C, 0x23},
     [] { GAMESETUP.secretflag = GAMESETUP.secretflag ^ 1; }},
};

std::mutex recording_lock;
Recording recording;
uint32_t last_key_time;

// Returns the sequence that the key completes, or null.
const Sequence* Record(int scan_code, bool pressed) {
  std::scoped_lock lock(recording_lock);
  const uint32_t now = TIMER_ticks();
  const bool erases =
      scan_code == kScanBackspace || scan_code == kScanControl || scan_code == kScanAlt;
  if (erases || now - last_key_time > kForgetAfterTicks) recording = {};
  last_key_time = now;
  if (erases) return nullptr;

  if (KEY_isdown(kScanControl)) recording.presses = {};
  if (pressed) recording.presses.Add(scan_code);
  recording.strokes.Add(pressed ? scan_code : scan_code | kReleased);

  for (const Sequence& sequence : kSequences) {
    if ((recording.*sequence.buffer).keys != sequence.keys) continue;
    recording = {};
    return &sequence;
  }
  return nullptr;
}

}  // namespace

void input::RecordKey(int scan_code, bool pressed) {
  if (const Sequence* sequence = Record(scan_code, pressed)) sequence->effect();
}

void USERINPUT_ClearSequences() {
  std::scoped_lock lock(recording_lock);
  recording = {};
}
