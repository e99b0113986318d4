#include "game/screens/after/stats_toolbar.h"

#include "game/base/screen.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/saves/saves.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"

void STATSBAR_SetUp(Screen& screen, void (*on_button)(int), ToolbarMenuCallback on_target,
                    bool in_match) {
  screen.AddToolbar(on_button, on_target);
  if (in_match) {
    TOOLBAR_Command(kToolbarHide, kToolbarBackBit);
    if (MATCHGLOBALS.matchstop == kStopEndOfGame)
      TOOLBAR_Command(kToolbarDisable, kToolbarStatsBit | kToolbarSaveBit);
  }
  if (feglobal.seasonphase == 2) TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  if (GAMESETUP.oneonone) {
    TOOLBAR_Command(kToolbarDisable, kToolbarTeamBit | kToolbarStatsBit | kToolbarSaveBit);
    TOOLBAR_EnableEntries(false, {kScreenResumeMatch, kScreenOneOnOneSetup});
  } else {
    TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
    TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  }
}

void STATSBAR_LeaveFor(int target, bool in_match) {
  if (in_match && target == kScreenGameSetup) {
    MATCHGLOBALS.matchover = 1;
    MATCHSETUP.restartmatch = 0;
    SCREEN_SetRunning(false);
  } else if (in_match && target == kScreenResumeMatch) {
    MATCHGLOBALS.matchover = 1;
    MATCHSETUP.restartmatch = 1;
  } else if (!in_match && !feglobal.exhibitiononly && target == kScreenGameSetup) {
    se_reset_mode_database();
  }
}
