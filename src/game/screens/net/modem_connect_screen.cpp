// A game over the telephone: the player picks a modem and dials the other player's number, or
// waits for his call.

#include <array>

#include "game/base/network_game.h"
#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/input/controller_queues.h"
#include "game/net/modem_list.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/hosting.h"
#include "game/screens/net/net_entries.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/mdmconn.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::mdmconn;

constexpr int kPhoneLength = 24;
constexpr int kNicknameLength = 12;
constexpr int kFramesPerPacket = 3;
constexpr char kPhoneKey[] = "phonenumber";
// The phone field's own: it was typed into, and dial follows its text.
constexpr UINT kMsgPhoneEdited = 1626;

int g_modem;
bool g_dialling;
bool g_waiting;
char g_phone[kPhoneLength + 1];
char g_nickname[kNicknameLength + 1];
std::array<const char*, kListedModems> g_names;

bool Busy() { return g_dialling || g_waiting; }
int ModemCount() { return MP_GetModemCount(); }

void MDMCONN_EnterDone();
void MDMCONN_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM);
void MDMCONN_Exit(int choice);
int MDMCONN_NextScreen(int choice);

Screen g_screen({.name = "mdmconn",
                 .texts = "multiplr",
                 .on_shown = MDMCONN_EnterDone,
                 .on_message = MDMCONN_OnGlobalMsg,
                 .on_exit = MDMCONN_Exit,
                 .next_screen = MDMCONN_NextScreen});

void ShowStatus(const char* key) {
  LAYMAN_SetText(g_screen, kStatus, key ? TEXT_Get(key) : "");
  (key ? LAYMAN_Show : LAYMAN_Hide)(g_screen, kStatus);
}

void MDMCONN_Refresh() {
  if (!g_screen.IsBuilt() || g_screen.IsLeaving()) return;
  if (ModemCount() == 0) {
    LAYMAN_SetText(g_screen, kModem, TEXT_Get("TXT_MODEMNOTFOUND"));
    g_screen.SetEnabled({kModem, kDialButton, kWaitButton, kHangupButton, kPhone}, false);
    ShowStatus(nullptr);
  } else {
    LAYMAN_SetText(g_screen, kModem, g_names[g_modem]);
    if (!(MP_GetModemFlags(g_modem) & kModemUsable)) {
      g_screen.SetEnabled({kDialButton, kWaitButton, kHangupButton, kPhone}, false);
      ShowStatus(nullptr);
    } else {
      g_screen.SetEnabled({kPhone, kModem, kDialButton, kWaitButton}, !Busy());
      g_screen.SetEnabled({kHangupButton}, Busy());
      ShowStatus(g_waiting ? "TXT_WAITINGFORCALL" : g_dialling ? "TXT_DIALING" : nullptr);
    }
  }
  if (!g_phone[0]) g_screen.SetEnabled({kDialButton}, false);
  TOOLBAR_Command(kToolbarEnable, kToolbarWindowBit);
}

void MDMCONN_OnButton(int button) {
  switch (button) {
    case kDialButton:
      if (Busy()) return;
      g_dialling = true;
      MDMCONN_Refresh();
      MP_JoinModemGame(g_modem, g_phone);
      return;
    case kWaitButton:
      if (Busy()) return;
      g_waiting = true;
      MDMCONN_Refresh();
      MP_HostModemGame(g_modem);
      return;
    case kHangupButton:
      if (!Busy()) return;
      g_dialling = g_waiting = false;
      MP_Shutdown();
      return MDMCONN_Refresh();
  }
}

void ChooseModem(int, int row) {
  g_modem = row;
  MDMCONN_Refresh();
}

void MDMCONN_OnModemMSG(KOVMLTIBUTDATA*, int code) {
  const int count = ModemCount();
  if (count == 0 || Busy()) return;
  if (code == kMsgMiddleClicked)
    return LAYMAN_DropDown({.layout = g_screen,
                            .object = kModemList,
                            .count = count,
                            .entries = g_names.data(),
                            .selection = g_modem,
                            .on_select = ChooseModem,
                            .flags = VOLISTSTYLE_TEXTS});
  if (code == kMsgLeftClicked) ChooseModem(0, (g_modem + count - 1) % count);
  if (code == kMsgRightClicked) ChooseModem(0, (g_modem + 1) % count);
}

int MDMCONN_IsPhoneChar(int character) {
  return (character >= '0' && character <= '9') || character == '#' || character == ',';
}

