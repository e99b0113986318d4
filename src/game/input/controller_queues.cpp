#include "game/input/controller_queues.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "game/base/network_game.h"
#include "game/input/user_input.h"
#include "game/state/court.h"
#include "game/state/game_setup.h"
#include "game/state/ticks.h"
#include "platform/clock.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"

namespace {

// 128 frames are two seconds of play, far more than a peer may be ahead.
constexpr uint32_t kQueueLength = 128;
constexpr int kTimerTicksPerFrame = kTicksPerSecond / kMatchTicksPerSecond;
constexpr int kMaxFramesPerPacket = 4;
constexpr uint8_t kTypeMask = 0x3F;
constexpr int kFrameCountShift = 6;

struct InputQueue {
  uint32_t words[kQueueLength];
  uint32_t pushed;
  uint32_t taken;

  uint32_t Count() const { return pushed - taken; }
  uint32_t Room() const { return kQueueLength - Count(); }
};

struct Side {
  InputQueue queues[kQueuesPerSide];
  uint32_t last[kQueuesPerSide];  // the words last pushed, which a repeat packet stands for
};

struct CheckEntry {
  int32_t frame;
  uint32_t value;
};

// The queue store, one allocation as the heap listing names it.
struct Store {
  Side sides[2];  // by ControllerQueueKind - 1
  CheckEntry history[kCheckHistoryLength];
};

// The controller input lock covers the words below it; each side's queues have a lock of their
// own, taken after it. The sample lock, taken before both, is held around each sample: one that is
// under way when sampling stops is sent and queued before the stop returns, never after it.
CRITSECT* sample_lock;
CRITSECT* input_lock;
CRITSECT* queue_locks[2];
Store* store;
std::atomic<bool> sampling;
int frames_per_packet = kMaxFramesPerPacket;
bool in_sync = true;
bool check_pending;
CheckEntry scheduled_check;
std::atomic<uint32_t> latency;
std::atomic<uint32_t> frames_taken;

// The screen's right and up as court directions, under the controller input lock.
struct ScreenAxes {
  float right[2] = {1, 0};
  float up[2] = {0, 1};
};
ScreenAxes screen_axes;

HANDLE sample_due;
THREADREC sampler;
std::atomic<bool> sampler_running;
// The timer tick up to which the sampler has counted the frames due, changed under the sample
// lock. The timer's ticks are counted rather than the secondary timer's calls, which a loaded
// machine runs together, so that no frame goes without its sample.
std::atomic<uint32_t> frames_counted;

int FramesOf(uint8_t header) { return (header >> kFrameCountShift) + 1; }

Side& SideOf(int kind) { return store->sides[kind == kRemoteQueues ? 1 : 0]; }
CRITSECT* LockOf(int kind) { return queue_locks[kind == kRemoteQueues ? 1 : 0]; }

// The four words of a packet, or false when it is too short for its type.
bool WordsOf(std::span<const uint8_t> packet, const Side& side, uint32_t words[kQueuesPerSide]) {
  if (packet.empty()) return false;
  switch (packet[0] & kTypeMask) {
    case kPacketInputRepeat: std::copy_n(side.last, kQueuesPerSide, words); return true;
    case kPacketInput:
    case kPacketInputCheck:
      if (packet.size() < kInputPacketBytes) return false;
      std::memcpy(words, packet.data() + 4, kQueuesPerSide * sizeof(uint32_t));
      return true;
    default: return false;
  }
}

bool HasRoom(const Side& side, int frames) {
  return std::ranges::all_of(side.queues,
                             [&](const InputQueue& q) { return q.Room() >= uint32_t(frames); });
}

void Push(Side& side, const uint32_t words[kQueuesPerSide], int frames) {
  for (int i = 0; i < kQueuesPerSide; ++i) {
    InputQueue& queue = side.queues[i];
    for (int n = 0; n < frames; ++n) queue.words[queue.pushed++ % kQueueLength] = words[i];
    side.last[i] = words[i];
  }
}

// A sample stands for one frame; in a network game for as many as a packet carries.
int FramesPerSample() {
  ScopedLock lock(input_lock);
  return MP_IsActive() ? frames_per_packet : 1;
}

// The input packet last taken by the link, which a repeat packet stands for.
uint8_t last_sent[kInputPacketBytes];
std::atomic<bool> has_sent;  // Flush clears it from any thread

// The packet of a sample: the check when one waits, a repeat when nothing changed, else the words.
int BuildPacket(const uint32_t words[kQueuesPerSide], int frames, uint8_t* packet, bool* checked) {
  const uint8_t count = static_cast<uint8_t>((frames - 1) << kFrameCountShift);
  packet[0] = kPacketInput | count;
  std::memcpy(packet + 4, words, kQueuesPerSide * sizeof(uint32_t));
  int32_t frame;
  uint32_t value;
  *checked = ControllerInput_TakeScheduledCheck(&frame, &value);
  if (*checked) {
    packet[0] = kPacketInputCheck | count;
    const uint32_t now = GetTickCount();
    std::memcpy(packet + 20, &frame, 4);
    std::memcpy(packet + 24, &value, 4);
    std::memcpy(packet + 28, &now, 4);
    return kInputCheckPacketBytes;
  }
  if (has_sent && std::memcmp(packet, last_sent, kInputPacketBytes) == 0) {
    packet[0] = kPacketInputRepeat | count;
    return kInputRepeatPacketBytes;
  }
  return kInputPacketBytes;
}

// In a network game the sample goes to the other machine first: one that the link refuses is
// played by neither.
bool Send(const uint32_t words[kQueuesPerSide], int frames) {
  const auto send = std::atomic_ref(MP_NetworkCalls().send_input).load();
  if (!MP_IsActive() || GAMESETUP.mode != kModeMultiplayer || !send) return true;
  uint8_t packet[kInputCheckPacketBytes] = {};
  bool checked;
  const int length = BuildPacket(words, frames, packet, &checked);
  if (!send(packet, length)) {
    if (checked) {
      int32_t frame;
      uint32_t value;
      std::memcpy(&frame, packet + 20, 4);
      std::memcpy(&value, packet + 24, 4);
      ControllerInput_ScheduleCheck(frame, value);
    }
    return false;
  }
  if (length != kInputRepeatPacketBytes) {
    std::memcpy(last_sent, packet, kInputPacketBytes);
    has_sent = true;
  }
  return true;
}

// The stick of a word: its four direction bits, and the deflection of each axis in the top byte
// (x in the low half), where 0 stands for full.
constexpr uint32_t kStickBits =
    1u << kActionUp | 1u << kActionDown | 1u << kActionLeft | 1u << kActionRight;
constexpr int kDeflectionX = 24, kDeflectionY = 28;
constexpr uint32_t kDeflectionMask = 0xFFu << kDeflectionX;
constexpr int kFullDeflection = 15;

// The stick of a word pushed on the screen, as the same push across the court.
uint32_t TurnToCourt(uint32_t word, const ScreenAxes& axes) {
  const auto held = [word](int action) { return static_cast<int>(word >> action & 1); };
  const auto reach = [word](int shift) {
    const int nibble = static_cast<int>(word >> shift & 15);
    return nibble ? nibble : kFullDeflection;
  };
  const float across =
      static_cast<float>((held(kActionRight) - held(kActionLeft)) * reach(kDeflectionX));
  const float ahead =
      static_cast<float>((held(kActionUp) - held(kActionDown)) * reach(kDeflectionY));
  if (across == 0 && ahead == 0) return word;
  uint32_t turned = word & ~(kStickBits | kDeflectionMask);
  const auto put = [&turned](float amount, int plus, int minus, int shift) {
    const auto nibble =
        static_cast<uint32_t>(std::min<long>(kFullDeflection, std::lround(std::abs(amount))));
    if (nibble > 0) turned |= 1u << (amount > 0 ? plus : minus) | nibble << shift;
  };
  put(across * axes.right[0] + ahead * axes.up[0], kActionRight, kActionLeft, kDeflectionX);
  put(across * axes.right[1] + ahead * axes.up[1], kActionUp, kActionDown, kDeflectionY);
  return turned;
}

// This machine's users' words, each steering as his `movement` option says.
void SampleUsers(uint32_t words[kQueuesPerSide]) {
  ScreenAxes axes;
  {
    ScopedLock lock(input_lock);
    axes = screen_axes;
  }
  for (int user = 0; user < kQueuesPerSide; ++user) {
    words[user] = USERINPUT_GetUserActions(user);
    if (USERINPUT_GetOption(user, kInputMovement)) words[user] = TurnToCourt(words[user], axes);
  }
}

void Sample() {
  const int frames = FramesPerSample();
  uint32_t words[kQueuesPerSide];
  SampleUsers(words);
  {
    // While the match is held up the sample is lost rather than queued behind older ones. Only
    // this thread pushes here, so the room stays.
    ScopedLock lock(LockOf(kLocalQueues));
    if (!HasRoom(SideOf(kLocalQueues), frames)) return;
  }
  if (!Send(words, frames)) return;
  ScopedLock lock(LockOf(kLocalQueues));
  Push(SideOf(kLocalQueues), words, frames);
}

// The frames that have fallen due since the last count, under the sample lock. More than the
// queues hold could never be pushed; a timer that has started its count again starts this afresh.
uint32_t CountFramesDue() {
  const uint32_t now = TIMER_ticks();
  if (static_cast<int32_t>(now - frames_counted) < 0) frames_counted = now;
  const uint32_t frames = (now - frames_counted) / kTimerTicksPerFrame;
  frames_counted += frames * kTimerTicksPerFrame;
  return std::min(frames, kQueueLength);
}

// A sample stands for as many frames as it pushes, so it is taken that much less often. A thread
// that wakes late samples each frame that fell due meanwhile, with the controllers as they are
// now: the match has a word for every tick of its clock.
void RunSampler() {
  for (unsigned due = 0; sampler_running;) {
    EVENT_wait(sample_due);
    const ScopedLock samples(sample_lock);
    for (uint32_t frames = CountFramesDue(); frames > 0 && sampler_running; --frames)
      if (sampling && ++due % FramesPerSample() == 0) Sample();
  }
}

void OnTimerTick() {
  if (TIMER_ticks() - frames_counted >= kTimerTicksPerFrame) EVENT_set(sample_due);
}

void EmptyQueues() {
  ScopedLock lock(input_lock);
  for (int kind : {kLocalQueues, kRemoteQueues}) {
    ScopedLock queue_lock(LockOf(kind));
    SideOf(kind) = {};
  }
  std::ranges::fill(store->history, CheckEntry{});
  check_pending = false;
  has_sent = false;
  in_sync = true;
}

bool TakeFrom(Side& side, uint32_t* words) {
  if (std::ranges::any_of(side.queues, [](const InputQueue& q) { return q.Count() == 0; }))
    return false;
  for (int i = 0; i < kQueuesPerSide; ++i) {
    InputQueue& queue = side.queues[i];
    words[i] = queue.words[queue.taken++ % kQueueLength];
  }
  return true;
}

}  // namespace

