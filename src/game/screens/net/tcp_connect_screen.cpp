// Two known machines over UDP: one hosts, the other types the host's address and joins. Started
// with HOST or CONNECT: on the command line it presses the button itself.

#include <cstring>

#include "game/base/network_game.h"
#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/input/controller_queues.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/hosting.h"
#include "game/screens/net/net_entries.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "game/state/switches.h"
#include "layouts/tcpconn.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::tcpconn;

constexpr int kNicknameLength = 12;
constexpr int kAddressLength = 15;
constexpr int kFramesPerPacket = 3;
// The address field's own: it was typed into, and the buttons follow its text.
constexpr UINT kMsgAddressEdited = 1626;

bool g_connecting;
bool g_hosting;
bool g_fromCommandLine;
char g_nickname[kNicknameLength + 1];
char g_address[kAddressLength + 1];

bool Busy() { return g_connecting || g_hosting; }
bool HasAddress() { return g_address[0] != 0; }

void TCPCONN_Exit(int choice);
int TCPCONN_NextScreen(int choice);
void TCPCONN_EnterDone();
void TCPCONN_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM);

Screen g_screen({.name = "tcpconn",
                 .texts = "multiplr",
                 .on_shown = TCPCONN_EnterDone,
                 .on_message = TCPCONN_OnGlobalMsg,
                 .on_exit = TCPCONN_Exit,
                 .next_screen = TCPCONN_NextScreen});

void TCPCONN_Refresh() {
  if (!g_screen.IsBuilt()) return;
  if (Busy()) {
    g_screen.SetEnabled({kJoinButton, kHostButton, kAddress}, false);
    g_screen.SetEnabled({kCancelButton}, true);
    LAYMAN_SetText(g_screen, kStatus,
                   TEXT_Get(g_connecting ? "TXT_CONNECTING" : "TXT_WAITING_FOR_PLAYER"));
    LAYMAN_Show(g_screen, kStatus);
    TOOLBAR_Command(kToolbarDisable, kToolbarWindowBit);
    return;
  }
  LAYMAN_SetText(g_screen, kStatus, "");
  LAYMAN_Hide(g_screen, kStatus);
  const bool open = MP_IsOpen();
  g_screen.SetEnabled({kHostButton, kAddress}, open);
  g_screen.SetEnabled({kJoinButton}, open && HasAddress());
  g_screen.SetEnabled({kCancelButton}, false);
  TOOLBAR_Command(kToolbarEnable, kToolbarWindowBit);
}

// The machine's own address is joined too: another program on it may host there, and the joining
// link then takes a port of its own.
void Join() {
  g_connecting = true;
  TCPCONN_Refresh();
  if (!MP_JoinUdpGame(g_address)) {
    // A failed join ends at once, as a failed link would.
    MP_Shutdown();
    g_connecting = false;
  }
}

void Host() {
  g_hosting = true;
  if (!MP_HostUdpGame()) {
    // Another program may hold the game's port: nobody could ever join this machine's game.
    MP_Shutdown();
    g_hosting = false;
  }
}

void Cancel() {
  g_connecting = g_hosting = false;
  MP_Shutdown();
  TCPCONN_Refresh();
  if (g_fromCommandLine) g_screen.Leave(kChoiceBack, kWipeOutToLeft);
}

void TCPCONN_OnButton(int button) {
  switch (button) {
    case kJoinButton:
      if (!Busy()) Join();
      break;
    case kHostButton:
      if (!Busy()) Host();
      break;
    case kCancelButton:
      if (Busy()) return Cancel();
      break;
  }
  TCPCONN_Refresh();
}

int TCPCONN_IsAddressChar(int character) {
  return (character >= '0' && character <= '9') || character == '.';
}

void TCPCONN_OnAddressChanged() {
  g_screen.SetEnabled({kHostButton}, MP_IsOpen() && !Busy());
  g_screen.SetEnabled({kJoinButton}, MP_IsOpen() && !Busy() && HasAddress());
}

// Called before the key is typed, so the buttons follow once it has been.
void TCPCONN_OnAddressKey(KOVTEXTCONTROL*, int) {
  PostMessageA(GRAPH_gethwnd(), kMsgAddressEdited, 0, 0);
}

void TCPCONN_WrongVersionClickFunc(int) {
  MP_SetDisconnected();
  LAYMAN_EnableLayout(g_screen);
}

