#include "game/screens/net/hosting.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/base/settings_file.h"
#include "game/state/game_setup.h"
#include "platform/process.h"
#include "platform/text.h"

namespace {

// Both ends of the hosting machine's own link meet under this name and the program's number: the
// name reaches every program on the machine, and two that host at once must not meet.
constexpr char kLocalLinkName[] = "F74576CA-014D-11d2-B000-00C04F967EA8";
constexpr int kLocalPipeSize = 750;

std::string OwnLinkName() { return kLocalLinkName + ("-" + std::to_string(GetCurrentProcessId())); }

constexpr int kDefaultPort = 6248;
constexpr int kPlayersOfAGame = 2;
constexpr int kHostNameLength = 12;
constexpr int kInfoLength = 19;

// In ticks of 120 a second.
constexpr int kNetJoinTicks = 2400;
constexpr int kModemJoinTicks = 3600;
// A typed address may name a machine that never answers; the join gives up as the lobby's does.
constexpr int kUdpJoinTicks = kNetJoinTicks;

constexpr char kUdpGameName[] = "Kov Zuno";
constexpr char kModemGameName[] = "Kov Zuno 2000 MODEM Game";

void SetName(NETGAMEDESC* game, std::string_view name) {
  std::memcpy(game->name, name.data(), std::min(name.size(), sizeof game->name));
}

void SetVersion(NETGAMEDESC* game, const MpVersion version) {
  std::memcpy(game->values8, version, sizeof game->values8);
}

// The info of this machine's player record is its nickname.
void NameOwnPlayer(MPSESSION& session) {
  std::memset(session.playerrecord.info, 0, sizeof session.playerrecord.info);
  platform::CopyText(std::span(session.playerrecord.info, kInfoLength + 1), session.nickname);
}

int UdpPort() { return kMultiplayerSection.Read("udpport", kDefaultPort); }

// The host manager for the other player, and beside it this machine's client link, which reaches it
// over shared memory.
bool HostWithLocalClient(MPSESSION& session, const NETGAMEDESC& game, ProviderSelector provider,
                         int host_argument, int client_argument, const char* password) {
  session.gamerecord = {};
  session.gamerecord.description = game;
  session.state = kSessionHosting;
  session.ownplayer = nullptr;
  session.hostmanager =
      CONMAN_createhost(MP_HostEvent, provider, &kMpGameGuid, &session.gamerecord.description,
                        &session.hostlist, host_argument, password);
  if (!session.hostmanager) return false;
  const std::string own_link = OwnLinkName();
  CONMAN_hostconnectlocal(session.hostmanager, own_link.c_str(), kLocalPipeSize);
  NameOwnPlayer(session);
  session.clientlink =
      CONMAN_createclient(MP_ClientEvent, kSelectLocalOnly, &kMpGameGuid, &session.playerrecord,
                          &session.hostlist, client_argument);
  if (!session.clientlink) return false;
  CONMAN_clientconnectlocal(session.clientlink, own_link.c_str(), kLocalPipeSize);
  return true;
}

// A client link that joins the game at an address given as text. With `any_port`, a link whose
// port is taken (the host runs on this machine) takes one that the system gives, and still calls
// the host on `argument`.
bool JoinByAddress(MPSESSION& session, const char* text, int argument, int ticks,
                   bool any_port = false) {
  // A second link would take the place of the first, which nothing could then close.
  if (session.clientlink) return false;
  MP_FreeClientEntries();
  NameOwnPlayer(session);
  for (const int port : {argument, 0}) {
    session.clientlink = CONMAN_createclient(MP_ClientEvent, session.provider, &kMpGameGuid,
                                             &session.playerrecord, &session.hostlist, port);
    if (session.clientlink || !any_port) break;
  }
  session.state = kSessionJoined;
  if (!session.clientlink) return false;
  session.gamerecord = {};
  if (!text || !CONMAN_parseaddr(session.clientlink, text, argument, &session.gamerecord.address))
    return false;
  return CONMAN_joingame(session.clientlink, &session.gamerecord.address, ticks, "") != 0;
}

void DestroyClient(MPSESSION& session) {
  if (session.clientlink) CONMAN_destroyclient(session.clientlink);
  session.clientlink = nullptr;
}

void DestroyHost(MPSESSION& session) {
  if (session.hostmanager) CONMAN_destroyhost(session.hostmanager);
  session.hostmanager = nullptr;
}

}  // namespace

