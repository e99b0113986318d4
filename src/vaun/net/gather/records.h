// What gathered programs tell each other of themselves and their games.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vaun/net/provider/address.h"

// Both texts are terminated.
struct NETPLAYER {
  NETADDR address;
  char name[52];
  char info[20];
};
static_assert(sizeof(NETPLAYER) == 92 && alignof(NETPLAYER) == 1);

constexpr uint32_t kMostPlayers = 32;

// The values mean what the game likes.
struct NETGAMEDESC {
  char name[32];  // not terminated when full
  uint8_t values8[4];
  uint16_t values16[2];  // only the low byte of each crosses a LAN
  uint32_t values32[2];
  uint32_t max_players;  // the host included; 0 means kMostPlayers
};
static_assert(sizeof(NETGAMEDESC) == 52 && offsetof(NETGAMEDESC, max_players) == 48);

constexpr uint32_t PlayerLimit(const NETGAMEDESC& game) {
  return game.max_players == 0 || game.max_players > kMostPlayers ? kMostPlayers : game.max_players;
}
