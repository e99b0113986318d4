// How much texture detail the card has room for. A mode is an index into the driver's list.
#pragma once

// Whether a third buffer fits beside the textures of a level.
bool TexMem_Fits(int level, int mode);

// Whether a level may be chosen.
bool TexMem_Choose(int level, int mode, bool triple_buffer);

bool TexMem_Has512();

// Says which textures get card memory first; call it before DTEX_upload.
void TexMem_RegisterSlotTypes();

// Level 2 needs more memory on a 3dfx board. For start-up.
void TexMem_Use3dfxSizes();
