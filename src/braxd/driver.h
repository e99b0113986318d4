// The contract between the runtime and a loadable 3D driver: the entries that a driver exports,
// the records that they exchange, and the render states.
//
// A driver is called from two threads in turn, never at once. It is done with every vertex, index
// and texel when the call returns.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct DISPLAY;

// ---- Vertices ----

// Format 0, the only one that the mesh entries can step through. Pixel (i, j) is sampled at
// (i + 0.5, j + 0.5), so a quad from 0 to n with u from 0 to 1 copies n texels exactly.
struct BRAXELVERTEX {
  float x, y;         // pixels; y grows downwards
  float z;            // 0 at the near plane, 1 at the far one; linear in eye depth, not on screen
  float rhw;          // 1 / eye depth; flat drawing passes about 1 with a z of about 0
  uint32_t colour;    // 0xAARRGGBB, multiplied into the texel
  uint32_t specular;  // ignored
  float u, v;         // 0 to 1 across the texture; they wrap
};
static_assert(sizeof(BRAXELVERTEX) == 32);

// Format 1, for a driver with a second texture unit.
struct BRAXELVERTEX2 : BRAXELVERTEX {
  float u2, v2;
};
static_assert(sizeof(BRAXELVERTEX2) == 40);

// ---- Textures and pixel formats ----

// Names a texture in the driver's memory; 0 is none. Values up to kLastTextureId are never handed
// out, and binding one binds nothing.
using BRAXELTEXTURE = intptr_t;
constexpr BRAXELTEXTURE kLastTextureId = 16;

// Pixel formats of textures, pages and render targets.
enum TextureFormat : int {
  TEXTURE_NA = 0,
  TEXTURE_INDEX_4 = 1,  // the low nibble is the left pixel
  TEXTURE_INDEX_8 = 2,  // index 255 is transparent
  TEXTURE_ARGB_1555 = 3,
  TEXTURE_RGB_565 = 4,
  TEXTURE_RGB_888 = 5,
  TEXTURE_ARGB_8888 = 6,
  TEXTURE_ARGB_4444 = 7,
  TEXTURE_ALPHAINTENSITY_44 = 8,
  TEXTURE_ALPHAINDEX_88 = 9,
  TEXTURE_YUV_8888 = 10,
  TEXTURE_RGB_555 = 11,
  TEXTURE_TEX_565 = 12,
};
constexpr int kTextureFormatCount = 12;

// How much of each palette entry counts. Whatever its type, a palette is passed as 256 words of
// 0xAARRGGBB, and a type without alpha ignores the top byte.
enum PaletteType : int {
  PALETTE_NONE = 0,
  PALETTE_RGB_555 = 1,
  PALETTE_RGB_565 = 2,
  PALETTE_RGB_888 = 3,
  PALETTE_ARGB_8888 = 4,
  PALETTE_ARGB_4444 = 5,
  PALETTE_ARGB_1555 = 6,
  PALETTE_TEX_565 = 8,
};
constexpr int kPaletteTypeCount = 8;

namespace braxel {

// The mip word of talloc: the levels below the top one, and the texture unit.
constexpr int MipLevels(int mipword) { return mipword & 0xFF; }
constexpr int MipStage(int mipword) { return (mipword >> 16) & 0xFF; }

// ---- What a driver says of itself ----

// A word of BRAXELABOUT::textureformats or palettetypes; 0 means not offered.
constexpr uint32_t kFormatNative = 0x1;
constexpr uint32_t kFormatEmulated = 0x2;
constexpr uint32_t kFormatWithoutAlpha = 0x4;

constexpr uint32_t kModeAvailable = 0x1;
constexpr uint32_t kModeEmulated = 0x2;  // not offered to the player

constexpr uint32_t kCanRunInWindow = 0x10;  // BRAXELABOUT::flags

constexpr uint32_t kId3dfx = 0x33444658;   // '3DFX'
constexpr uint32_t kId3dfx2 = 0x33444632;  // '3DF2'

constexpr int kMemorySeparate = 1;  // textures have a memory of their own
constexpr int kMemoryShared = 3;    // texturememory is what the current pages leave free

}  // namespace braxel

struct BRAXELMODE {
  int width, height;
  int depth;       // bits per pixel
  int format;      // TextureFormat of the pages
  uint32_t flags;  // kModeAvailable, kModeEmulated
  int pages;       // the most pages that the mode can have
  int zpages;      // the same beside a depth buffer
};

struct BRAXELABOUT {
  uint32_t id;  // four characters
  uint32_t flags;
  int maxtexturewidth, maxtextureheight;
  int textureformatcount;
  const uint32_t* textureformats;  // textureformatcount + 1 words, indexed by TextureFormat
  int palettetypecount;
  const uint32_t* palettetypes;  // palettetypecount + 1 words, indexed by PaletteType
  int modecount;
  const BRAXELMODE* modes;  // modecount + 1 records; record 0 is not a mode
  int textureunits;
  int texturememory;   // bytes
  int memorymodel;     // kMemorySeparate or kMemoryShared
  int directxversion;  // 6 for a driver that takes the movie player's buffers, else 0
};

