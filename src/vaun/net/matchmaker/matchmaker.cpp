#include "vaun/net/matchmaker/matchmaker.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <numeric>
#include <string>

#include "platform/sockets.h"
#include "qorvex/qorvex.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/gather/gathered_link.h"
#include "vaun/net/gather/method_support.h"
#include "vaun/net/provider/udp.h"

namespace {

constexpr GUID kMatchmakerGuid = {
    0xBA065D80, 0xE3FF, 0x11D1, {0x8E, 0x1B, 0x00, 0xA0, 0x24, 0xCE, 0x2B, 0xB3}};

constexpr int kMostGames = 1000;
constexpr int kLongestChat = 250;
constexpr size_t kLongestPort = 10;
constexpr uint32_t kNameSize = sizeof(NETGAMEDESC::name);

struct MSGAMERECORD {
  NETGAMEDESC description;
  NETADDR address;
};
static_assert(sizeof(MSGAMERECORD) == 72);

// Held around every call of the library, and for what follows. A callback that chats takes it
// inside CONNLOCK, so never take CONNLOCK inside it.
std::recursive_mutex library_mutex;
bool connected;
bool logged_in;
bool host_mode;
bool wants_chat;
MSGAMERECORD host_record;
MSFILTER filter = {.wanted = {.max_players = 2},
                   .string_fields = 1,
                   .string_lengths = {kNameSize},
                   .first_fixed_words = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}};

std::string& ServerText() {
  static auto* const text = new std::string;  // the gathering may outlive static objects
  return *text;
}

// Changed under CONNLOCK, so that no callback reaches a gathering that has closed.
std::atomic<NETGATHER*> current;
std::atomic<NetPlayerCallback> host_onjoin;

void MakeCurrent(NETGATHER* gathering) {
  ScopedLock lock(CONNLOCK());
  current = gathering;
}

// A UDP address has room for the server's ticket, so one address serves both the server and a link.
NETADDR ms_gameaddr(const MSTICKET& ticket, const MSGAMERECORD& record, bool with_family) {
  NETADDR address = record.address;
  std::ranges::copy(ticket.number, address.bytes + offsetof(MSTICKET, number));
  BYTES_putle(address.bytes, with_family ? wsock::kFamilyIp : 0, 2);
  return address;
}

MSTICKET TicketIn(const NETADDR* address) { return std::bit_cast<MSTICKET>(*address); }

MSGAMERECORD RecordOf(NETGATHER* gathering, const NETGAMEDESC& description) {
  MSGAMERECORD record = {description};
  parsenetaddr(gathering, UDP_localaddresstext().c_str(), getnetaddrkind(gathering),
               &record.address);
  return record;
}

int ms_onclientjoin(const MSTICKET* ticket, const void* data) {
  MSGAMERECORD record;
  std::memcpy(&record, data, sizeof record);
  const NETPLAYER player = {ms_gameaddr(*ticket, record, true), "client", "client"};
  ScopedLock lock(CONNLOCK());
  const NetPlayerCallback onjoin = host_onjoin;
  return current && onjoin ? onjoin(current, &player, 1, 0) : 0;
}

void ms_onchat(const void* data, int length) {
  ScopedLock lock(CONNLOCK());
  NETGATHER* const gathering = current;
  if (gathering && gathering->onmessage)
    gathering->onmessage(gathering, std::span(static_cast<const uint8_t*>(data), length));
}

// A name that is found is not looked up again; one that is not is tried again the next time.
std::string ResolveServerText() {
  std::string& text = ServerText();
  const size_t colon = text.find(':');
  if (!text.starts_with("NM") || colon == text.npos) return text;
  const auto address = wsock::gethostbyname(text.substr(2, colon - 2).c_str());
  if (!address) return text.substr(0, colon);
  return text = "IP" + wsock::inet_ntoa(*address) + ":" + text.substr(colon + 1, kLongestPort);
}

bool ms_connect() {
  std::scoped_lock lock(library_mutex);
  logged_in = false;
  return connected = connectMS(ResolveServerText().c_str()) == kMsOk;
}

void ms_disconnect() {
  std::scoped_lock lock(library_mutex);
  if (connected) closeMS();
  connected = logged_in = host_mode = false;
}

