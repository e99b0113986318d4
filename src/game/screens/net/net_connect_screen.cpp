// The lobby of network play, on the local network or through the matchmaker: name a game and host
// it, or join one of those found; see who else is about, and chat. Hosting and joining run on a
// thread of their own so that the screen goes on answering; it hears their end by message.

#include <atomic>
#include <cctype>
#include <cstring>
#include <string_view>

#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/input/controller_queues.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/found_games.h"
#include "game/screens/net/hosting.h"
#include "game/screens/net/net_entries.h"
#include "game/screens/net/presence.h"
#include "game/screens/net/speed_bars.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "game/state/switches.h"
#include "layouts/netconn.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "vaun/core/threads/thread.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::netconn;

constexpr int kGameNameLength = 20;
constexpr int kPasswordLength = 15;
constexpr int kChatLength = 60;
constexpr int kNicknameLength = 12;

constexpr int kLanFrames = 2;
constexpr int kMatchmakerFrames = 4;

// Timers of the main window.
constexpr uintptr_t kSearchTimer = 35;
constexpr uintptr_t kPresenceTimer = 36;
constexpr UINT kSearchMilliseconds = 5000;
constexpr UINT kLanPresenceMilliseconds = 1000;
constexpr UINT kMatchmakerPresenceMilliseconds = 5000;

// The chat's display tells of new lines so. Nothing shows them yet.
constexpr UINT kMsgChatLinesChanged = 1604;

constexpr int kChatLineHeight = 10;
constexpr int kPeopleLineHeight = 14;

// The columns of the found games, by id.
enum GameColumn : int {
  kNameColumn = 0,
  kTypeColumn = 1,
  kHostColumn = 2,
  kPasswordColumn = 3,
  kVersionColumn = 4,
  kSpeedColumn = 5,
};

struct ColumnPlan {
  GameColumn id;
  const char* title;
  int width;
};
constexpr ColumnPlan kGameColumns[] = {
    {kNameColumn, "TXT_DESCRIPTION", 150}, {kSpeedColumn, "TXT_SPEED", 80},
    {kTypeColumn, "TXT_GAMETYPE", 72},     {kPasswordColumn, "TXT_PASSWORD", 60},
    {kHostColumn, "TXT_HOSTNAME", 80},     {kVersionColumn, "TXT_VERSION", 69},
};

// Written by the connect thread as well as by the window thread.
std::atomic<int> g_hosting;
std::atomic<int> g_joining;
std::atomic<bool> g_threadRunning;
THREADREC g_thread;

bool g_joinFailed;
uint32_t g_failReason;
bool g_connected;
bool g_matchmaker;
bool g_cannotConnect;
const CLIENTENTRY* g_remote;

char g_gameName[kGameNameLength + 1];
char g_hostPassword[kPasswordLength + 1];
char g_joinPassword[kPasswordLength + 1];
char g_chat[kChatLength + 1];
char g_nickname[kNicknameLength + 1];

void NETCONN_EnterDone();
void NETCONN_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void NETCONN_Exit(int choice);
int NETCONN_NextScreen(int choice);

Screen g_screen({.name = "netconn",
                 .texts = "multiplr",
                 .on_shown = NETCONN_EnterDone,
                 .on_message = NETCONN_OnGlobalMsg,
                 .on_exit = NETCONN_Exit,
                 .next_screen = NETCONN_NextScreen});

const char* Text(const char* key) { return TEXT_Get(key); }

// The status after a join that failed, or null.
const char* FailureText() {
  if (!g_joinFailed) return nullptr;
  return Text(g_failReason == kReasonWrongPassword ? "TXT_BADPASSWORD" : "TXT_REJECTEDBYHOST");
}

const CLIENTENTRY* RemotePlayer() {
  for (int n = 0, count = MP_GetClientCount(); n < count; ++n)
    if (const CLIENTENTRY* entry = MP_GetClientEntry(n); entry && !entry->local) return entry;
  return nullptr;
}

void ShowHosting() {
  LAYMAN_SetText(g_screen, kHostButton, Text("TXT_CANCEL"));
  g_screen.SetEnabled({kHostButton}, true);
  g_screen.SetEnabled({kJoinButton, kJoinPassword, kGameName, kHostPassword, kChatInput}, false);
  g_remote = RemotePlayer();
  const bool joined = g_remote != nullptr;
  LAYMAN_SetText(g_screen, kOpponent, joined ? g_remote->record.info : "");
  g_screen.SetEnabled({kDropButton}, joined);
  TOOLBAR_Command(joined ? kToolbarEnable : kToolbarDisable, kToolbarNextBit);
  LAYMAN_SetText(g_screen, kStatus, Text(joined ? "TXT_PLAYERJOINED" : "TXT_WAITING_FOR_PLAYER"));
  // One opponent is a game: no one else may join until he leaves.
  joined ? MP_StopAccepting() : MP_ResumeAccepting();
}