void ControllerInput_Init() {
  if (store) return;
  sample_lock = CRITSECT_create();
  input_lock = CRITSECT_create();
  for (CRITSECT*& lock : queue_locks) lock = CRITSECT_create();
  store = static_cast<Store*>(MEM_alloc("CRITDATAQUEUE", sizeof(Store), MEM_defaultflags));
  *store = {};
  latency = 0;
  sample_due = EVENT_create();
  frames_counted = TIMER_ticks();
  sampler_running = true;
  if (THREAD_create(RunSampler, 0, kPriorityTimeCritical, &sampler))
    TIMER2_add(OnTimerTick);
  else
    sampler_running = false;
}

void ControllerInput_Shutdown() {
  if (!store) return;
  if (sampler_running.exchange(false)) {
    TIMER2_remove(OnTimerTick);
    EVENT_set(sample_due);
    THREAD_wait(&sampler, 0);
  }
  EVENT_destroy(sample_due);
  MEM_free(std::exchange(store, nullptr));
  for (CRITSECT*& lock : queue_locks) CRITSECT_destroy(std::exchange(lock, nullptr));
  CRITSECT_destroy(std::exchange(input_lock, nullptr));
  CRITSECT_destroy(std::exchange(sample_lock, nullptr));
}

void ControllerInput_Flush() {
  if (store) EmptyQueues();
}