void ReturnToIdle() {
  MP_Shutdown();
  g_connecting = g_hosting = false;
}

void TCPCONN_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case kMsgAddressEdited: return TCPCONN_OnAddressChanged();
    case kMsgSessionEvent:
      if (wparam != kEventJoinFailed && wparam != kEventLinkClosed &&
          wparam != kEventLinkTimedOut && wparam != kEventCannotAnswer)
        return;
      if (Busy()) ReturnToIdle();
      return TCPCONN_Refresh();
    case kMsgConnectionLost:
      MP_ClearDisconnected();
      ReturnToIdle();
      return TCPCONN_Refresh();
    case kMsgPlayerConnected:
      if (!MP_IsHost() || !g_screen.IsBuilt()) return;
      LAYMAN_DisableLayout(g_screen);
      MP_StopAccepting();
      MPPKT_SendConnectBlock();
      return;
    case kMsgVersionEqual: return g_screen.Leave(kChoiceNext, kWipeOutToRight);
    case kMsgVersionDifferent:
      POPUP_Show(kPopupOk, true, TCPCONN_WrongVersionClickFunc, 1, TEXT_Get("TXT_WRONGVERSION"));
      return;
  }
}

void TCPCONN_OnToolBarMSG(int choice) {
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToLeft : kWipeOutToRight);
}

void TCPCONN_EnterDone() {
  if (!g_fromCommandLine) return TCPCONN_Refresh();
  TCPCONN_OnButton(g_switches.connect ? kJoinButton : kHostButton);
  TCPCONN_Refresh();
  TOOLBAR_Command(kToolbarDisable, kToolbarWindowBit);
}

void TCPCONN_Free() {
  if (!g_fromCommandLine && HasAddress()) kMultiplayerSection.WriteText("ipaddress", g_address);
}

void TCPCONN_Exit(int choice) {
  if (choice == kChoiceTarget || choice == kChoiceBack || (choice == kChoiceNext && !MP_IsActive()))
    MP_Close();
  TCPCONN_Free();
}

int TCPCONN_NextScreen(int choice) {
  if (choice == kChoiceNext && MP_IsActive()) return NETSCREENS_SetupScreen();
  if (choice == kChoiceNext) return kScreenGameSetup;
  // A game that the command line started ends with its session.
  return g_fromCommandLine ? kScreenQuit : kScreenGameSetup;
}

void ReadSettings() {
  // The file's texts are read one character shorter than a typed one may be.
  kMultiplayerSection.ReadText("nickname", TEXT_Get("TXT_PLAYER"),
                               std::span(g_nickname, kNicknameLength));
  kMultiplayerSection.ReadText("ipaddress", "", g_address);
  if (!g_fromCommandLine) return;
  if (g_switches.nickname[0]) platform::CopyText(g_nickname, g_switches.nickname);
  if (g_switches.connect) platform::CopyText(g_address, g_switches.address);
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kOwnLabel, kAddressLabel});
  LAYMAN_CreateText(g_screen, kOwnAddress, MP_GetOwnAddress());
  g_screen.CreateButtons({kJoinButton, kHostButton, kCancelButton}, Clicked<TCPCONN_OnButton>);
  g_screen.SetEnabled({kCancelButton}, false);
  LAYMAN_CreateTextEx(g_screen, kAddress, g_address, kAddressLength, 0, 0, nullptr,
                      TCPCONN_IsAddressChar, nullptr, TCPCONN_OnAddressKey, nullptr);
  LAYMAN_CreateText(g_screen, kStatus, "");
  LAYMAN_Hide(g_screen, kStatus);
  if (g_fromCommandLine)
    g_screen.SetVisible({kJoinButton, kHostButton, kAddressLabel, kOwnAddress, kOwnLabel, kAddress},
                        false);
}

}  // namespace

void TCPCONN_Enter() {
  GAMESETUP.mode = kModeMultiplayer;
  g_connecting = g_hosting = false;
  g_fromCommandLine = g_switches.host || g_switches.connect;
  g_screen.Load();
  ReadSettings();
  MP_Open(kProtocolUdp, g_nickname);
  ControllerInput_SetFramesPerPacket(kFramesPerPacket);
  CreateControls();
  g_screen.AddToolbar(TCPCONN_OnToolBarMSG);
  TOOLBAR_Command(kToolbarHide, kToolbarNextBit);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_screen.Show(kWipeInFromRight);
}
