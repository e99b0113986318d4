// What the library's modules share. All of their state is under the one lock, which the mixing
// thread holds for a whole pass; functions in the namespace expect it to be held.
#pragma once

#include "sound/sound.h"

namespace sound {

struct Library {
  SNDOPTIONS options = {};
  bool probed = false;
  bool running = false;
  int reverb_level = 0;
};
extern Library g_library;

// Recursive.
class Lock {
 public:
  [[nodiscard]] Lock();
  ~Lock();
  Lock(const Lock&) = delete;
};

// Answers `call()`, made under the lock, or kSoundNotStarted.
template <typename Call>
int WhileRunning(Call call) {
  const Lock lock;
  return g_library.running ? call() : kSoundNotStarted;
}

void RunTickCallbacks();

// The banks' and the streams' part in SND_init and SND_shutdown. The last takes the lock itself.
bool OpenBanks();
void CloseBanks();
void DestroyStreamChannels();

}  // namespace sound
