// Remembers what the driver was last told, so that the game can repeat itself cheaply. For the game
// thread, or under the front-end lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "braxd/driver.h"
#include "vaun/geom/vector.h"

struct DTEX_Texture;

// What the game has found out, and keeps up to date for this layer.
extern bool g_bSoftDriver;
extern bool g_bD3DDriver;
extern bool g_bRawBlending;  // the card adds only through its raw blend states
extern std::atomic<bool> g_bInMatch;
extern int g_TextureLevel;  // 0 to 4

struct TEXTUREUNITS {
  bool two;                      // the card has a second unit
  bool multitexture;             // and both are in use
  DTEX_Texture* nulltexture[2];  // a single texel for the unit that has nothing to do
};
extern TEXTUREUNITS g_textureUnits;

// Returns 1 for a repeat, else the driver's answer. A hardware driver is never sent kBlend.
int RENDER_SetState(int state, intptr_t value);
void RENDER_ResetStateCache();

// The value last given to a cached state, or -1 when it is unknown.
intptr_t RENDER_CachedState(int state);

// Switches the depth buffer. RENDER_GetZ gives the last setting, or -1 before the first. While the
// query that the renderer sets answers true, the renderer's state sort owns the depth buffer and
// RENDER_SetZ leaves it alone.
void RENDER_SetZ(int on);
void RENDER_SetZQuery(bool (*state_sort_is_on)());
int RENDER_GetZ();

// Turns additive blending on, in the way that works on this card.
void RENDER_SetAlphaMode();

void RENDER_BindTexture(DTEX_Texture* texture);

// The graphics settings that reach the driver.
struct DISPLAYOPTIONS {
  bool dither;
  bool trilinear;
  bool vsync;  // a flip waits for the display's vertical blank
  float mipmapbias;
  int texturedetail;
  bool fewplayers;            // shoot-out, practice or one-on-one: room for the finest textures
  void (*rebuildtextures)();  // may be null; remakes the textures whose size follows the detail
};
void RENDER_ApplyDisplayOptions(const DISPLAYOPTIONS& options);

// Gives the pipeline room for `count` outcodes and returns it: a shared buffer for up to eight,
// else `buffer`.
uint8_t* RENDER_SelectClipBuffer(int count, uint8_t* buffer);

// Project eye-space points, with their outcodes, into screen vertices or bare screen positions.
struct SCREENPOINT {
  float x, y;
};
void RENDER_DrawClipped(int count, const VECTOR3* positions, BRAXELVERTEX* output, uint8_t* codes);
void RENDER_DrawPositions(int count, const VECTOR3* positions, SCREENPOINT* output, uint8_t* codes);
