#include "vaun/net/gather/gathering.h"

#include <memory>
#include <mutex>

#include "platform/text.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/list.h"
#include "vaun/net/gather/gathered_link.h"
#include "vaun/net/gather/lan.h"
#include "vaun/net/gather/method_support.h"

namespace {

// Under CONNLOCK.
LIST* OpenGatherings() {
  static LIST list;
  static std::once_flag made;
  std::call_once(made, [] {
    LIST_init(&list, nullptr, nullptr);
    SYS_atexit(closeallnetgames);
  });
  return &list;
}

bool IsListed(NETGATHER* gathering) {
  ScopedLock lock(CONNLOCK());
  return LIST_indexof(OpenGatherings(), gathering) >= 0;
}

bool Unlist(NETGATHER* gathering) {
  ScopedLock lock(CONNLOCK());
  return LIST_remove(OpenGatherings(), gathering);
}

const NETMETHODS* MethodsOf(const NETREGISTRATION& registration) {
  return registration.methods ? registration.methods : &NET_methods;
}

// Calls an operation that a table may leave out.
template <typename Operation, typename... Arguments>
int CallIfPresent(Operation* operation, Arguments... arguments) {
  return operation ? operation(arguments...) : 0;
}

}  // namespace

int initnetgame(NETGATHER* gathering, NetAddressCallback onconnrequest, const GUID* game,
                const GUID* provider, int open_argument, const char* name, const char* info) {
  closenetgame(gathering);
  void* const owner = gathering->owner;
  std::construct_at(gathering)->owner = owner;

  for (const NETREGISTRATION& registration : PROVIDER_registrations()) {
    const NETMETHODS* methods = MethodsOf(registration);
    if (!methods->enumproviders && registration.provider.identifier != *provider) continue;
    gathering->onconnrequest = onconnrequest;
    gathering->methods = methods;
    gathering->provider = &registration.provider;
    if (const int result =
            methods->initgame(gathering, game, provider, open_argument, name, info)) {
      ScopedLock lock(CONNLOCK());
      LIST_pushfront(OpenGatherings(), gathering);
      return result;
    }
  }
  return 0;
}

int closenetgame(NETGATHER* gathering) {
  return Unlist(gathering) ? gathering->methods->closegame(gathering) : 0;
}

// Closing a gathering waits for its links, and at exit nobody else will close them.
void closeallnetgames() {
  const auto first = [] {
    ScopedLock lock(CONNLOCK());
    return FirstOpenGathering();
  };
  if (first()) CONN_closeall();
  while (NETGATHER* gathering = first()) closenetgame(gathering);
}

int findnetgames(NETGATHER* gathering, NetFoundCallback found, int ticks, const void* user) {
  return gathering->methods->findgames(gathering, found, ticks, user);
}

int joinnetgame(NETGATHER* gathering, const NETADDR* host, const char* password) {
  return gathering->methods->joingame(gathering, host, password);
}

int querynetgame(NETGATHER* gathering, const NETADDR* host, NETGAMEDESC* game) {
  return gathering->methods->querygame(gathering, host, game);
}

int listnetplayers(NETGATHER* gathering, const NETADDR* host, NetPlayerCallback callback) {
  return gathering->methods->listplayers(gathering, host, callback);
}

int leavenetgame(NETGATHER* gathering) {
  return IsListed(gathering) ? gathering->methods->leavegame(gathering) : 1;
}

int hostnetgame(NETGATHER* gathering, NETGAMEDESC* game, const char* password,
                NetPlayerCallback onjoin) {
  return gathering->methods->hostgame(gathering, game, password, onjoin);
}

int setnetgameinfo(NETGATHER* gathering, const NETGAMEDESC* game) {
  return gathering->methods->setgameinfo(gathering, game);
}

int stopnetadvertising(NETGATHER* gathering, bool end_game) {
  return gathering->methods->stopadvertising(gathering, end_game);
}

int restartnetadvertising(NETGATHER* gathering) {
  return gathering->methods->restartadvertising(gathering);
}