void ShowJoining() {
  LAYMAN_SetText(g_screen, kJoinButton, Text("TXT_CANCEL"));
  const char* failure = FailureText();
  LAYMAN_SetText(g_screen, kStatus,
                 g_connected ? Text("TXT_CONNECTED")
                 : failure   ? failure
                             : Text("TXT_CONNECTING"));
  g_screen.SetEnabled({kJoinButton}, true);
  g_screen.SetEnabled(
      {kHostButton, kJoinPassword, kGameName, kHostPassword, kDropButton, kChatInput}, false);
  TOOLBAR_Command(kToolbarDisable, kToolbarNextBit);
}

void ShowIdle() {
  LAYMAN_SetText(g_screen, kHostButton, Text("TXT_HOSTGAME"));
  LAYMAN_SetText(g_screen, kJoinButton, Text("TXT_JOINGAME"));
  const char* failure = FailureText();
  LAYMAN_SetText(g_screen, kStatus, failure ? failure : "");
  LAYMAN_SetText(g_screen, kOpponent, "");
  g_remote = nullptr;
  g_screen.SetEnabled({kHostButton, kJoinPassword, kGameName, kHostPassword, kChatInput}, true);
  g_screen.SetEnabled({kJoinButton}, MP_GetFoundGameCount() > 0);
  g_screen.SetEnabled({kDropButton}, false);
  TOOLBAR_Command(kToolbarDisable, kToolbarNextBit);
  // The search needs a client link of its own.
  MP_OpenClientLink();
}

// While a connect thread works, the state that the view shows is that thread's to change; the
// message that it has finished brings the refresh.
void NETCONN_Refresh() {
  if (!g_screen.IsBuilt() || g_screen.IsLeaving() || g_threadRunning) return;
  if (g_hosting)
    ShowHosting();
  else if (g_joining)
    ShowJoining();
  else
    ShowIdle();
}

// The connect threads. Each cancels what is under way, or starts its own; then tells the screen.

// The thread is done with the session before the screen hears that it has finished.
void Finish() {
  g_threadRunning = false;
  PostMessageA(GRAPH_gethwnd(), kMsgConnectFinished, 0, 0);
}

void CancelConnecting() {
  g_joining = g_hosting = 0;
  g_connected = false;
  g_joinFailed = false;
  MP_Shutdown();
}

void MP_JoinThread(void* data) {
  const int row = static_cast<int>(reinterpret_cast<intptr_t>(data));
  if (g_joining) {
    CancelConnecting();
  } else if (const HOSTENTRY* game = MP_GetFoundGame(row)) {
    // The found game is copied before the link that found it goes.
    const HOSTENTRY chosen = *game;
    g_hosting = 0;
    MP_CloseClientLink();
    g_connected = false;
    g_joinFailed = false;
    g_joining = MP_JoinNetGame(&chosen, g_joinPassword);
  }
  Finish();
}

void MP_HostThread(void*) {
  if (g_hosting) {
    CancelConnecting();
  } else {
    MP_CloseClientLink();
    g_joining = 0;
    g_connected = false;
    g_joinFailed = false;
    g_hosting = MP_HostNetGame(g_gameName, g_hostPassword);
  }
  Finish();
}

void StartThread(void (*function)(void*), intptr_t data) {
  g_threadRunning = true;
  if (!THREAD_createwithdata(function, reinterpret_cast<void*>(data), 0, kPriorityNormal,
                             &g_thread))
    g_threadRunning = false;
}

void NETCONN_OnButton(int button) {
  if (g_threadRunning) return;
  switch (button) {
    case kHostButton:
      g_screen.SetEnabled(
          {kHostButton, kJoinButton, kJoinPassword, kGameName, kHostPassword, kChatInput}, false);
      return StartThread(MP_HostThread, 0);
    case kJoinButton:
      g_screen.SetEnabled({kHostButton, kJoinPassword, kGameName, kHostPassword, kDropButton,
                           kChatInput, kJoinButton},
                          false);
      TOOLBAR_Command(kToolbarDisable, kToolbarNextBit);
      return StartThread(MP_JoinThread, LAYMAN_GetGridSelection(g_screen, kGames));
    case kDropButton:
      if (g_remote) MP_DropClient(const_cast<CLIENTENTRY*>(g_remote));
      g_remote = nullptr;
      return;
  }
}

