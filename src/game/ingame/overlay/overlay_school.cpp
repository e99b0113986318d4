#include "game/ingame/overlay/overlay_school.h"

#include "game/league/players/player_text.h"
#include "game/state/felock.h"

void OVERLAY_SchoolOf(const SEPLAYER& player, std::span<char> out) {
  if (out.empty()) return;
  out[0] = '\0';
  SEPLAYER copy = player;
  const ScopedLock lock(FELOCK);
  se_playr_text(kStatSchool, &copy, out.data(), static_cast<int>(out.size()));
}