// Pixels that can be addressed: a locked page, or the software driver's target.
struct BRAXELLOCK {
  void* pixels;
  int pitch;   // bytes from one row to the next
  int format;  // TEXTURE_RGB_565 or TEXTURE_RGB_555
  int width, height;
};

// ---- Render states ----

namespace braxel {

// setstate answers non-zero when it accepts a state, and getstate gives back what was set. A driver
// may accept a state and ignore it.
enum State : int {
  kTexture = 1,        // BRAXELTEXTURE; the same as settexture
  kCull = 2,           // Cull; none at start
  kClearColour = 3,    // 0xAARRGGBB
  kDepthBuffer = 4,    // 0 or 1; while it is on, clearwindow clears it too
  kDither = 5,         // 1 dithers triangles of one colour too, as shaded ones always are
  kShade = 6,          // a hint: colours are always interpolated
  kFilter = 7,         // 0 point sampling, 1 filtering
  kMipBias = 8,        // the bits of a float
  kEdgeAntialias = 9,  // a hint
  kBlend = 10,         // Blend; alpha at start
  kMipFilter = 11,     // MipFilter; must be accepted
  kKeyColour = 12,     // a hint: keyed texels arrive with an alpha of 0
  kPerspective = 13,   // a hint: textures are always perspective-correct
  kWindowed = 18,      // 0 full screen, 1 a window; set before init
  kHost = 19,          // const BRAXELHOST*; set before init
  kDepthBias = 24,     // signed; positive moves what is drawn away from the eye
  kMainWindow = 25,    // HWND; set before init
  kTarget = 29,        // const BRAXELLOCK*, copied: the software driver draws there, until window
  kVersion = 31,       // kInterfaceVersion, set right after loading
  kFog = 36,           // a hint
  kWantsPolling = 37,  // a query: non-zero asks for this call on every timer tick
  kMovieBuffer = 38,
  kStateCallback = 39,  // StateCallback, or 0
  kDepthTest = 40,      // DepthTest; less or equal at start
  kTextureCombine = 41,
  kGamma = 46,         // the bits of a float
  kAdditive = 56,      // 0 or 1: adds colour times alpha to the page, saturating; overrides kBlend
  kDepthWrite = 57,    // 0 or 1; on at start
  kVideoMode = 58,     // the mode number, reported to the state callback when it changes
  kVerticalSync = 59,  // 0 or 1; on at start: pageflip waits for the display's vertical blank
  kPageDither = 60,    // a hint
  kDepthBias2 = 102,   // a second bias, added to kDepthBias
  kReleaseDisplay = 108,
  kBlendTable = 303,      // 8-bit displays: 16 pointers to rows of 256 palette indexes
  kBlendTableMode = 306,  // a query as well: refused by a driver without 8-bit pages
  kRawSourceBlend = 404,  // the card's own blend factors, for a card on which kAdditive fails;
  kRawTargetBlend = 405,  // other drivers refuse them
  kSoftSprite = 703,      // 703 to 707 are hints to the software driver
  kSoftSpanLength = 704,
  kSoftClip = 706,
  kSoftPerspective = 707,
  kSoftResolution = 708,  // Resolution

  kSecondUnit = 0x10000,  // added to a state, addresses the second texture unit
};

constexpr int kInterfaceVersion = 107;

// Windings are as seen on the screen. The front of a model's face runs anticlockwise; text, movie
// tiles and most flat rectangles run clockwise, and are drawn with kCullReversed or kCullNone.
enum Cull : int {
  kCullNone = 0,
  kCullReversed = 1,  // drops anticlockwise triangles
  kCullNormal = 2,    // drops clockwise triangles
};

enum Blend : int {
  kBlendOpaque = 0,  // alpha is ignored, but index 255 of an 8-bit texture is still left out
  kBlendKeyed = 1,   // texels with an alpha of 0 are left out, the others are opaque
  kBlendAlpha = 2,   // by texel alpha times vertex alpha; an alpha of 0 writes no depth either
};

enum MipFilter : int { kBilinear = 1, kTrilinear = 3 };

enum DepthTest : int { kDepthLess = 1, kDepthLessOrEqual = 3, kDepthAlways = 7 };

// At the two lower resolutions the caller halves y in its vertices and its clip rectangle, and row
// r is shown on rows 2r and 2r + 1: on both when doubled, on the first alone when interlaced.
enum Resolution : int { kFullResolution = 0, kInterlacedRows = 1, kDoubledRows = 2 };

// The argument of window.
enum Page : int { kNoPage = 0, kFrontPage = 1, kBackPage = 2 };

// The kinds of BRAXELHOST::message, and the code of BRAXELHOST::event.
enum Message : int { kErrorMessage = 0, kDebugMessage = 1, kAlertMessage = 2 };
constexpr int kDisplayChanged = 2;

using StateCallback = void (*)(int state, intptr_t value);

// A handler of the main window's messages; true when it has dealt with one.
using MessageHandler = bool (*)(DISPLAY* display, HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam, LRESULT* result);

}  // namespace braxel