// Typing

bool IsTypable(int character) {
  return character >= 0 && character <= 0xff &&
         (std::isalnum(character) || std::ispunct(character) || character == ' ');
}

int NETCONN_IsNameChar(int character) { return IsTypable(character) && character != '_'; }
int NETCONN_IsPasswordChar(int character) { return NETCONN_IsNameChar(character); }

int NETCONN_IsChatChar(int character) {
  return NETCONN_IsNameChar(character) &&
         std::string_view("%{}[];,\\|").find(static_cast<char>(character)) ==
             std::string_view::npos;
}

int16_t NETCONN_AcceptText(KOVTEXTCONTROL*, int) { return 1; }

int16_t NETCONN_ValidateGameName(KOVTEXTCONTROL*, int) {
  if (!g_gameName[0]) {
    platform::CopyText(g_gameName, Text("TXT_DEFAULT_NETGAME_NAME"));
    LAYMAN_SetText(g_screen, kGameName, g_gameName);
  }
  return 1;
}

void NETCONN_OnChatKey(KOVTEXTCONTROL*, int key) {
  if (key != VK_RETURN) return;
  MP_SendChat(nullptr, g_chat);
  LAYMAN_ClearText(g_screen, kChatInput);
}

// The grids

const char* NETCONN_GameGridText(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row) {
  if (!MP_IsOpen() || !MP_GetFoundGame(row)) return "";
  // The chosen row keeps the grid's own colour, which reads on its highlight.
  column->text_colour =
      MP_GetFoundGamePassword(row) ? VOColour_Get("COLOUR_DARK_WHITE") : COLOURCACHE.text1;
  switch (column->id) {
    case kNameColumn: return MP_GetFoundGameName(row);
    case kTypeColumn: return MP_GetFoundGameType(row);
    case kHostColumn: return MP_GetFoundGameHost(row);
    case kPasswordColumn:
      return Text(MP_GetFoundGamePassword(row) ? "GLOBALTXT_YES" : "GLOBALTXT_NO");
    case kVersionColumn: return MP_GetFoundGameVersion(row);
    case kSpeedColumn:
      LAYMAN_DrawIntoCell(grid, [&](int x, int y) {
        NETCONN_DrawSpeedBars(x, y, column->width, grid->line_height, MP_GetFoundGameSpeed(row),
                              row == grid->current_row);
      });
      return nullptr;
    default: return "";
  }
}

const char* NETCONN_ChatGridText(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  const CHATLINE* line = MP_GetChatLine(row);
  return line ? line->text : "";
}

const char* NETCONN_PresenceGridText(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  static PRESENCE entry;
  return MP_GetPresence(row, &entry) ? entry.nickname : "";
}

void NETCONN_GridPrerender(KOVDGRIDDATA*, int) {}

// The grids move their scroll bars themselves.
void NETCONN_SliderNoOp(KOVSLIDERDATA*, int) {}

void CreateSlider(int object) {
  LAYMAN_CreateSlider(g_screen, object, 0, 0, 1, 1, nullptr, nullptr, NETCONN_SliderNoOp);
}

void CreateGameGrid() {
  LAYMAN_CreateDataGrid(g_screen, kGames, MP_GetFoundGameCount(), 1, 0, 0, 0, nullptr,
                        NETCONN_GridPrerender, nullptr,
                        g_matchmaker ? "mpmsconn.gcd" : "mpnetconn.gcd");
  for (const ColumnPlan& plan : kGameColumns) {
    if (plan.id == kSpeedColumn && !g_matchmaker) continue;
    GridColumnDefinition column;
    LAYMAN_InitGridColumn(&column);
    column.width = plan.width;
    LAYMAN_AddGridColumn(g_screen, kGames, plan.id, &column, Text(plan.title),
                         NETCONN_GameGridText);
  }
  LAYMAN_GridLoadColumns(g_screen, kGames);
  CreateSlider(kGamesSlider);
  CreateSlider(kGamesColumns);
  LAYMAN_AttachGridSlider(g_screen, kGames, kGamesSlider);
  LAYMAN_AttachGridSlider(g_screen, kGames, kGamesColumns);
}

