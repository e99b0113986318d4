// For tests: the names of shared memory, semaphores and mutexes are seen by every process of the
// user. Programs that run with one scope see each other's; a test run takes a scope of its own, so
// that runs side by side do not meet.
#pragma once

namespace platform {

// Letters, digits, '-' and '_'. Names made from now on fall under it; the game's scope is "game".
void ScopeSharedNames(const char* scope);

}  // namespace platform
