#include "game/input/controller_queues.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <utility>

#include "game/state/game_setup.h"
#include "vaun/core/memory/memory.h"

namespace {

// A ring of one controller's input words.
struct InputQueue {
  uint32_t words[128];
  uint32_t pushed;
  uint32_t taken;
};

std::mutex queue_lock;
InputQueue* queues;  // one for each controller slot
bool sampling;

}  // namespace

void ControllerInput_Init() {
  std::scoped_lock lock(queue_lock);
  if (queues) return;
  queues = static_cast<InputQueue*>(
      MEM_alloc("CRITDATAQUEUE", kControllerSlotCount * sizeof(InputQueue), MEM_defaultflags));
}

void ControllerInput_Flush() {
  std::scoped_lock lock(queue_lock);
  if (queues) std::fill_n(queues, kControllerSlotCount, InputQueue{});
}

bool ControllerInput_IsEnabled() {
  std::scoped_lock lock(queue_lock);
  return sampling;
}

bool ControllerInput_SetEnabled(bool enabled) {
  std::scoped_lock lock(queue_lock);
  return std::exchange(sampling, enabled);
}