int killnetplayer(NETGATHER* gathering, const NETADDR* player) {
  return gathering->methods->killplayer(gathering, player);
}

int opennetconn(CONN* conn, int maxpayload, int options, NETGATHER* gathering) {
  conn->gathered.state = 0;
  conn->gathered.gathering = gathering;
  return gathering->methods->opennetconn(gathering, conn, maxpayload, options);
}

int setnetplayerinfo(NETGATHER* gathering, const MSFILTER* block) {
  return CallIfPresent(gathering->methods->setplayerinfo, gathering, block);
}

int setnetmsghandler(NETGATHER* gathering, NetMessageCallback onmessage) {
  {
    ScopedLock lock(CONNLOCK());
    gathering->onmessage = onmessage;
  }
  return CallIfPresent(gathering->methods->setmsghandler, gathering);
}

int sendnetmsg(NETGATHER* gathering, std::span<const uint8_t> message) {
  return CallIfPresent(gathering->methods->sendmsg, gathering, message);
}

int setnetoption(NETGATHER* gathering, SocketIdleCallback onidle) {
  return CallIfPresent(gathering->provider->setidle, gathering->handle.load(), onidle);
}

int comparenetaddr(NETGATHER* gathering, const NETADDR* a, const NETADDR* b) {
  return gathering->provider->compareaddr(gathering->handle, a, b);
}

int parsenetaddr(NETGATHER* gathering, const char* text, int port, NETADDR* address) {
  return CallIfPresent(gathering->provider->parseaddr, gathering->handle.load(), text, port,
                       address);
}

int formatnetaddr(NETGATHER* gathering, const NETADDR* address, std::span<char> text, int* port) {
  return CallIfPresent(gathering->provider->formataddr, gathering->handle.load(), address, text,
                       port);
}

int getnetaddrkind(NETGATHER* gathering) {
  return CallIfPresent(gathering->provider->port, gathering->handle.load());
}

void enumnetproviders(NetProviderCallback callback, int a, int b, int players) {
  for (const NETREGISTRATION& registration : PROVIDER_registrations()) {
    const NETPROVIDER& provider = registration.provider;
    if (const auto enumerate = MethodsOf(registration)->enumproviders) {
      if (!enumerate(callback, a, b)) return;
    } else if (players <= int{kMostPlayers}) {
      if (!callback(&provider.identifier, provider.name, kGatheredMaxPayload, 0)) return;
    }
  }
}

int AttachProvider(NETGATHER* gathering, const GUID& game, int port, const char* name,
                   const char* info) {
  const NETPROVIDER& provider = *gathering->provider;
  const int started = provider.init();
  if (!started) return 0;
  NETSOCKET* const socket = provider.open(port, gathering, NETCONNDEV_dispatch);
  if (!socket) {
    provider.exit(started);
    return 0;
  }

  ScopedLock lock(CONNLOCK());
  gathering->game = game;
  provider.ownaddr(socket, &gathering->self.address);
  platform::CopyText(gathering->self.name, name);
  platform::CopyText(gathering->self.info, info);
  gathering->handle = socket;
  gathering->open = true;
  return started;
}

int DetachProvider(NETGATHER* gathering) {
  // The links see this at their next poll, and close.
  gathering->open = false;
  const auto take_socket = [&]() -> NETSOCKET* {
    ScopedLock lock(CONNLOCK());
    return gathering->open_links == 0 ? gathering->handle.exchange(nullptr) : nullptr;
  };
  NETSOCKET* socket;
  while (!(socket = take_socket())) CONN_tickwait();
  gathering->provider->close(socket);
  return gathering->provider->exit(0);
}

bool SendCommand(NETGATHER* gathering, const NETADDR* to, GatherCommand command,
                 std::span<const uint8_t> payload) {
  NETSOCKET* const socket = gathering->handle;
  return socket && gathering->provider->send(socket, to, command, payload);
}

NETGATHER* FirstOpenGathering() { return static_cast<NETGATHER*>(OpenGatherings()->head); }

int RetryInterval() { return (DISPLAYINFO.timer_rate + 9) / 10; }
