#include "game/screens/net/setup_ready.h"

#include "game/base/network_game.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/popup.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/net_entries.h"
#include "game/settings/game_options.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/readypopup.h"

namespace {

using namespace layouts::readypopup;

constexpr uint32_t kSetupBlock = 1;

SetupReadyPlan g_plan;
bool g_open;
bool g_going;

void ReadyCancelled(int) { MP_SendReady(0); }

void ReadyClosed(int choice) {
  g_open = false;
  if (choice != kChoiceNext) return;
  if (MP_IsHost()) MP_SaveRulesIni();
  g_plan.screen->Leave(kChoiceNext, kWipeOutToLeft);
}

Screen g_popup({.name = "readypopup", .shape = ScreenShape::kPopup, .on_closed = ReadyClosed});

void StartGoing() {
  SETUPREADY_Show(true);
  g_going = true;
  LAYMAN_Hide(g_popup, kCancelButton);
  LAYMAN_CreateProgress(g_popup, kProgress, 0, 0, sizeof(MATCHSETUP), 1);
  if (!MP_IsHost()) {
    LAYMAN_SetText(g_popup, kText, TEXT_Get("GLOBALTXT_RECEIVING"));
    return;
  }
  LAYMAN_SetText(g_popup, kText, TEXT_Get("GLOBALTXT_TRANSMITTING"));
  g_plan.prepare_match();
  // A team that could not be loaded whole leaves a side that cannot take the court. Such a match
  // is not started: the game is lost, as the other machine would lose it on the set-up's arrival.
  if (!MPPKT_IsPlayableMatchSetup()) return MP_SetDisconnected();
  // The other machine has had them since the connect block and each change since; these go first
  // so that the match is played by the host's whatever came in between.
  MPPKT_SendRules(true);
  MPPKT_StartBlockSend(kSetupBlock);
}

void ShowProgress(LPARAM lparam) {
  if (!g_open || !g_going) return;
  LAYMAN_SetProgressRange(g_popup, kProgress, 0, HIWORD(lparam));
  LAYMAN_SetProgressPos(g_popup, kProgress, LOWORD(lparam));
}

}  // namespace

void SETUPREADY_Begin(const SetupReadyPlan& plan) {
  g_plan = plan;
  g_open = g_going = false;
}

bool SETUPREADY_IsOpen() { return g_open; }

void SETUPREADY_Show(bool open) {
  if (open == g_open) return;
  if (!open) return g_popup.Leave(kChoiceBack, kWipeCut);
  g_open = true;
  g_popup.Load();
  g_popup.CreateTexts({kText});
  g_popup.CreateButtons({kCancelButton}, Clicked<ReadyCancelled>);
  g_popup.Show(kWipeCut);
}

bool SETUPREADY_OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgReadyChanged:
      if (wparam == 0) SETUPREADY_Show(lparam != 0);
      return true;
    case kMsgBothReady: StartGoing(); return true;
    case kMsgSendProgress:
    case kMsgReceiveProgress:
      if (wparam == kSetupBlock) ShowProgress(lparam);
      return true;
    case kMsgBlockAcknowledged:
    case kMsgBlockReceived:
      // The host's block has gone when it is acknowledged; the other's when it has arrived.
      if (wparam == kSetupBlock && g_going && (message == kMsgBlockAcknowledged) == MP_IsHost())
        g_popup.Leave(kChoiceNext, kWipeCut);
      return wparam == kSetupBlock;
    default: return false;
  }
}

void SETUPREADY_Lost() {
  if (g_open) SETUPREADY_Show(false);
  if (!g_plan.screen->IsBuilt()) return;
  MP_ClearDisconnected();
  g_plan.screen->Leave(kChoiceBack, kWipeOutToLeft);
}

void SETUPREADY_AskDisconnect() {
  if (POPUP_IsOpen()) return;
  POPUP_Show(
      kPopupNetworkYesNo, true,
      [](int answer) {
        if (answer != kPopupYes) return;
        MP_ClearDisconnected();
        g_plan.screen->Leave(kChoiceDisconnect, kWipeOutToLeft);
      },
      2, TEXT_Get("GLOBALTXT_ARE_YOU_SURE_YOU"), TEXT_Get("GLOBALTXT_WANT_TO_DISCONNECT"));
}

void SETUPREADY_Exit(int choice) {
  POPUP_Close();
  if (choice == kChoiceDisconnect) MP_Shutdown();
}

int SETUPREADY_NextScreen(int choice) {
  if (choice == kChoiceNext) return kScreenShowcase;
  return choice == kChoiceDisconnect ? NETSCREENS_ReturnScreen() : kScreenDisconnected;
}