void CreateListGrid(int grid, int rows, int line_height, CellCallback text, int slider) {
  LAYMAN_CreateDataGrid(g_screen, grid, rows, 0, 0, 0, 0, nullptr,
                        grid == kPeople ? NETCONN_GridPrerender : nullptr, nullptr, nullptr);
  GridColumnDefinition column;
  LAYMAN_InitGridColumn(&column);
  column.width = static_cast<lminst*>(g_screen)->objects[grid].width;
  column.line_height = line_height;
  // Nothing is chosen in these lists, and their first row has no highlight to read on.
  column.current_text_colour = column.text_colour;
  LAYMAN_AddGridColumn(g_screen, grid, 0, &column, nullptr, text);
  if (slider < 0) return;
  CreateSlider(slider);
  LAYMAN_AttachGridSlider(g_screen, grid, slider);
}

// Messages

void NETCONN_WrongVersionClickFunc(int) {
  MP_SetDisconnected();
  LAYMAN_EnableLayout(g_screen);
}

void NETCONN_FailureClickFunc(int) { g_screen.Leave(kChoiceBack, kWipeOutToLeft); }

void OnSessionEvent(WPARAM code, LPARAM value) {
  switch (code) {
    case kEventSearchOver:
      LAYMAN_SetGridRowCount(g_screen, kGames, static_cast<int>(value));
      LAYMAN_MarkGridDirty(g_screen, kGames);
      return NETCONN_Refresh();
    case kEventJoined:
      g_connected = true;
      g_joinFailed = false;
      return NETCONN_Refresh();
    case kEventJoinFailed:
    case kEventLinkClosed:
      if (!g_joining) return;
      g_joinFailed = true;
      g_connected = false;
      g_joining = g_hosting = 0;
      g_failReason = static_cast<uint32_t>(value);
      return NETCONN_Refresh();
    case kEventPlayerConnected: return NETCONN_Refresh();
  }
}

void OnTimer(WPARAM timer) {
  if (g_threadRunning) return;
  if (timer == kPresenceTimer) MP_SendPresence();
  if (timer == kSearchTimer && !g_joining && !g_hosting) MP_StartGameSearch();
}

void NETCONN_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgSessionEvent: return OnSessionEvent(wparam, lparam);
    case kMsgConnectionLost: return MP_ClearDisconnected();
    case kMsgLobbyChanged:
      LAYMAN_SetGridRowCount(g_screen, kPeople, static_cast<int>(lparam));
      return LAYMAN_MarkGridDirty(g_screen, kPeople);
    case kMsgChatLinesChanged:
      LAYMAN_SetGridRowCount(g_screen, kChat, static_cast<int>(lparam));
      LAYMAN_SetGridTopRow(g_screen, kChat, static_cast<int>(lparam));
      return LAYMAN_MarkGridDirty(g_screen, kChat);
    case kMsgVersionEqual: return g_screen.Leave(kChoiceNext, kWipeOutToRight);
    case kMsgVersionDifferent:
      POPUP_Show(kPopupOk, true, NETCONN_WrongVersionClickFunc, 1, Text("TXT_WRONGVERSION"));
      return;
    case kMsgConnectFinished: return NETCONN_Refresh();
    case WM_CHAR:
      if (wparam == '`' && !g_hosting && !g_joining) LAYMAN_FocusText(g_screen, kChatInput);
      return;
    case WM_TIMER: return OnTimer(wparam);
  }
}

void NETCONN_OnToolBarMSG(int choice) {
  if (choice == kChoiceBack) return g_screen.Leave(kChoiceBack, kWipeOutToLeft);
  // Going on starts the connect exchange, whose end leads out or to the wrong-version pop-up.
  LAYMAN_DisableLayout(g_screen);
  MP_StopAccepting();
  MPPKT_SendConnectBlock();
}

// Entering and leaving

void NETCONN_EnterDone() {
  if (g_cannotConnect) {
    POPUP_Show(kPopupOk, true, NETCONN_FailureClickFunc, 2, Text("TXT_MATCHMAKERFAILURE1"),
               Text("TXT_MATCHMAKERFAILURE2"));
    return;
  }
  if (g_switches.matchmaker) TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  SetTimer(GRAPH_gethwnd(), kPresenceTimer,
           g_matchmaker ? kMatchmakerPresenceMilliseconds : kLanPresenceMilliseconds, nullptr);
  SetTimer(GRAPH_gethwnd(), kSearchTimer, kSearchMilliseconds, nullptr);
  NETCONN_Refresh();
}

