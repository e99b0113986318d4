// Dynamic textures: their pixels live in a heap of their own, in the format that the driver does
// best, and are paged into the card's memory as they are bound. Callers take turns; there is no
// lock.
#pragma once

#include <cstdint>

#include "braxd/driver.h"
#include "vaun/texture/texture_format.h"

struct SHAPE;
struct DTEX_Texture;

// Counts the resets. A texture made at another generation is gone.
extern uint32_t DTEX_generation;

// Makes the heap, after a reset if there is one; 1 on success. Without this call, the first
// texture makes a heap of 12 MB.
int DTEX_init(int size);

// Forgets every texture and slot type, and gives the heap back.
void DTEX_reset();

// Null unless the texture is square, a power of two wide, and there is room for it.
DTEX_Texture* DTEX_create(int width, int height, int format, int palettetype, int mipword,
                          const char* name);
void DTEX_destroy(DTEX_Texture* texture);

// Takes every mip level in the format that was requested. The palette, which may be null, has an
// ARGB word for each index.
void DTEX_update(DTEX_Texture* texture, const void* pixels, const void* palette);

struct DTEX_LockInfo {
  int number;  // in order of creation within its slot type
  SHAPE* shape;
  void* pixels;
  void* palette;  // null until one has been given
  int format;     // what the pixels must be written in
  int requestedformat;
};

// Opens the pixels for writing; 0 for a null texture. After DTEX_unlock the next bind sends them.
int DTEX_lock(DTEX_Texture* texture, DTEX_LockInfo* info);
void DTEX_unlock(DTEX_Texture* texture);

// Says how many textures of a kind get card memory in upload round 0, 1 or 2.
void DTEX_registertype(int round, int count, int width, int height, int format, int palettetype,
                       int mipword);

// Shares out the card's memory among the slot types, and returns the round reached. Until then,
// binding a texture binds nothing.
int DTEX_upload();

// Takes back all card memory; the textures remain.
void DTEX_releaseall();

// Binds a texture for drawing. Values up to kLastTextureId go to the driver as they are.
void DTEX_settexture(DTEX_Texture* texture);

// Whether binding it again would change nothing: it was the last, and its pixels are as they were.
bool DTEX_isbound(const DTEX_Texture* texture);

// Makes a texture resident and the last of its slot type to be paged out, or the first.
void DTEX_touch(DTEX_Texture* texture);
void DTEX_demote(DTEX_Texture* texture);

// Counts the card's memory as shared out, and reports each slot type that has none of it.
void DTEX_checkresident();

// Prints every slot type and texture on debug channel 6.
void DTEX_dumpinfo();

// Told of each texture that gets card memory and of the one that loses it, if any.
struct DTEX_Notice {
  int width;
  int requestedformat;
  const char* name;
};
using DTEX_NotifyHook = void (*)(const DTEX_Notice* incoming, const DTEX_Notice* outgoing);
void DTEX_setnotify(DTEX_NotifyHook hook);

// Stand-ins for the driver's texture entries, which go through the manager while pass-through is
// on.
void DTEX_passthrough_on();
void DTEX_passthrough_off();
BRAXELTEXTURE DTEX_drv_talloc(int width, int height, int format, int palettetype, int mipword);
void DTEX_drv_tupdate(BRAXELTEXTURE texture, const void* pixels, const void* palette);
void DTEX_drv_settexture(BRAXELTEXTURE texture);
void DTEX_drv_treset();