void ControllerInput_Restart(uint32_t timer_tick) {
  if (!store) return;
  const ScopedLock samples(sample_lock);
  EmptyQueues();
  frames_counted = timer_tick;
}

bool ControllerInput_IsEnabled() {
  if (!input_lock) return sampling;
  ScopedLock lock(input_lock);
  return sampling;
}

bool ControllerInput_SetEnabled(bool enabled) {
  const ScopedLock samples(sample_lock);
  ScopedLock lock(input_lock);
  return sampling.exchange(enabled);
}

void ControllerInput_SetFramesPerPacket(int frames) {
  ScopedLock lock(input_lock);
  frames_per_packet = std::clamp(frames, 1, kMaxFramesPerPacket);
}

CRITSECT* ControllerInput_LockQueues(int kind) {
  CRITSECT* lock = LockOf(kind);
  CRITSECT_enter(lock);
  return lock;
}

void ControllerInput_UnlockQueues(int, CRITSECT* token) { CRITSECT_leave(token); }

bool ControllerInput_IsQueueFull(int kind, std::span<const uint8_t> packet) {
  if (!store || packet.empty()) return true;
  ScopedLock lock(LockOf(kind));
  return !HasRoom(SideOf(kind), FramesOf(packet[0]));
}

bool ControllerInput_PushFrames(std::span<const uint8_t> packet, bool remote) {
  if (!store) return false;
  const int kind = remote ? kRemoteQueues : kLocalQueues;
  ScopedLock lock(LockOf(kind));
  Side& side = SideOf(kind);
  uint32_t words[kQueuesPerSide];
  if (!WordsOf(packet, side, words) || !HasRoom(side, FramesOf(packet[0]))) return false;
  Push(side, words, FramesOf(packet[0]));
  return true;
}

