// The method set for IPX and UDP, where a host keeps its own players and pings them. gathering.h
// says what each method does.
#pragma once

#include <array>

#include "vaun/net/gather/commands.h"
#include "vaun/net/gather/gathering.h"

// In ticks.
constexpr int kMemberLifetime = 450;
constexpr int kPingPeriod = 100;

constexpr int kMostSlots = kMostPlayers - 1;  // the host needs none

extern const NETMETHODS NET_methods;

int NET_initgame(NETGATHER* gathering, const GUID* game, const GUID* provider, int open_argument,
                 const char* name, const char* info);
int NET_closegame(NETGATHER* gathering);
int NET_leavegame(NETGATHER* gathering);
int NET_opennetconn(NETGATHER* gathering, CONN* conn, int maxpayload, int options);
int NET_setplayerinfo(NETGATHER* gathering, const MSFILTER* block);
int NET_receive(NETGATHER* gathering, const NETADDR* sender, uint8_t command,
                std::span<const uint8_t> payload, bool* welcome);
int NET_setmsghandler(NETGATHER* gathering);
int NET_sendmsg(NETGATHER* gathering, std::span<const uint8_t> message);

int NET_findgames(NETGATHER* gathering, NetFoundCallback found, int ticks, const void* user);
int NET_joingame(NETGATHER* gathering, const NETADDR* host, const char* password);
int NET_querygame(NETGATHER* gathering, const NETADDR* host, NETGAMEDESC* game);
int NET_listplayers(NETGATHER* gathering, const NETADDR* host, NetPlayerCallback callback);

int NET_hostgame(NETGATHER* gathering, NETGAMEDESC* game, const char* password,
                 NetPlayerCallback onjoin);
int NET_setgameinfo(NETGATHER* gathering, const NETGAMEDESC* game);
int NET_stopadvertising(NETGATHER* gathering, bool end_game);
int NET_restartadvertising(NETGATHER* gathering);
int NET_killplayer(NETGATHER* gathering, const NETADDR* player);

// The heartbeat of all LAN gatherings, on the secondary timer while any is open.
void NET_timertick();

// The rest is between the method set's own files, and wants CONNLOCK held.

// What searches and advertisements call the game.
std::array<char, 48> GameIdOf(const NETGATHER* gathering);

// Never 0.
uint32_t NextRequestNumber();

void SayBye(NETGATHER* gathering, const NETADDR& to);

// A host's and a guest's share of the work.
void HostCommand(NETGATHER* gathering, const NETADDR& sender, uint8_t command,
                 std::span<const uint8_t> payload);
void GuestCommand(NETGATHER* gathering, const NETADDR& sender, uint8_t command,
                  std::span<const uint8_t> payload);
void HostTick(NETGATHER* gathering);
void DisbandGame(NETGATHER* gathering);
int ListOwnPlayers(NETGATHER* gathering, NetPlayerCallback callback);
