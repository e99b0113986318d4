#include "vaun/net/gather/lan.h"

#include <cstdio>
#include <mutex>

#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/gather/gathered_link.h"
#include "vaun/net/gather/method_support.h"

const NETMETHODS NET_methods = {.server_managed = false,
                                .initgame = NET_initgame,
                                .closegame = NET_closegame,
                                .findgames = NET_findgames,
                                .joingame = NET_joingame,
                                .querygame = NET_querygame,
                                .hostgame = NET_hostgame,
                                .setgameinfo = NET_setgameinfo,
                                .stopadvertising = NET_stopadvertising,
                                .restartadvertising = NET_restartadvertising,
                                .leavegame = NET_leavegame,
                                .listplayers = NET_listplayers,
                                .killplayer = NET_killplayer,
                                .opennetconn = NET_opennetconn,
                                .setplayerinfo = NET_setplayerinfo,
                                .receive = NET_receive,
                                .setmsghandler = NET_setmsghandler,
                                .sendmsg = NET_sendmsg};

namespace {

// Not CONNLOCK: leaving the timer waits for a heartbeat, which takes that.
std::mutex heartbeat_mutex;
int open_count;

void NET_command(NETGATHER* gathering, const NETADDR& sender, uint8_t command,
                 std::span<const uint8_t> payload) {
  if (command == kCommandMessage && gathering->onmessage) gathering->onmessage(gathering, payload);
  if (gathering->host) HostCommand(gathering, sender, command, payload);
  GuestCommand(gathering, sender, command, payload);  // a host may search too
}

}  // namespace

int NET_initgame(NETGATHER* gathering, const GUID* game, const GUID*, int open_argument,
                 const char* name, const char* info) {
  if (!AttachProvider(gathering, *game, open_argument, name, info)) return 0;
  std::scoped_lock lock(heartbeat_mutex);
  if (open_count++ == 0) TIMER2_add(NET_timertick);
  return kGatheredMaxPayload;
}

int NET_closegame(NETGATHER* gathering) {
  if (!gathering->handle) return 0;
  NET_leavegame(gathering);
  const int result = DetachProvider(gathering);
  std::scoped_lock lock(heartbeat_mutex);
  if (--open_count == 0) TIMER2_remove(NET_timertick);
  return result;
}

int NET_leavegame(NETGATHER* gathering) {
  ScopedLock lock(CONNLOCK());
  if (gathering->host) {
    DisbandGame(gathering);
  } else if (gathering->server_lifetime > 0) {
    SayBye(gathering, gathering->server);
  }
  gathering->server_lifetime = 0;
  return 1;
}

int NET_opennetconn(NETGATHER*, CONN* conn, int maxpayload, int options) {
  const int rate = DISPLAYINFO.timer_rate;
  CONN_settiming(conn, kLinkGathered, rate / 30, rate / 15, rate / 15);
  return OpenGatheredConnection(conn, maxpayload, options);
}

int NET_setplayerinfo(NETGATHER*, const MSFILTER*) { return 0; }

int NET_receive(NETGATHER* gathering, const NETADDR* sender, uint8_t command,
                std::span<const uint8_t> payload, bool* welcome) {
  ScopedLock lock(CONNLOCK());
  NET_command(gathering, *sender, command, payload);
  return ReceiveLinkCommand(gathering, sender, command, payload, welcome);
}

int NET_setmsghandler(NETGATHER*) { return 1; }

int NET_sendmsg(NETGATHER* gathering, std::span<const uint8_t> message) {
  ScopedLock lock(CONNLOCK());
  return SendCommand(gathering, nullptr, kCommandMessage, message);
}

void NET_timertick() {
  ScopedLock lock(CONNLOCK());
  for (NETGATHER* each = FirstOpenGathering(); each; each = static_cast<NETGATHER*>(each->link)) {
    if (each->methods->server_managed) continue;
    if (each->host) {
      HostTick(each);
    } else if (each->server_lifetime > 0 && each->open_links == 0) {
      --each->server_lifetime;  // an open link watches the host by itself
    }
  }
}

std::array<char, 48> GameIdOf(const NETGATHER* gathering) {
  const GUID& game = gathering->game;
  std::array<char, 48> id = {};
  std::snprintf(id.data(), id.size(), "VOGAME:%08x.%04x%04x.%08x.%08x", game.Data1, game.Data2,
                game.Data3, BYTES_getbe(game.Data4, 4), BYTES_getbe(game.Data4 + 4, 4));
  return id;
}

uint32_t NextRequestNumber() {
  static uint32_t latest;
  if (++latest == 0) ++latest;
  return latest;
}

void SayBye(NETGATHER* gathering, const NETADDR& to) {
  ByePacket bye = {.server = gathering->server};
  BYTES_putle(bye.sequence, NextRequestNumber(), sizeof bye.sequence);
  SendCommand(gathering, &to, kCommandBye, BytesOf(bye));
}
