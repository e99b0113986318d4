// The champions of a league's playoffs. From here the league goes on into its next season, through
// the pop-up that covers the screen while the league turns over, or back to game set-up.
#include <utility>

#include "game/base/screen.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/render/renderer.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/viewer/fe_player.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "layouts/victory.h"
#include "layouts/victpop.h"
#include "platform/window_messages.h"
#include "vaun/core/threads/thread.h"
#include "vaun/display/main_window.h"

namespace {

namespace victory = layouts::victory;

// The screens of the league's next steps, which no screen of this game serves yet.
constexpr int kScreenLastSeasonOver = 119;
constexpr int kLastSeason = 25;
constexpr int kFinalsDone = 4;
// A choice of ours: the screen that the exit question kept.
constexpr int kChoicePending = 100;

bool g_seasonOver;
SETEAM g_championTeam;
int g_pendingTarget = kScreenGameSetup;

int VICTORY_NextScreen(int choice) {
  if (choice == kChoicePending) return g_pendingTarget;
  if (choice == kChoiceBack) return kScreenPlayoffTree;
  if (SCREEN_GetPrevious() != kScreenVictoryPopup) {
    const ScopedLock lock(FELOCK);
    se_reset_mode_database();
    return kScreenGameSetup;
  }
  if (g_seasonOver) return kScreenLastSeasonOver;
  if (feglobal.offseason) return feglobal.lotteryon ? kScreenDraftLottery : kScreenAfterRetirements;
  return kScreenSchedule;
}

extern Screen g_screen;

// Back from the pop-up, the league has turned over, and the screen goes on at once.
void VICTORY_EnterDone() {
  if (SCREEN_GetPrevious() == kScreenVictoryPopup)
    return g_screen.Leave(kChoiceNext, kWipeOutToTop);
  RENDER_ShowFrontEndPlayer(true);
}

Screen g_screen({.name = "victory",
                 .on_shown = VICTORY_EnterDone,
                 .next_screen = VICTORY_NextScreen});

void VICTORY_OnToolBarMSG(int button) {
  if (button == kToolbarBack) return g_screen.Leave(kChoiceBack, kWipeOutToRight);
  if (button != kToolbarNext) return;
  if (feglobal.keephistory && feglobal.leaguekind == kLeagueFranchise) {
    LAYMAN_DisableLayout(g_screen);
    return SCREEN_Set(kScreenVictoryPopup);
  }
  g_screen.Leave(kChoiceNext, kWipeOutToLeft);
}

// Game set-up is asked about; "yes" leaves the league as it stands.
void VICTORY_OnToolBarTarget(int target) {
  g_pendingTarget = target;
  if (target == kScreenGameSetup)
    return g_screen.AskAndLeave("TXT_PLAYOFFS_COMPLETE1", "TXT_PLAYOFFS_COMPLETE2", kChoicePending,
                                kWipeOutToLeft);
  g_screen.Leave(kChoicePending, kWipeOutToRight);
}

// The pop-up

namespace victpop = layouts::victpop;

void VICTPOP_Exit(int) {
  if (!feglobal.keephistory) feglobal.offseason = 0;
}

void VICTPOP_OnGlobalMsg(HWND, UINT message, WPARAM, LPARAM);

void VICTPOP_Worker() { PostMessageA(GRAPH_gethwnd(), kMsgSeasonTurnedOver, 0, 0); }

THREADREC g_worker;

// Should the thread not start, the pop-up closes all the same.
void VICTPOP_EnterDone() {
  THREAD_forget(&g_worker);
  if (!THREAD_create(VICTPOP_Worker, 0, kPriorityNormal, &g_worker)) VICTPOP_Worker();
}

Screen g_popup({.name = "victpop",
                .shape = ScreenShape::kOverlay,
                .on_shown = VICTPOP_EnterDone,
                .on_message = VICTPOP_OnGlobalMsg,
                .on_exit = VICTPOP_Exit,
                .next_screen = [](int) { return +kScreenVictory; }});

void VICTPOP_OnGlobalMsg(HWND, UINT message, WPARAM, LPARAM) {
  if (message == kMsgSeasonTurnedOver) g_popup.Leave(kChoiceNext, kWipeCut);
}

}  // namespace

void VICTORY_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Show(kWipeCut);
  {
    const ScopedLock lock(FELOCK);
    if (!g_bInMatch) FEPLAYER_PoseForScreen();
    se_teams_sort(-1, 5, 0);
    se_teams_filter("TEAMCODE <= 2 .OR. TEAMCODE = 6");
    g_seasonOver =
        feglobal.seasonindex + 1 >= kLastSeason && feglobal.playoffround == kFinalsDone &&
        (feglobal.leaguekind == kLeagueSeason || feglobal.leaguekind == kLeagueFranchise);
    se_teams_seek(feglobal.playoffbracket[kPlayoffEntryCount - 1].team);
    se_teams_read(&g_championTeam, 1);
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, victory::kTitle);
  g_screen.CreateTexts({victory::kCongratulations});
  LAYMAN_CreateLogo(g_screen, victory::kLogo, nullptr, &g_championTeam, nullptr);
  g_screen.AddToolbar(VICTORY_OnToolBarMSG, VICTORY_OnToolBarTarget);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_screen.Show();
}

void VICTPOP_Enter() {
  g_popup.Load();
  g_popup.CreateTexts({victpop::kTitle, victpop::kNote});
  g_popup.Show(kWipeCut);
}

const SETEAM& VICTORY_Champion() { return g_championTeam; }