// The string fields must cover the name exactly.
void NormaliseFilter() {
  uint32_t& fields = filter.string_fields;
  fields = std::min<uint32_t>(fields, kMostStringFields);
  const uint64_t total =
      std::accumulate(filter.string_lengths, filter.string_lengths + fields, uint64_t{0});
  if (total > kNameSize) {
    ERROR_report("setnetfilter - FILTER STRING FIELD LENGTHS MUST NOT EXCEED 32 BYTES.\n");
  } else if (total < kNameSize && fields == kMostStringFields) {
    ERROR_report("setnetfilter - IF 8 STRING FIELDS ARE USED THE TOTAL LENGTH MUST BE 32 BYTES.\n");
  } else if (total < kNameSize) {
    filter.string_lengths[fields] = kNameSize - total;
    filter.first_string_words[fields] = filter.second_string_words[fields] = 0;
    ++fields;
  }
  filter.first_fixed_words[kFixedFields - 1] = filter.second_fixed_words[kFixedFields - 1] = 0;
}

bool InitializeLibrary(const MSGAMERECORD& record) {
  const MSLAYOUT layout = {.fixed_fields = kFixedFields,
                           .fixed_sizes = layout.sizes,
                           .first_fixed_words = filter.first_fixed_words,
                           .second_fixed_words = filter.second_fixed_words,
                           .string_fields = filter.string_fields,
                           .string_lengths = filter.string_lengths,
                           .first_string_words = filter.first_string_words,
                           .second_string_words = filter.second_string_words,
                           .sizes = {1, 1, 1, 1, 2, 2, 4, 4, 4, 4}};
  return initializeMS(&record, &layout, sizeof record, kMostGames) == kMsOk;
}

// Logs in, anew if need be, and answers whether that worked. Under the library's lock.
bool setnetfilter(NETGATHER* gathering, bool as_host) {
  if (!connected && !ms_connect()) return false;
  NormaliseFilter();
  host_mode = as_host;
  logged_in = InitializeLibrary(as_host ? host_record : RecordOf(gathering, filter.wanted)) &&
              (as_host ? loginMShost(ms_onclientjoin) : loginMSPlayer()) == kMsOk;
  if (wants_chat) initializeMSchat(ms_onchat, kLongestChat);
  return logged_in;
}

bool EnsureLoggedIn(NETGATHER* gathering) {
  std::scoped_lock lock(library_mutex);
  return logged_in || setnetfilter(gathering, false);
}

bool IsHosting() { return logged_in && host_mode; }

int ReportNotOverridden(const char* method) {
  ERROR_report("%s -- LIBRARY ERROR:  MUST BE OVERRIDDEN BY PROTOCOL SPECIFIC IMPLEMENTATION.\n",
               method);
  return 0;
}

int ms_initgame(NETGATHER*, const GUID*, const GUID*, int, const char*, const char*) {
  return ReportNotOverridden("ms_initgame");
}

int ms_opennetconn(NETGATHER*, CONN*, int, int) { return ReportNotOverridden("ms_opennetconn"); }

int ms_opengame(NETGATHER* gathering, const GUID& game, int port, const char* name,
                const char* info) {
  CONN_init();
  MakeCurrent(nullptr);
  ms_disconnect();
  if (!ms_connect()) return 0;
  const int result = AttachProvider(gathering, game, port, name, info);
  if (result) {
    MakeCurrent(gathering);
  } else {
    ms_disconnect();
  }
  return result;
}

// A gathering that another has replaced leaves the server to that one.
int ms_closegame(NETGATHER* gathering) {
  if (current == gathering) {
    MakeCurrent(nullptr);
    ms_disconnect();
  }
  return gathering->handle ? DetachProvider(gathering) : 0;
}

int RequestGame(MSTICKET* ticket, MSGAMERECORD* record) {
  std::scoped_lock lock(library_mutex);
  return logged_in ? requestMSgame(ticket, record) : kMsFailed;
}

// With 0 `ticks` it has no time limit. It ends early once the server has no more games.
int ms_findgames(NETGATHER* gathering, NetFoundCallback found, int ticks, const void*) {
  if (!EnsureLoggedIn(gathering)) return 0;
  const uint32_t start = TIMER_ticks();
  bool any_found = false;
  do {
    MSTICKET ticket;
    MSGAMERECORD record;
    const int result = RequestGame(&ticket, &record);
    if (result == kMsNoMoreGames) break;
    if (result != kMsOk) return 0;
    any_found = true;
    const NETADDR address = ms_gameaddr(ticket, record, false);
    if (!found(gathering, &record.description, 1, &address)) break;
  } while (CONN_tickwait() && (ticks == 0 || static_cast<int>(TIMER_ticks() - start) < ticks));

  std::scoped_lock lock(library_mutex);
  return any_found ? resetMSfilter() == kMsOk : logged_in;
}

int ms_joingame(NETGATHER*, const NETADDR* host, const char*) {
  std::scoped_lock lock(library_mutex);
  const MSTICKET game = TicketIn(host);
  return logged_in && !host_mode && selectMSgame(&game) == kMsOk;
}

