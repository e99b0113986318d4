#include <utility>

#include "game/audio/speech/speech_banks.h"
#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/frontend/cursor.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/frontend/screen_switch.h"
#include "game/input/controller_slots.h"
#include "game/input/input_service.h"
#include "game/league/saves/saves.h"
#include "game/match/loop/match_loop.h"
#include "game/match/simulation.h"
#include "game/net/session.h"
#include "game/screens/net/net_entries.h"
#include "game/settings/detail_settings.h"
#include "game/shell/application.h"
#include "game/shell/dispatcher.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/font/game_font.h"

namespace {

constexpr int kNewOneOnOneGame = -2;

void PrepareMatch() {
  if (GAMESETUP.mode == kModePractice || GAMEMODE_IsOneOnOne())
    SCREEN_SetPendingNext(kScreenGameSetup);
  if (GAMESETUP.oneonone) GAMESETUP.oneononeball = kNewOneOnOneGame;
}

void TidyAfterMatch() {
  if (GAMESETUP.attractstate == kAttractMatchOver) GAMESETUP.attractstate = kAttractOff;
  if (feglobal.scenario && GAMESETUP.mode == kModeExhibition) se_load_league(0, kSaveDefault);
  feglobal.scenario = false;
  GAMESETUP.practice = false;
}

int ScreenAfterMatch() {
  if (GAMESETUP.attractstate == kAttractRunning) return kScreenGameSetup;
  switch (GAMESETUP.mode) {
    case kModeSeason:
    case kModeFranchise: return kScreenSchedule;
    case kModePlayoffs: return kScreenPlayoffTree;
    case kModePractice:
    case kModeOneOnOne: return SCREEN_TakePendingNext();
    case kModeMultiplayer:
      // A match that the lost sync or the lost connection ended has ended the network game with
      // it: no set-up would ever hear from the other machine again.
      if (!MP_IsActive()) {
        MP_Shutdown();
        return NETSCREENS_ReturnScreen();
      }
      return GAMESETUP.oneonone ? kScreenMultiplayerOneOnOne : kScreenMultiplayerSetup;
    default: return kScreenGameSetup;
  }
}

// The shoot-out draws its words with the 3D font while it runs.
void PlayShootOut() {
  SCREEN_SetPendingNext(kScreenGameSetup);
  FONT_Use3D();
  THREEPOINT_Run();
  FONT_UseSoft();
  const bool network = MATCHGLOBALS.network && MATCHGLOBALS.networkcount > 0;
  SCREEN_Set(network ? SCREEN_TakePendingNext() : kScreenThreePointResults);
}

void PlayMatch() {
  GAME_PrepareDetail(/*check_width=*/true);
  PrepareMatch();
  // A restarted match is left before it is entered again, so that nothing is loaded twice.
  do {
    GAME_Enter();
    GAME_ReloadDetail();
    DETAILS_Apply(/*in_match=*/true);
    GAME_ClearRestart();
    GAME_RunMatch();
    GAME_Exit();
  } while (GAME_RestartRequested());
  GAME_ApplyDetail();
  TidyAfterMatch();
  SPEECH_EndMatch();
  SCREEN_Set(ScreenAfterMatch());
  // A match that asked for the main menu leaves the league as it was before.
  if (std::exchange(MATCHGLOBALS.mainmenu, 0)) {
    se_load_league(0, kSaveDefault);
    SCREEN_Set(kScreenGameSetup);
  }
}

}  // namespace

void FE_Loop() {
  MOUSE_Init();
  MOUSE_Hide();
  if (SCREEN_GetCurrent() != kScreenFirstStart) {
    FE_Init();
  } else {
    // The title screen starts the front end, behind its picture.
    DETAILS_LoadIni();
    DETAILS_Apply(/*in_match=*/false);
  }

  SCREEN_SetRunning(true);
  while (SCREEN_IsRunning()) {
    if (int id; SCREEN_TakeChange(&id)) SCREEN_Dispatch(id);
    if (FE_IsActive())
      FE_Idle();
    else
      THREAD_sleepticks(1);
    SYNCTASK_poll(0);
  }

  FE_Shutdown();
  MOUSE_Free();
  USERINPUT_ReleaseKeys();
}

void APP_TopLoop() {
  feglobal.quit = false;
  CONTROLLER_ResetSlots();
  while (true) {
    FE_Loop();
    if (feglobal.quit) return;
    if (GAMESETUP.mode == kModeThreePoint)
      PlayShootOut();
    else
      PlayMatch();
    if (feglobal.quit) return;
    if (!GAMESETUP.threepoint) LOADSCRN_ShowLoading();
  }
}
