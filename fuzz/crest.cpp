// The teams' small crests, miscgame\smlogos.viv: each side's entry unpacked, checked as shapes and
// drawn as the overlay draws it with the software driver.

#include <cstring>

#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/state/match_setup.h"
#include "vaun/gfx/windows/window.h"

namespace {

// Logo codes of the overlay: the home side's crest and the away side's.
constexpr int kHomeCrest = -1, kAwayCrest = -3;
constexpr int kSide = 64, kDepth = 16;

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  std::memcpy(MATCHSETUP.home_team.TEAMABR2, "LL", 2);
  std::memcpy(MATCHSETUP.away_team.TEAMABR2, "PM", 2);
  OVERLAY_SetDrawMode(1);
  FUZZ_WriteFile("smlogos.viv", input);
  OVERLAY_LoadGraphics();
  if (WINDOW* window = WINDOW_new(kSide, kSide, kDepth, 0)) {
    WINDOW_set(window);
    for (int crest : {kHomeCrest, kAwayCrest}) OVERLAY_DrawLogo(crest, 0, 0);
    WINDOW_destroy(window);
  }
  OVERLAY_FreeGraphics();
}
