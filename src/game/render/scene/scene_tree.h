// The scene tree: planes through the baskets' pieces that put the pieces and the things near them
// in order from the camera, back to front, each frame of a match. Game thread.
#pragma once

#include <cstdint>

#include "vaun/geom/vector.h"

struct MODELPIECE;

// What the draw-order list holds.
enum SceneItem : int {
  kItemFirstPlayer = 0,  // 0-9
  kItemFirstBall = 10,   // 10-13
  kItemReferee = 14,
  kItemFirstBasket = 15,  // 15-26: basket slot + 15
  kItemFirstNet = 27,     // 27, 28: the nets at +z and -z
  kItemFirstRack = 29,    // 29-38: the shoot-out's racks
  kItemFirstExtra = 39,   // 39-42: courtside cameras, or the historic shot-clock stands
};
constexpr int kSceneItems = 43;
constexpr int kActorItems = 15;
constexpr int kBasketSlots =
    12;  // six a basket, the second six mirrored; three on the outdoor court
constexpr int kExtraPieces = 4;
constexpr int kNoItem = -1;

// The camera-space depth of each item, rounded; kHiddenKey for one that is not drawn. The player
// preparation writes the players', the baskets and nets theirs.
constexpr int32_t kHiddenKey = INT32_MIN;
inline int32_t g_itemKeys[kSceneItems];

// Filled by SceneTree_Order, read up to its first kNoItem. Drawing an item sets it to kNoItem.
inline int g_drawOrder[kSceneItems];

// The pieces that the tree is built from: the basket code's slots, and the arena's extra pieces.
inline MODELPIECE* g_basketSlots[kBasketSlots];
inline MODELPIECE* g_courtsideCameras[kExtraPieces];
inline MODELPIECE* g_shotClockStands[kExtraPieces];

// Builds the tree for the court of the game set-up; at the renderer's start for a match.
void SceneTree_Build();
// Empties it, and the first six basket slots.
void SceneTree_Clear();

// Fills the draw-order list for the current camera, after the camera and before the scene.
void SceneTree_Order();

// Puts an item into the leaf that holds the point, in order of its key.
void SceneTree_Insert(int node, int item, const VECTOR3& point);

// Draws the tree's pieces and items from the camera: the baskets' pieces, far to near.
void SceneTree_DrawWalk(const VECTOR3& camera);

// The renderer's point of a court position: x across the court, y up, z along it.
VECTOR3 RENDER_PointOfPosition(const int32_t position[3], int32_t lift = 0);

// The eye of the current camera, in the renderer's space.
VECTOR3 RENDER_CameraEye();
