// Internet games, gathered through a matchmaking server. Only the finding, joining and chat pass
// through it: the games' own data goes straight over UDP. One such gathering is open at a time.
#pragma once

#include "platform/guid.h"
#include "vaun/net/gather/records.h"

constexpr int kFixedFields = 10;  // the nine values of a description, and one to spare
constexpr int kMostStringFields = 8;

// What setnetplayerinfo takes. The string fields share the game's name among them. Every field has
// two words, whose meaning is the server's: see MSLAYOUT.
struct MSFILTER {
  NETGAMEDESC wanted;
  uint32_t string_fields;
  uint32_t string_lengths[kMostStringFields];
  uint32_t first_fixed_words[kFixedFields];
  uint32_t first_string_words[kMostStringFields];
  uint32_t second_fixed_words[kFixedFields];
  uint32_t second_string_words[kMostStringFields];
};
static_assert(sizeof(MSFILTER) == 232);

// `server` is "NMhost:port". Answers the provider's GUID, or null while UDP is not available. Later
// calls change only the server. `name` may be null.
const GUID* UDPMS_register(const char* name, const char* server);
