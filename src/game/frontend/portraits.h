// The places on the screen where controls have asked for a 3D portrait, each with the player and
// team that it shows. Like the draw list, they have a frozen copy. Any thread.
#pragma once

#include <cstdint>

#include "game/state/player.h"
#include "game/state/team.h"

// `key` names the control that asks. False when all eight places are taken.
bool FE_AddPortrait(const SEPLAYER& player, const SETEAM& team, int x, int y, int width, int height,
                    const void* key, uint32_t mask, uint32_t drawflags);
void FE_RemovePortrait(const void* key);
void FE_ShowPortrait(const void* key, bool visible);
// Another player in the portrait, whose figure is dressed and posed again.
void FE_RePosePortrait(const SEPLAYER& player, const SETEAM& team, const void* key);

// Of the list that is shown.
bool FE_HasPortraits();

// Calls `dress` for each portrait of the current list whose player is new since the last call.
// Game thread, under FELOCK.
using PortraitDresser = void (*)(int slot, const SEPLAYER& player, const SETEAM& team);
void FE_DressPortraits(PortraitDresser dress);

// Calls `draw` for each portrait to be seen, with its rectangle on the screen in this frame, after
// `begin` with their count. Game thread.
using PortraitPainter = void (*)(int slot, int x, int y, int width, int height, uint32_t drawflags);
void FE_DrawPortraits(PortraitPainter draw, void (*begin)(int count) = nullptr);

enum PortraitList { kFrozenPortraits, kCurrentPortraits };
void FE_ClearPortraits(PortraitList list);
void FE_FreezePortraits();
