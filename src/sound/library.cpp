#include "sound/library.h"

#include <algorithm>

#include "platform/sync.h"
#include "sound/arena.h"
#include "sound/device/hardware.h"
#include "sound/device/output.h"
#include "sound/mixer/mixer.h"
#include "sound/voice/voice.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/display/main_window.h"

namespace sound {
namespace {

// Never deleted, so that a call that comes too late still gets its error.
CRITICAL_SECTION library_lock;
thread_local int lock_depth = 0;

class CallbackList {
 public:
  int Add(SoundCallback callback) {
    const auto free = std::ranges::find(callbacks_, nullptr);
    if (free == callbacks_.end()) return kSoundQueueFull;
    *free = callback;
    return 0;
  }

  int Remove(SoundCallback callback) {
    const auto found = std::ranges::find(callbacks_, callback);
    if (found == callbacks_.end()) return 0;
    std::shift_left(found, callbacks_.end(), 1);
    callbacks_.back() = nullptr;
    return 0;
  }

  // Run a copy, since a callback may change the list.
  void Run() const {
    for (const SoundCallback callback : callbacks_) {
      if (callback) callback();
    }
  }

 private:
  std::array<SoundCallback, 6> callbacks_ = {};
};

CallbackList services;
CallbackList tick_callbacks;

void CloseModules() {
  CloseBanks();
  CloseVoices();
  CloseOutput();
}

void ShutDownAtExit() { SND_shutdown(); }

int ServiceTask(intptr_t /*argument*/, int /*lateness*/) {
  SND_service();
  return 0;
}

}  // namespace

Library g_library;

Lock::Lock() { SND_lock(); }

Lock::~Lock() { SND_unlock(); }

void RunTickCallbacks() { CallbackList(tick_callbacks).Run(); }

}  // namespace sound

using namespace sound;

int SND_init(void* block, int size) {
  const Lock lock;
  if (g_library.running) return 0;
  SNDOPTIONS options;
  if (const int error = SND_getoptions(&options)) return error;

  OpenArena(block, size);
  int error = OpenOutput();
  if (!error && !(OpenVoices() && OpenBanks() && StartMixingThread())) error = kSoundFailed;
  if (error) {
    CloseModules();
    return error;
  }
  [[maybe_unused]] static const bool registered = (SYS_atexit(ShutDownAtExit), true);
  g_library.running = true;
  return 0;
}

int SND_shutdown() {
  // After a fatal error inside the library the lock stays taken, and keeps the mixer out for good.
  if (lock_depth > 0) return kSoundFailed;
  if (const int error = SND_setreverb(0, 0, kReverbOff)) return error;
  // Both wait for other threads, so they go without the lock.
  DestroyStreamChannels();
  StopMixingThread();
  return WhileRunning([] {
    CloseModules();
    services = tick_callbacks = {};
    g_library.running = false;
    return PeakArenaPercent();
  });
}

void SND_lock() {
  EnterCriticalSection(&library_lock);
  ++lock_depth;
}

void SND_unlock() {
  --lock_depth;
  LeaveCriticalSection(&library_lock);
}

int SND_initplayopts(SNDPLAYOPTS* options) {
  *options = {};
  return 0;
}

int SND_setreverb(int slot, int send_level, int mode, std::span<const uint8_t> file, int decay,
                  int damping) {
  return WhileRunning([&]() -> int {
    if (slot != 0) return kSoundBadHandle;
    if (!SetReverb(mode, file)) return kSoundFailed;
    g_library.reverb_level = std::clamp(send_level, 0, kSoundFullVolume);
    SetHardwareReverb(mode, decay, damping);
    return 0;
  });
}

int SND_installservice() {
  {
    const Lock lock;
    g_library.options.busyQuery = []() -> int { return GRAPH_displaylockheld(); };
    g_library.options.spareHook = [] {};
  }
  SYNCTASK_add(ServiceTask, 0, 1);  // a second call only reschedules it
  return 0;
}

int SND_service() {
  // A service that waits runs the timed tasks, and so comes here again.
  thread_local bool nested = false;
  CallbackList due;
  const int error = WhileRunning([&] {
    due = services;
    return 0;
  });
  if (error || nested) return error;
  nested = true;
  due.Run();
  nested = false;
  return 0;
}

int SND_addservice(SoundCallback service) {
  return WhileRunning([=] { return services.Add(service); });
}

int SND_removeservice(SoundCallback service) {
  return WhileRunning([=] { return services.Remove(service); });
}

int SND_addtickcallback(SoundCallback callback) {
  return WhileRunning([=] { return tick_callbacks.Add(callback); });
}

int SND_removetickcallback(SoundCallback callback) {
  return WhileRunning([=] { return tick_callbacks.Remove(callback); });
}