// Called before the key is typed, so dial follows once it has been.
void MDMCONN_OnPhoneKey(KOVTEXTCONTROL*, int) {
  PostMessageA(GRAPH_gethwnd(), kMsgPhoneEdited, 0, 0);
}

void MDMCONN_WrongVersionClickFunc(int) {
  MP_SetDisconnected();
  LAYMAN_EnableLayout(g_screen);
}

void HangUpAfterFailure() {
  if (Busy()) MP_Shutdown();
  g_dialling = g_waiting = false;
  MDMCONN_Refresh();
}

void MDMCONN_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case kMsgPhoneEdited:
      if (!Busy() && ModemCount() > 0 && (MP_GetModemFlags(g_modem) & kModemUsable))
        g_screen.SetEnabled({kDialButton}, g_phone[0] != 0);
      return;
    case kMsgSessionEvent:
      if (wparam == kEventJoinFailed || wparam == kEventLinkClosed ||
          wparam == kEventLinkTimedOut || wparam == kEventCannotAnswer)
        return HangUpAfterFailure();
      if (wparam == kEventPlayerConnected) MDMCONN_Refresh();
      return;
    case kMsgConnectionLost:
      g_dialling = g_waiting = false;
      MP_ClearDisconnected();
      MP_Shutdown();
      return MDMCONN_Refresh();
    case kMsgPlayerConnected:
      if (!MP_IsHost()) return;
      LAYMAN_DisableLayout(g_screen);
      MP_StopAccepting();
      MPPKT_SendConnectBlock();
      return;
    case kMsgRulesReceived:
      if (!MP_IsClient()) return;
      [[fallthrough]];
    case kMsgVersionEqual: return g_screen.Leave(kChoiceNext, kWipeOutToRight);
    case kMsgVersionDifferent:
      POPUP_Show(kPopupOk, true, MDMCONN_WrongVersionClickFunc, 1, TEXT_Get("TXT_WRONGVERSION"));
      return;
  }
}

void MDMCONN_OnToolBarMSG(int choice) {
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToLeft : kWipeOutToRight);
}

void MDMCONN_EnterDone() { MDMCONN_Refresh(); }

void MDMCONN_Free() {
  if (g_phone[0]) kMultiplayerSection.WriteText(kPhoneKey, g_phone);
}

void MDMCONN_Exit(int choice) {
  if (choice != kChoiceNext || !MP_IsActive()) {
    MP_Shutdown();
    MP_Close();
  }
  MDMCONN_Free();
}

int MDMCONN_NextScreen(int choice) {
  if (choice == kChoiceNext && MP_IsActive()) return NETSCREENS_SetupScreen();
  return kScreenGameSetup;
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kModemLabel, kPhoneLabel});
  LAYMAN_CreateText(g_screen, kStatus, "");
  LAYMAN_Hide(g_screen, kStatus);
  for (int n = 0; n < kListedModems; ++n) {
    const char* name = MP_GetModemName(n);
    g_names[n] = name ? name : TEXT_Get("TXT_MODEMNOTFOUND");
  }
  LAYMAN_CreateMultiButton(g_screen, kModem, "", nullptr, MDMCONN_OnModemMSG);
  LAYMAN_CreateTextEx(g_screen, kPhone, g_phone, kPhoneLength, 0, 0, nullptr, MDMCONN_IsPhoneChar,
                      nullptr, MDMCONN_OnPhoneKey, nullptr);
  g_screen.CreateButtons({kDialButton, kWaitButton, kHangupButton}, Clicked<MDMCONN_OnButton>);
  g_screen.SetEnabled({kDialButton, kWaitButton, kHangupButton}, false);
}

}  // namespace

void MDMCONN_Enter() {
  GAMESETUP.mode = kModeMultiplayer;
  g_modem = 0;
  g_dialling = g_waiting = false;
  g_screen.Load();
  kMultiplayerSection.ReadText("nickname", TEXT_Get("TXT_PLAYER"),
                               std::span(g_nickname, kNicknameLength));
  kMultiplayerSection.ReadText(kPhoneKey, "", g_phone);
  MP_Open(kProtocolModem, g_nickname);
  ControllerInput_SetFramesPerPacket(kFramesPerPacket);
  CreateControls();
  g_screen.AddToolbar(MDMCONN_OnToolBarMSG);
  TOOLBAR_Command(kToolbarHide, kToolbarNextBit);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_screen.Show(kWipeInFromRight);
}