int ms_querygame(NETGATHER*, const NETADDR* host, NETGAMEDESC* description) {
  std::scoped_lock lock(library_mutex);
  if (!logged_in || !host) return 0;
  const MSTICKET game = TicketIn(host);
  MSGAMERECORD record;
  if (fetchMSgame(&game, &record) != kMsOk) return 0;
  *description = record.description;
  return 1;
}

int ms_hostgame(NETGATHER* gathering, NETGAMEDESC* game, const char*, NetPlayerCallback onjoin) {
  std::scoped_lock lock(library_mutex);
  host_record = RecordOf(gathering, *game);
  host_onjoin = onjoin;
  return setnetfilter(gathering, true);
}

int ms_setgameinfo(NETGATHER* gathering, const NETGAMEDESC* game) {
  std::scoped_lock lock(library_mutex);
  if (!IsHosting()) return 0;
  host_record = RecordOf(gathering, *game);
  return updateMSgame(&host_record) == kMsOk;
}

int ms_stopadvertising(NETGATHER*, bool) {
  ms_disconnect();
  return 1;
}

int ms_restartadvertising(NETGATHER* gathering) {
  std::scoped_lock lock(library_mutex);
  return IsHosting() || setnetfilter(gathering, true);
}

int ms_leavegame(NETGATHER* gathering) { return ms_stopadvertising(gathering, false); }

// The server keeps no lists of players.
int ms_listplayers(NETGATHER*, const NETADDR*, NetPlayerCallback) { return 0; }
int ms_killplayer(NETGATHER*, const NETADDR*) { return 0; }

int ms_setplayerinfo(NETGATHER* gathering, const MSFILTER* block) {
  std::scoped_lock lock(library_mutex);
  filter = *block;
  if (logged_in) setnetfilter(gathering, host_mode);
  return 1;
}

int ms_setmsghandler(NETGATHER* gathering) {
  std::scoped_lock lock(library_mutex);
  if (gathering != current) return 0;
  wants_chat = gathering->onmessage != nullptr;
  setnetfilter(gathering, host_mode);
  return 1;
}

int ms_sendmsg(NETGATHER* gathering, std::span<const uint8_t> message) {
  std::scoped_lock lock(library_mutex);
  return EnsureLoggedIn(gathering) && sendMSchat(message.data(), message.size()) == kMsOk;
}

// What holds for any transport. A registration supplies initgame, opennetconn and receive.
constexpr NETMETHODS kServerMethods = {.server_managed = true,
                                       .initgame = ms_initgame,
                                       .closegame = ms_closegame,
                                       .findgames = ms_findgames,
                                       .joingame = ms_joingame,
                                       .querygame = ms_querygame,
                                       .hostgame = ms_hostgame,
                                       .setgameinfo = ms_setgameinfo,
                                       .stopadvertising = ms_stopadvertising,
                                       .restartadvertising = ms_restartadvertising,
                                       .leavegame = ms_leavegame,
                                       .listplayers = ms_listplayers,
                                       .killplayer = ms_killplayer,
                                       .opennetconn = ms_opennetconn,
                                       .setplayerinfo = ms_setplayerinfo,
                                       .setmsghandler = ms_setmsghandler,
                                       .sendmsg = ms_sendmsg};

int UDPMS_initgame(NETGATHER* gathering, const GUID* game, const GUID*, int open_argument,
                   const char* name, const char* info) {
  return ms_opengame(gathering, *game, open_argument, name, info);
}

int UDPMS_opennetconn(NETGATHER*, CONN* conn, int maxpayload, int options) {
  const int second = DISPLAYINFO.timer_rate;
  CONN_settiming(conn, kLinkMatchmaker, second, second, second);
  return OpenGatheredConnection(conn, maxpayload, options);
}

int UDPMS_receive(NETGATHER* gathering, const NETADDR* sender, uint8_t command,
                  std::span<const uint8_t> payload, bool* welcome) {
  return ReceiveLinkCommand(gathering, sender, command, payload, welcome);
}

constexpr NETMETHODS kUdpMethods = [] {
  NETMETHODS methods = kServerMethods;
  methods.initgame = UDPMS_initgame;
  methods.opennetconn = UDPMS_opennetconn;
  methods.receive = UDPMS_receive;
  return methods;
}();

}  // namespace

const GUID* UDPMS_register(const char* name, const char* server) {
  {
    std::scoped_lock lock(library_mutex);
    ServerText() = server;
  }
  if (!PROVIDER_find(kMatchmakerGuid) && !UDP_available()) return nullptr;
  NETPROVIDER provider = UDP_provider;
  provider.name = "Vo UDP MatchMaker";
  provider.identifier = kMatchmakerGuid;
  return PROVIDER_register(provider, name, &kUdpMethods);
}
