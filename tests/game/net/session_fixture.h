// A network game's session on a test machine: its main window, a UDP session that hosts or joins
// over the simulated network (or the loopback one, for two processes), and the game's messages
// that reached the main window.
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/base/network_game.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/net/window_messages.h"
#include "game/settings/game_options.h"
#include "game/state/messages.h"
#include "platform/clock.h"
#include "platform/sockets.h"
#include "platform/test_network.h"
#include "support/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/net/connection/connection.h"
#include "vaun/net/manager/manager.h"

inline constexpr int kGamePort = 6248;
inline constexpr char kLocalLinkName[] = "F74576CA-014D-11d2-B000-00C04F967EA8";

// The messages of the network game, in the order the window thread saw them; a message with a
// handler of the game's is seen once that has handled it.
class MessageLog {
 public:
  MessageLog() {
    Clear();
    for (UINT id = kMsgSessionEvent; id <= kMsgConnectFinished; ++id) {
      game_handlers_[id - kMsgSessionEvent] = WINMSG_gethandler(id);
      WINMSG_sethandler(id, Note);
    }
  }
  ~MessageLog() {
    for (UINT id = kMsgSessionEvent; id <= kMsgConnectFinished; ++id)
      if (WINMSG_gethandler(id) == Note)
        WINMSG_sethandler(id, game_handlers_[id - kMsgSessionEvent]);
  }

  static void Clear() {
    std::scoped_lock lock(mutex_);
    seen_.clear();
    values_.clear();
  }
  static std::vector<UINT> Seen() {
    std::scoped_lock lock(mutex_);
    std::vector<UINT> ids;
    for (const auto& [id, wparam] : seen_) ids.push_back(id);
    return ids;
  }
  // Whether the message came with that wparam.
  static bool AwaitMessage(UINT id, WPARAM wparam) {
    return Eventually([&] {
      std::scoped_lock lock(mutex_);
      return std::ranges::count(seen_, std::pair(id, wparam)) > 0;
    });
  }
  // The messages seen but the session's reports of the connection manager's events.
  static std::vector<UINT> GameMessages() {
    std::vector<UINT> seen = Seen();
    std::erase(seen, kMsgSessionEvent);
    return seen;
  }
  static bool Saw(UINT id) { return std::ranges::count(Seen(), id) > 0; }
  // The lparam of the first message with that id and wparam, once it has come.
  static std::optional<LPARAM> AwaitValue(UINT id, WPARAM wparam) {
    if (!AwaitMessage(id, wparam)) return std::nullopt;
    std::scoped_lock lock(mutex_);
    const auto at = std::ranges::find(seen_, std::pair(id, wparam));
    return values_[at - seen_.begin()];
  }
  static bool AwaitMessage(UINT id) {
    return Eventually([&] { return Saw(id); });
  }

 private:
  static bool Note(DISPLAY* display, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                   LRESULT* result) {
    if (const WINMSGHANDLER game = game_handlers_[message - kMsgSessionEvent])
      game(display, window, message, wparam, lparam, result);
    std::scoped_lock lock(mutex_);
    seen_.emplace_back(message, wparam);
    values_.push_back(lparam);
    return true;
  }
  static inline WINMSGHANDLER game_handlers_[kMsgConnectFinished - kMsgSessionEvent + 1];
  static inline std::mutex mutex_;
  static inline std::vector<std::pair<UINT, WPARAM>> seen_;
  static inline std::vector<LPARAM> values_;
};

// The game's handlers of its network messages, and network play reached.
struct GameHandlers {
  GameHandlers() {
    MP_SetReach(true);
    MP_Init();
    GAMEOPT_InstallHandler();
    MP_InstallHandlers();
  }
  ~GameHandlers() {
    MP_RemoveHandlers();
    GAMEOPT_RemoveHandler();
    MP_SetReach(false);
  }
};

class SessionTest : public MainWindowTest {
 protected:
  SessionTest() { platform::SetClockSpeed(3); }
  ~SessionTest() override {
    MP_Close();
    platform::SetClockSpeed(1);
  }

  // Hosts a UDP game on this machine, as the connection screens do.
  static bool Host(const char* nickname) {
    if (!MP_Open(kProtocolUdp, nickname)) return false;
    MPSESSION& session = MP_Session();
    session.state = kSessionHosting;
    NETGAMEDESC game = {"Kov Zuno"};
    game.max_players = 2;
    session.hostmanager = CONMAN_createhost(MP_HostEvent, session.provider, &kMpGameGuid, &game,
                                            &session.hostlist, kGamePort, "");
    if (!session.hostmanager || !CONMAN_hostconnectlocal(session.hostmanager, kLocalLinkName, 750))
      return false;
    std::strncpy(session.playerrecord.info, nickname, sizeof session.playerrecord.info - 1);
    session.clientlink = CONMAN_createclient(MP_ClientEvent, kSelectLocalOnly, &kMpGameGuid,
                                             &session.playerrecord, &session.hostlist, kGamePort);
    return session.clientlink && CONMAN_clientconnectlocal(session.clientlink, kLocalLinkName, 750);
  }

  // Joins the game of a machine's UDP host.
  static bool Join(const char* nickname, int host_machine) {
    if (!MP_Open(kProtocolUdp, nickname) || !MP_OpenClientLink()) return false;
    MPSESSION& session = MP_Session();
    session.state = kSessionJoined;
    const std::string address = wsock::inet_ntoa(platform::TestMachineAddress(host_machine));
    return CONMAN_parseaddr(session.clientlink, address.c_str(), kGamePort,
                            &session.gamerecord.address) &&
           CONMAN_joingame(session.clientlink, &session.gamerecord.address, 0, "");
  }

  GameHandlers handlers;
  MessageLog messages;  // after the handlers, which it passes each message on to
};