void ControllerInput_ScheduleCheck(int32_t frame, uint32_t value) {
  ScopedLock lock(input_lock);
  scheduled_check = {frame, value};
  check_pending = true;
}

bool ControllerInput_TakeScheduledCheck(int32_t* frame, uint32_t* value) {
  ScopedLock lock(input_lock);
  if (!std::exchange(check_pending, false)) return false;
  *frame = scheduled_check.frame;
  *value = scheduled_check.value;
  return true;
}

void ControllerInput_RecordCheck(int32_t frame, uint32_t value) {
  if (!store || frame < 0) return;
  ScopedLock lock(input_lock);
  store->history[frame % kCheckHistoryLength] = {frame, value};
}

bool ControllerInput_HistoryEntry(int32_t frame, int32_t* held_frame, uint32_t* value) {
  if (!store || frame < 0) return false;
  ScopedLock lock(input_lock);
  const CheckEntry& entry = store->history[frame % kCheckHistoryLength];
  *held_frame = entry.frame;
  *value = entry.value;
  return true;
}

bool ControllerInput_CheckFrame(int32_t frame, uint32_t value) {
  if (!store || frame < 0) return true;
  ScopedLock lock(input_lock);
  const CheckEntry& entry = store->history[frame % kCheckHistoryLength];
  if (value == 0 || entry.value == 0 || entry.frame != frame || entry.value == value) return true;
  in_sync = false;
  return false;
}

bool ControllerInput_IsInSync() {
  ScopedLock lock(input_lock);
  return in_sync;
}

// (latency + round trip) / 4 would settle at a third of the round trip: each trip counts for a
// quarter of the average instead, and the first is taken whole.
void ControllerInput_UpdateLatency(uint32_t send_time) {
  const uint32_t trip = GetTickCount() - send_time;
  const uint32_t last = latency;
  latency = last == 0 ? trip : (3 * last + trip) / 4;
}

uint32_t ControllerInput_Latency() { return latency; }

void ControllerInput_SetScreenAxes(const float right[2], const float up[2]) {
  if (!input_lock) return;
  ScopedLock lock(input_lock);
  std::copy_n(right, 2, screen_axes.right);
  std::copy_n(up, 2, screen_axes.up);
}

bool ControllerInput_TakeFrame(uint32_t input[kMatchUsers]) {
  if (!store) return false;
  // The host and a local game hold controllers 0-3; a client holds 4-7.
  uint32_t* own = input + (MP_IsClient() ? kQueuesPerSide : 0);
  uint32_t* other = input + (MP_IsClient() ? 0 : kQueuesPerSide);
  ScopedLock local(LockOf(kLocalQueues));
  ScopedLock remote(LockOf(kRemoteQueues));
  if (MP_IsActive() && std::ranges::any_of(SideOf(kRemoteQueues).queues,
                                           [](const InputQueue& q) { return q.Count() == 0; }))
    return false;
  if (!TakeFrom(SideOf(kLocalQueues), own)) return false;
  if (!MP_IsActive() || !TakeFrom(SideOf(kRemoteQueues), other))
    std::fill_n(other, kQueuesPerSide, 0u);
  ++frames_taken;
  return true;
}

uint32_t ControllerInput_FramesTaken() { return frames_taken; }
