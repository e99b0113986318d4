// Conversions between the forms of a palette, and the runtime's colour remap table.
#pragma once

#include <array>
#include <cstdint>

// Each converts `count` entries: RGB triples of 6 or 8 bits a component, or BGRA quadruples, which
// are made opaque except for entry 255.
void PAL_6to8(int count, const void* source, void* destination);
void PAL_8to6(int count, const void* source, void* destination);
void PAL_6tobgra(int count, const void* source, void* destination);
void PAL_8tobgra(int count, const void* source, void* destination);
void PAL_bgrato6(int count, const void* source, void* destination);
void PAL_bgratorgb(int count, const void* source, void* destination);

// The colour-index translation that shape conversion and the span routines read. It starts as the
// identity.
const std::array<uint8_t, 256>& REMAP_table();

// Copy all 256 bytes into the table, or out of it.
void REMAP_set(const void* source);
void REMAP_load(const void* source);
void REMAP_save(void* destination);

// Replaces the `count` entries that begin at entry `count`; at most 128.
void REMAP_setpart(int count, const void* source);
