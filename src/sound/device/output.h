// The sound device, and the thread that keeps its ring mixed a little ahead of the play cursor.
#pragma once

#include "sound/sound.h"

namespace sound {

// Both answer 0 or an error. A failed probe leaves `caps` alone.
int ProbeDevice(SNDCAPS& caps);
// Opens the mixer too. Call CloseOutput even after a failure.
int OpenOutput();
void CloseOutput();

bool StartMixingThread();
// The caller must not hold the lock.
void StopMixingThread();

// What the thread does each time it wakes.
void MixPass();

// How much is mixed and not yet played.
int OutputLatencyMs();

}  // namespace sound
