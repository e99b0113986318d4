// For the targets of the game's own readers: without install.dat every virtual folder is the base
// folder, which is made the scratch drive's root.
#pragma once

#include "game/state/feglobal.h"
#include "platform/text.h"

inline void FUZZ_UseBaseFolder() {
  static const size_t done = platform::CopyText(feglobal.basefolder, "C:\\GAME");
  (void)done;
}
