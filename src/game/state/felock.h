// The front end's lock.
#pragma once

#include "vaun/core/threads/critsect.h"

// Guards the screen, the controls' pictures, the current font and the league's tables. It comes
// first in the order of locks; never send a message to another thread while holding it.
// Start-up creates it, before there is a second thread.
inline CRITSECT* FELOCK;
