// Recursive locks, taken from a pool of their own. All of these calls are safe from any thread.
#pragma once

struct CRITSECT;

// Null when the system has no memory left.
CRITSECT* CRITSECT_create();

// Null is ignored, by all three.
void CRITSECT_enter(CRITSECT* lock);
void CRITSECT_leave(CRITSECT* lock);
void CRITSECT_destroy(CRITSECT* lock);

// The runtime's one global lock, made on first use. It covers thread creation, the display's
// surfaces and mode, the 3D driver's window, and the network's sends.
CRITSECT* SYSLOCK();

// Holds a lock to the end of the scope.
class ScopedLock {
 public:
  [[nodiscard]] explicit ScopedLock(CRITSECT* lock) : lock_(lock) { CRITSECT_enter(lock_); }
  ~ScopedLock() { CRITSECT_leave(lock_); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;

 private:
  CRITSECT* lock_;
};