NETGAMEDESC MP_DescribeNetGame(const char* game_name, const char* nickname, const MpVersion version,
                               bool one_on_one, bool password) {
  // "%-20s%-12s" would put its terminator past the field, which holds the 32 characters alone.
  char name[kGameNameLength + kHostNameLength + 1];
  std::snprintf(name, sizeof name, "%-20.20s%-12.12s", game_name, nickname);
  NETGAMEDESC game = {};
  SetName(&game, std::string_view(name, kGameNameLength + kHostNameLength));
  SetVersion(&game, version);
  game.values16[0] = one_on_one;
  game.values16[1] = password;
  game.max_players = kPlayersOfAGame;
  return game;
}

NETGAMEDESC MP_DescribeUdpGame() {
  NETGAMEDESC game = {};
  SetName(&game, kUdpGameName);
  game.max_players = kPlayersOfAGame;
  return game;
}

NETGAMEDESC MP_DescribeModemGame(const MpVersion version) {
  NETGAMEDESC game = {};
  SetName(&game, kModemGameName);
  SetVersion(&game, version);
  game.max_players = kPlayersOfAGame;
  return game;
}

bool MP_HostNetGame(const char* game_name, const char* password) {
  MPSESSION& session = MP_Session();
  MP_FreeClientEntries();
  const char* const typed = password ? password : "";
  platform::CopyText(session.password, typed);
  const NETGAMEDESC game =
      MP_DescribeNetGame(game_name ? game_name : "", session.nickname, session.version,
                         GAMESETUP.mpgamemodekey != 0, session.password[0] != 0);
  return HostWithLocalClient(session, game, session.provider, 0, 0, session.password);
}

bool MP_JoinNetGame(const HOSTENTRY* entry, const char* password) {
  MPSESSION& session = MP_Session();
  MP_FreeClientEntries();
  NameOwnPlayer(session);
  session.state = kSessionJoined;
  if (session.clientlink || !entry) return false;
  const int argument =
      session.protocol == kProtocolIpx ? kMultiplayerSection.Read("ipxport", kDefaultPort) : 0;
  session.gamerecord = entry->game;
  session.clientlink = CONMAN_createclient(MP_ClientEvent, session.provider, &kMpGameGuid,
                                           &session.playerrecord, &session.hostlist, argument);
  if (!session.clientlink) return false;
  const bool locked = entry->game.description.values16[1] != 0;
  return CONMAN_joingame(session.clientlink, &session.gamerecord.address, kNetJoinTicks,
                         locked && password ? password : "") != 0;
}

bool MP_HostUdpGame() {
  MPSESSION& session = MP_Session();
  MP_FreeClientEntries();
  const int port = UdpPort();
  return HostWithLocalClient(session, MP_DescribeUdpGame(), session.provider, port, port, "");
}

bool MP_JoinUdpGame(const char* address) {
  return JoinByAddress(MP_Session(), address, UdpPort(), kUdpJoinTicks, true);
}

bool MP_HostModemGame(int modem) {
  MPSESSION& session = MP_Session();
  MP_FreeClientEntries();
  return HostWithLocalClient(session, MP_DescribeModemGame(session.version), kSelectModem, modem, 0,
                             "");
}

bool MP_JoinModemGame(int modem, const char* number) {
  return JoinByAddress(MP_Session(), number, modem, kModemJoinTicks);
}

// The host's own player's link is opened first, and so is the session's own (MP_HostEvent).
bool MP_HostLocalGame(const char* link_name) {
  MPSESSION& session = MP_Session();
  MP_FreeClientEntries();
  return HostWithLocalClient(session, MP_DescribeModemGame(session.version), kSelectLocalOnly, 0, 0,
                             "") &&
         CONMAN_hostconnectlocal(session.hostmanager, link_name, kLocalPipeSize);
}

bool MP_JoinLocalGame(const char* link_name) {
  MPSESSION& session = MP_Session();
  if (session.clientlink) return false;
  MP_FreeClientEntries();
  NameOwnPlayer(session);
  session.clientlink = CONMAN_createclient(MP_ClientEvent, kSelectLocalOnly, &kMpGameGuid,
                                           &session.playerrecord, &session.hostlist, 0);
  session.state = kSessionJoined;
  session.gamerecord = {};
  return session.clientlink &&
         CONMAN_clientconnectlocal(session.clientlink, link_name, kLocalPipeSize);
}

void MP_CloseNetGame() {
  MPSESSION& session = MP_Session();
  DestroyClient(session);
  DestroyHost(session);
  session.state = kSessionIdle;
}

void MP_CloseUdpGame() {
  MPSESSION& session = MP_Session();
  DestroyClient(session);
  DestroyHost(session);
}

void MP_CloseModemGame() {
  MPSESSION& session = MP_Session();
  DestroyHost(session);
  DestroyClient(session);
}
