#include "game/screens/net/found_games.h"

#include <cstdio>

#include "game/base/text_table.h"
#include "vaun/core/memory/memory.h"

namespace {

// In ticks of 120 a second.
constexpr int kSearchTicks = 700;

void FreeAll(LIST* list) {
  while (void* entry = LIST_popfront(list)) MEM_free(entry);
}

}  // namespace

bool MP_StartGameSearch() {
  MPSESSION& session = MP_Session();
  if (!session.clientlink || session.browsing) return session.browsing != 0;
  session.browsing = 1;
  MP_FreeSearchList();
  return CONMAN_findgames(session.clientlink, kSearchTicks) != 0;
}

void MP_FreeSearchList() { FreeAll(&MP_Session().hostlist); }
void MP_FreeFoundGames() { FreeAll(&MP_Session().browselist); }

int MP_GetFoundGameCount() { return LIST_count(&MP_Session().browselist); }

const HOSTENTRY* MP_GetFoundGame(int n) {
  return n < 0 ? nullptr : static_cast<const HOSTENTRY*>(LIST_nth(&MP_Session().browselist, n));
}

const char* MP_GetFoundGameName(int n) {
  const HOSTENTRY* game = MP_GetFoundGame(n);
  return game ? game->game.description.name : nullptr;
}

const char* MP_GetFoundGameHost(int n) {
  const HOSTENTRY* game = MP_GetFoundGame(n);
  return game ? game->hostname : nullptr;
}

const char* MP_GetFoundGameVersion(int n) {
  static char text[16];
  const HOSTENTRY* game = MP_GetFoundGame(n);
  if (!game) return nullptr;
  const uint8_t* version = game->game.description.values8;
  std::snprintf(text, sizeof text, "%1d.%02d.%02d", version[0], version[1], version[2]);
  return text;
}

const char* MP_GetFoundGameType(int n) {
  const HOSTENTRY* game = MP_GetFoundGame(n);
  if (!game) return nullptr;
  return TEXT_Get(game->game.description.values16[0] ? "TXT_1ON1" : "TXT_5ON5");
}

uint32_t MP_GetFoundGameSpeed(int n) {
  const HOSTENTRY* game = MP_GetFoundGame(n);
  return game ? game->latency : 0;
}

bool MP_GetFoundGamePassword(int n) {
  const HOSTENTRY* game = MP_GetFoundGame(n);
  return game && game->game.description.values16[1] != 0;
}
