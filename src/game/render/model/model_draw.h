// Drawing models: the transform and view test of a piece, the states of each part, and the list of
// translucent and sorted primitives that is drawn far to near. Game thread.
#pragma once

#include <cstdint>

#include "game/render/model/model.h"

// How a part decides the driver's cull state: kByFlags culls by the part's flags, as a mirror
// image when the entry is a reflection.
enum ModelCull : int { kCullByFlags = 0, kCullAlwaysNormal = 2, kCullAlwaysReversed = 3 };

struct MODELENTRY {
  MODELPIECE* piece;          // with the pieces after it, for MODEL_DrawChain
  const VECTOR3* frame;       // positions of an animation frame in place of the piece's own
  bool reflection;            // drawn mirrored in the floor
  ModelCull cull;             // kCullByFlags unless the owner knows better
  BRAXELVERTEX* transformed;  // vertices already transformed, or null
  float fadenear, fadefar;    // for depth-fade pieces: where they start and end fading out
};

// A cull mode of a part: negative draws mirrored faces, 0 draws both sides, positive the front.
using CullMode = int;

// Transforms the piece's positions into its vertex set for this entry, and returns it; null when
// the piece is never drawn this way, or out of view.
BRAXELVERTEX* MODEL_TransformPiece(const MODELENTRY& entry);

// Tests the piece against the view, and transforms it into the vertex set when it is in view.
bool MODEL_ClassifyAndTransform(MODELPIECE* piece, const VECTOR3* positions,
                                BRAXELVERTEX* vertices);

// A piece drawn mirrored keeps the reflection's faint alpha in its first vertex set until it is
// drawn upright; this gives it back its own, for a draw that does not transform it here.
void MODEL_ShowUpright(MODELPIECE* piece);

// Hands a part's primitives to the driver, through the clipper when `flags` has kNeedsClip.
void MODEL_SubmitPart(MODELPIECE* piece, MODELPART* part, uint32_t flags,
                      const BRAXELVERTEX* vertices);

// Draws one piece; whether it had anything to draw.
bool MODEL_DrawEntry(const MODELENTRY& entry);

// Loads the view and draws every piece of a chain, mirrored or not.
void MODEL_DrawChain(MODELPIECE* chain, bool reflection);

void MODEL_DrawPart(MODELPIECE* piece, MODELPART* part, CullMode cull, bool reflection,
                    BRAXELVERTEX* vertices, float fadenear = 0, float fadefar = 0);

// Sets each vertex's alpha by its depth, between `near` and `far` scaled to the viewport, with a
// white colour; whether any lies nearer than far.
bool MODEL_FadeByDepth(int count, BRAXELVERTEX* vertices, float near, float far);

// Draws the glows of a glow piece, added to the picture, where the card and the details allow.
void MODEL_DrawPrebuiltLights(int count, const GLOWRECORD* records);

// Colour rewrites for the arena: grey with the same brightness, and one colour a face.
void MODEL_GreyVertexColours(MODELPIECE* piece);
void MODEL_FlatFaceColours(MODELPIECE* piece);

// Gives back the copy of the vertex colours that a light scale other than 1 makes.
void MODEL_FreeLightBackup();

// ---- The deferred list ----

// What a primitive in the list is.
enum DeferKind : char {
  kDeferAlpha = 'a',
  kDeferTransparent = 't',
  kDeferAdded = 'l',
  kDeferOpaque = 'o',
  kDeferBall = 'b',      // flags: the ball's number among the actors from the first player
  kDeferRackBall = 'c',  // flags: the rack in the high nibble, the ball in the low
};

struct DEFERENTRY {
  float key;  // the larger, the farther; mirrored primitives have negative keys
  BRAXELVERTEX* vertices;
  const uint8_t* clipflags;
  DTEX_Texture* texture;
  int size;       // 3 or 4
  int32_t* slot;  // the primitive's indices in its part's list
  uint32_t serial;
  CullMode cull;
  bool reflection;
  char kind;
  uint8_t flags;
};

// Adds `count` primitives of `size` indices from `indices`, each a copy of the template with its
// own depth. A ball's template carries its depth in `key`.
void DEFER_Add(const DEFERENTRY& entry, int count, int32_t* indices, int size);

// Draws the list, far to near, and empties it.
void DEFER_Flush();

// How many primitives wait; the list grows as it needs.
int DEFER_Count();

// Around the drawing of the baskets, whose parts are keyed so that the net stays in front.
void DEFER_SetBasketPass(bool on);
