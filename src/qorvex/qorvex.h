// The matchmaking client library: publishes a game on a server, searches the games of others, asks
// their hosts for a place, and passes chat. There is one connection for the process.
//
// Make one call at a time. Each waits for the server, up to five seconds. The callbacks run on the
// library's own thread and may call it; one may still be running when closeMS returns.
#pragma once

#include <cstdint>

constexpr int kMsFailed = 0;
constexpr int kMsOk = 1;
constexpr int kMsNoMoreGames = 1006;

constexpr uint16_t kMsDefaultPort = 8528;

// Who someone is to the server. Only the number matters; the rest is the caller's to use.
struct MSTICKET {
  uint8_t unused[16];
  uint8_t number[4];
};
static_assert(sizeof(MSTICKET) == 20);

// How a record begins: the string fields, then the fixed fields. A search returns only the games
// that equal the searcher's own record in each field whose second word is not 0. The first words
// are ignored.
struct MSLAYOUT {
  uint32_t fixed_fields;
  const uint32_t* fixed_sizes;
  const uint32_t* first_fixed_words;
  const uint32_t* second_fixed_words;
  uint32_t string_fields;
  const uint32_t* string_lengths;
  const uint32_t* first_string_words;
  const uint32_t* second_string_words;
  uint32_t sizes[10];  // room for what `fixed_sizes` points to
};

// Answers whether the host takes the player.
using MsJoinCallback = int (*)(const MSTICKET* player, const void* record);
using MsChatCallback = void (*)(const void* data, int length);

// `server` is "IP" or "NM", a dotted address or a host name, and perhaps a colon and a port.
int connectMS(const char* server);
// Withdraws the game, if one is published.
int closeMS();

// Sets the own record and the filter, for the log-ins that follow. Every record that passes through
// the library then has `size` bytes, at most 256. A search returns at most `most_games`.
int initializeMS(const void* record, const MSLAYOUT* layout, int size, int most_games);
// Publishes the record as a game.
int loginMShost(MsJoinCallback onjoin);
int loginMSPlayer();
int updateMSgame(const void* record);

// The next game of the search, or kMsNoMoreGames until more are published or the search is reset.
int requestMSgame(MSTICKET* game, void* record);
int resetMSfilter();
int fetchMSgame(const MSTICKET* game, void* record);
// kMsOk once the host has taken this player.
int selectMSgame(const MSTICKET* game);

// Chat reaches everyone who is logged in, the sender too. Messages over `longest` are dropped.
int initializeMSchat(MsChatCallback onchat, int longest);
int sendMSchat(const void* data, int length);
