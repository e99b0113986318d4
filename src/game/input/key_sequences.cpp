#include "game/input/key_sequences.h"

#include <mutex>

#include "game/base/screenshot.h"
#include "game/input/input_service.h"
#include "game/render/camera.h"
#include "game/state/game_setup.h"
#include "game/state/movie_switches.h"
#include "vaun/core/timing/timer.h"
#include "vaun/input/key_events.h"
#include "vaun/input/scan_codes.h"

namespace input {
namespace {

constexpr uint32_t kForgetAfterTicks = 200;
constexpr int kReleased = 0x100;

template <int kIndex>
void ToggleMovieSwitch() {
  g_movieDebugSwitches[kIndex] = !g_movieDebugSwitches[kIndex];
}

constexpr KeySequence kSequences[] = {
    {KeySequence::kStrokes, {kScanF12}, [] { SCREENSHOT_SetRequest(0, 1); }},
    {KeySequence::kPresses, {0x2C, 0x17, 0x24, 0x13}, ToggleMovieSwitch<0>},
    {KeySequence::kPresses, {0x15, 0x2F, 0x14, 0x23, 0x19}, ToggleMovieSwitch<1>},
    {KeySequence::kPresses, {0x10, 0x25, 0x16, 0x30, 0x2D, 0x11}, RENDER_ToggleCameraHold},
    {KeySequence::kPresses,
     {0x2E, 0x12, 0x17, 0x24, 0x1F, 0x14, 0x30, 0x25, 0x2C, 0x23},
     [] { GAMESETUP.secretflag = GAMESETUP.secretflag ^ 1; }},
};

std::mutex recorder_lock;
KeyRecorder recorder;

}  // namespace

void KeyRecorder::Buffer::Add(int key) {
  if (count < keys.size()) keys[count++] = key;
}

bool KeyRecorder::Matches(const KeySequence& sequence) const {
  const bool same_first_key = presses_.keys[0] == sequence.keys[0];
  switch (sequence.kind) {
    case KeySequence::kPresses: return presses_.keys == sequence.keys;
    case KeySequence::kStrokes: return strokes_.keys == sequence.keys;
    case KeySequence::kWithControl: return same_first_key && KEY_isdown(kScanControl);
    default: return same_first_key && KEY_isdown(kScanAlt);
  }
}

const KeySequence* KeyRecorder::Record(int scan_code, bool pressed,
                                       std::span<const KeySequence> sequences) {
  const uint32_t now = TIMER_ticks();
  const bool erases =
      scan_code == kScanBackspace || scan_code == kScanControl || scan_code == kScanAlt;
  if (erases || now - last_key_time_ > kForgetAfterTicks) Clear();
  last_key_time_ = now;
  if (erases) return nullptr;

  if (KEY_isdown(kScanControl)) presses_ = {};
  if (pressed) presses_.Add(scan_code);
  strokes_.Add(pressed ? scan_code : scan_code | kReleased);

  for (const KeySequence& sequence : sequences) {
    if (!Matches(sequence)) continue;
    Clear();
    return &sequence;
  }
  return nullptr;
}

void KeyRecorder::Clear() { presses_ = strokes_ = {}; }

void RecordKey(int scan_code, bool pressed) {
  std::unique_lock lock(recorder_lock);
  const KeySequence* const sequence = recorder.Record(scan_code, pressed, kSequences);
  lock.unlock();  // an effect may take FELOCK
  if (sequence) sequence->effect();
}

}  // namespace input

void USERINPUT_ClearSequences() {
  std::scoped_lock lock(input::recorder_lock);
  input::recorder.Clear();
}