void NETCONN_Free() {
  KillTimer(GRAPH_gethwnd(), kPresenceTimer);
  KillTimer(GRAPH_gethwnd(), kSearchTimer);
  THREAD_wait(&g_thread, 0);
  g_threadRunning = false;
  MP_SetPresenceHandler(nullptr);
  if (g_gameName[0]) kMultiplayerSection.WriteText("netgamename", g_gameName);
  // The host's password is not kept: the settings file is anyone's to read. One that an older
  // version stored there goes.
  kMultiplayerSection.WriteText("hostgamepassword", "");
}

void NETCONN_Exit(int choice) {
  const bool goes_on = choice == kChoiceNext && MP_IsActive();
  if (choice == kChoiceTarget || choice == kChoiceBack || (choice == kChoiceNext && !goes_on))
    MP_Close();
  NETCONN_Free();
}

int NETCONN_NextScreen(int choice) {
  if (choice == kChoiceNext && MP_IsActive()) return NETSCREENS_SetupScreen();
  return g_switches.matchmaker ? kScreenQuit : kScreenGameSetup;
}

void ReadSettings() {
  // The file's texts are read one character shorter than a typed one may be.
  kMultiplayerSection.ReadText("netgamename", Text("TXT_DEFAULT_NETGAME_NAME"),
                               std::span(g_gameName, kGameNameLength));
  kMultiplayerSection.ReadText("nickname", Text("TXT_PLAYER"),
                               std::span(g_nickname, kNicknameLength));
  g_hostPassword[0] = g_joinPassword[0] = g_chat[0] = 0;
  if (g_switches.matchmaker && g_switches.nickname[0])
    platform::CopyText(g_nickname, g_switches.nickname);
}

// The session, and whether it can reach anyone: a protocol that does not open cannot.
void OpenSession() {
  g_matchmaker = SCREEN_GetCurrent() != kScreenNetworkConnect;
  const bool opened = MP_Open(g_matchmaker ? kProtocolMatchmaker : kProtocolIpx, g_nickname);
  ControllerInput_SetFramesPerPacket(g_matchmaker ? kMatchmakerFrames : kLanFrames);
  g_cannotConnect = !opened || !MP_OpenClientLink();
  if (!g_cannotConnect) MP_CloseClientLink();
  MP_SetPresenceHandler(MP_AddPresence);
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle,
                      Text(g_matchmaker ? "GLOBALTXT_MATCHMAKER" : "GLOBALTXT_NETWORKSETUP"));
  CreateListGrid(kChat, MP_GetChatLineCount(), kChatLineHeight, NETCONN_ChatGridText, -1);
  LAYMAN_CreateTextEx(g_screen, kChatInput, g_chat, kChatLength, 0, 0, nullptr, NETCONN_IsChatChar,
                      nullptr, NETCONN_OnChatKey, nullptr);
  g_screen.CreateTexts({kGamesHeading, kNameLabel, kHostPwLabel, kJoinPwLabel, kPeopleHeading,
                        kChatHeading, kHostHeading, kJoinHeading, kOpponentLabel, kStatusLabel,
                        kChatHint});
  LAYMAN_CreateText(g_screen, kOpponent, "");
  LAYMAN_CreateText(g_screen, kStatus, "");
  CreateGameGrid();
  LAYMAN_CreateTextEx(g_screen, kGameName, g_gameName, kGameNameLength, 0, 0, nullptr,
                      NETCONN_IsNameChar, NETCONN_ValidateGameName, nullptr, nullptr);
  LAYMAN_CreateTextEx(g_screen, kHostPassword, g_hostPassword, kPasswordLength, 0, 0, nullptr,
                      NETCONN_IsPasswordChar, NETCONN_AcceptText, nullptr, nullptr);
  LAYMAN_CreateTextEx(g_screen, kJoinPassword, g_joinPassword, kPasswordLength, 0, 0, nullptr,
                      NETCONN_IsPasswordChar, NETCONN_AcceptText, nullptr, nullptr);
  g_screen.CreateButtons({kHostButton, kJoinButton, kDropButton}, Clicked<NETCONN_OnButton>);
  g_screen.SetEnabled({kHostButton, kJoinButton, kDropButton}, false);
  CreateListGrid(kPeople, MP_GetPresenceCount(), kPeopleLineHeight, NETCONN_PresenceGridText,
                 kPeopleSlider);
}

}  // namespace

void NETCONN_Enter() {
  GAMESETUP.mode = kModeMultiplayer;
  g_hosting = g_joining = 0;
  g_joinFailed = g_connected = g_matchmaker = false;
  g_remote = nullptr;
  g_screen.Load();
  ReadSettings();
  OpenSession();
  CreateControls();
  g_screen.AddToolbar(NETCONN_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_screen.Show(kWipeInFromRight);
}