// ---- What the runtime offers a driver ----

struct BRAXELHOST {
  void (*poll)();  // runs the timed tasks that are due
  HWND (*gethwnd)();
  void (*sethandler)(UINT message, braxel::MessageHandler handler);
  braxel::MessageHandler (*gethandler)(UINT message);
  int (*directdraw)(void* object);  // shares the driver's DirectDraw object; null takes it back
  void (*lock)(int take);           // enters or leaves the window lock
  void (*message)(int kind, const char* text);
  int (*event)(int code, intptr_t value);
};

// ---- What a driver exports ----

// X(name, argument bytes in the export name, result, parameters)
// clang-format off
#define BRAXEL_ENTRIES(X)                                                                          \
  X(about, 0, const BRAXELABOUT*, ())                                                              \
  X(is, 0, int, ())                                                                                \
  /* Takes over the main window; non-zero on success. restore gives it back. */                    \
  X(init, 0, int, ())                                                                              \
  X(restore, 0, void, ())                                                                          \
  X(selectdisplay, 4, void, (int display))                                                         \
  /* mode indexes BRAXELABOUT::modes; a depthkind of 0 asks for no depth buffer. */                \
  X(setvideomode, 12, int, (int mode, int pages, int depthkind))                                   \
  /* 0 when there is no room, or the size or format is not offered. */                             \
  X(talloc, 20, BRAXELTEXTURE, (int width, int height, int format, int palettetype, int mipword))  \
  X(tfree, 4, void, (BRAXELTEXTURE texture))                                                       \
  /* Takes every mip level, top first and unpadded, and for an indexed texture the palette. */     \
  /* Null leaves that half as it was. */                                                           \
  X(tupdate, 12, void, (BRAXELTEXTURE texture, const void* pixels, const void* palette))           \
  X(treset, 0, void, ())                                                                           \
  /* Selects the Page that locking, clearing, reading and drawing address; non-zero on success. */ \
  X(window, 4, int, (int page))                                                                    \
  /* Fills the clip rectangle with the clear colour. */                                            \
  X(clearwindow, 0, void, ())                                                                      \
  X(flushwindow, 0, void, ())                                                                      \
  X(pageflip, 0, void, ())                                                                         \
  X(sync, 4, void, (int kind))                                                                     \
  /* Takes edges, not sizes; right and bottom are exclusive. A new mode opens it fully. */         \
  X(clip, 16, void, (int left, int top, int right, int bottom))                                    \
  X(setstate, 8, int, (int state, intptr_t value))                                                 \
  X(getstate, 4, intptr_t, (int state))                                                            \
  X(settexture, 4, void, (BRAXELTEXTURE texture))                                                  \
  /* Null when no page is selected. */                                                             \
  X(lockwindow, 0, BRAXELLOCK*, ())                                                                \
  X(unlockwindow, 4, void, (BRAXELLOCK* lock))                                                     \
  /* Unpadded rows in the page's format; 0 unless the rectangle lies inside a selected page. */    \
  X(readrect, 20, int, (int x, int y, int width, int height, void* pixels))                        \
  X(writerect, 20, int, (int x, int y, int width, int height, const void* pixels))                 \
  /* A quad is the triangles (a, b, c) and (a, c, d). Every count below counts primitives. */      \
  X(drawquad, 16, void, (const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,      \
                         const BRAXELVERTEX* d))                                                   \
  X(drawquadmesh, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))         \
  X(drawtri, 12, void, (const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c))      \
  X(drawtrimesh, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))          \
  X(drawtristrip, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))         \
  X(drawtrifan, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))           \
  /* A line leaves out its end point. */                                                           \
  X(drawline, 8, void, (const BRAXELVERTEX* a, const BRAXELVERTEX* b))                             \
  X(drawlinemesh, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))         \
  X(drawlinestrip, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))        \
  X(drawpoint, 4, void, (const BRAXELVERTEX* a))                                                   \
  X(drawpointmesh, 12, void, (int count, const BRAXELVERTEX* vertices, const int* indices))
// clang-format on

// The name that GetProcAddress is asked for, such as "_BRAXEL_about@0". A driver exports it
// undecorated, as BRAXEL_about.
#define BRAXEL_EXPORT_NAME(name, bytes) "_BRAXEL_" #name "@" #bytes

// One cell for each entry. Only getstate and tfree may be missing from a driver.
struct BRAXELTABLE {
#define BRAXEL_CELL(name, bytes, result, parameters) result(*name) parameters;
  BRAXEL_ENTRIES(BRAXEL_CELL)
#undef BRAXEL_CELL
};
static_assert(sizeof(BRAXELTABLE) == 34 * sizeof(void (*)()));
