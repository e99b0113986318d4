// The places on the screen where controls have asked for a 3D portrait. Like the draw list, they
// have a frozen copy. Any thread.
#pragma once

#include <cstdint>

// `key` names the control that asks. False when all eight places are taken.
bool FE_AddPortrait(int x, int y, int width, int height, const void* key, uint32_t mask,
                    uint32_t drawflags);
void FE_RemovePortrait(const void* key);
void FE_ShowPortrait(const void* key, bool visible);

// Of the list that is shown.
bool FE_HasPortraits();

// Calls `draw` for each portrait to be seen, with its rectangle on the screen in this frame.
using PortraitPainter = void (*)(int slot, int x, int y, int width, int height, uint32_t drawflags);
void FE_DrawPortraits(PortraitPainter draw);

enum PortraitList { kFrozenPortraits, kCurrentPortraits };
void FE_ClearPortraits(PortraitList list);
void FE_FreezePortraits();
