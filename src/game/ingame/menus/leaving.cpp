#include "game/ingame/menus/leaving.h"

#include "game/base/screen.h"
#include "game/state/game_setup.h"

namespace menus {

void LeaveFor(Screen& screen, int target) {
  if (screen.IsLeaving() || target == SCREEN_GetCurrent()) return;
  if (target != kScreenGameSetup || !g_bInMatch) return screen.LeaveFor(target);
  screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceLeaveMatch,
                     kWipeOutToLeft);
}

}  // namespace menus
