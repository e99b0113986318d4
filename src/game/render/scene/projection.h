// The balls and the shoot-out's racks in the camera's space, for their drawing and the order of
// the scene; and the sprite that lies on the floor under things. Game thread.
#pragma once

#include <cstdint>

#include "vaun/geom/vector.h"

struct ACTOR;
struct DTEX_Texture;

struct PROJECTED {
  int32_t depth;     // rounded camera-space depth
  VECTOR3 point;     // in the camera's space
  VECTOR3 mirrored;  // the point's image in the floor, while the floor reflects
  MATRIX3 matrix;    // the orientation, with the view's
};

constexpr int kBallActors = 4;
constexpr int kRackDepthBias = 150;

inline PROJECTED g_projectedBalls[kBallActors];
inline PROJECTED g_projectedRacks[10];

// A ball actor into the camera's space; false, with a depth of 0, for any other actor.
bool RENDER_ProjectActor(const ACTOR& actor, PROJECTED* out);
// The four balls of the actor table, and the ten racks, whose depths go to the scene's order.
void RENDER_ProjectBalls();
void RENDER_ProjectRacks();

// A sprite centred under a point, its size that of `size` at the point's depth. With a texture
// and `fade`, the higher the thing above the floor, the fainter; without a texture `fade` is the
// colour.
void RENDER_DrawFloorSprite(DTEX_Texture* texture, float size, const VECTOR3& position,
                            uint32_t fade, float height);

// Item ids 10-13 give balls 0-3; players 0-9 and the referee (14) give draw slots 0-10; else -1.
int RENDER_ItemToBallSlot(int item);
int RENDER_ObjectSlot(int id);
