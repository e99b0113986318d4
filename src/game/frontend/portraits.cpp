#include "game/frontend/portraits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/frontend/display_mode.h"
#include "game/frontend/frame.h"
#include "game/frontend/transition.h"
#include "game/state/felock.h"

namespace {

struct Portrait {
  bool in_use;
  bool visible;
  int x, y, width, height;
  uint32_t mask;
  uint32_t drawflags;
  const void* key;
  SEPLAYER player;
  SETEAM team;
  bool dressed;  // the figure wears this player
};
using Portraits = std::array<Portrait, 8>;

// Indexed by PortraitList, and guarded like the draw lists.
Portraits g_lists[2];

const Portraits& Shown() {
  return g_lists[FE_IsInteractive() ? kCurrentPortraits : kFrozenPortraits];
}

Portrait* Find(const void* key) {
  for (Portrait& portrait : g_lists[kCurrentPortraits]) {
    if (portrait.in_use && portrait.key == key) return &portrait;
  }
  return nullptr;
}

}  // namespace

bool FE_AddPortrait(const SEPLAYER& player, const SETEAM& team, int x, int y, int width, int height,
                    const void* key, uint32_t mask, uint32_t drawflags) {
  ScopedLock lock(FERENDERLOCK);
  Portraits& list = g_lists[kCurrentPortraits];
  const auto free = std::ranges::find(list, false, &Portrait::in_use);
  if (free == list.end()) return false;
  *free = {/*in_use=*/true,
           /*visible=*/true, x, y, width, height, mask, drawflags, key, player, team,
           /*dressed=*/false};
  return true;
}

void FE_RePosePortrait(const SEPLAYER& player, const SETEAM& team, const void* key) {
  ScopedLock lock(FERENDERLOCK);
  if (Portrait* portrait = Find(key)) {
    portrait->player = player;
    portrait->team = team;
    portrait->dressed = false;
  }
}

void FE_DressPortraits(PortraitDresser dress) {
  Portraits list;
  {
    ScopedLock lock(FERENDERLOCK);
    list = g_lists[kCurrentPortraits];
    for (Portrait& portrait : g_lists[kCurrentPortraits]) portrait.dressed = true;
  }
  // Dressing loads and paints: without the list's lock, which the window thread takes.
  for (int slot = 0; slot < std::ssize(list); ++slot)
    if (list[slot].in_use && !list[slot].dressed) dress(slot, list[slot].player, list[slot].team);
}

void FE_RemovePortrait(const void* key) {
  ScopedLock lock(FERENDERLOCK);
  if (Portrait* portrait = Find(key)) *portrait = {};
}

void FE_ShowPortrait(const void* key, bool visible) {
  ScopedLock lock(FERENDERLOCK);
  if (Portrait* portrait = Find(key)) portrait->visible = visible;
}

bool FE_HasPortraits() {
  ScopedLock lock(FERENDERLOCK);
  return std::ranges::any_of(Shown(), &Portrait::in_use);
}

void FE_DrawPortraits(PortraitPainter draw, void (*begin)(int count)) {
  ScopedLock lock(FELOCK);
  ScopedLock list_lock(FERENDERLOCK);
  const Portraits& list = Shown();
  if (begin) begin(static_cast<int>(std::ranges::count(list, true, &Portrait::in_use)));
  for (int slot = 0; slot < std::ssize(list); ++slot) {
    Portrait portrait = list[slot];
    if (!portrait.in_use || !portrait.visible) continue;
    FE_TransitionOffsetFlat(&portrait.x, &portrait.y, portrait.mask);
    draw(slot, std::lrint(portrait.x * FE_ScaleX()), std::lrint(portrait.y * FE_ScaleY()),
         std::lrint(portrait.width * FE_ScaleX()), std::lrint(portrait.height * FE_ScaleY()),
         portrait.drawflags);
  }
}

void FE_ClearPortraits(PortraitList list) {
  ScopedLock lock(FERENDERLOCK);
  g_lists[list] = {};
}

void FE_FreezePortraits() {
  ScopedLock lock(FERENDERLOCK);
  g_lists[kFrozenPortraits] = g_lists[kCurrentPortraits];
}
