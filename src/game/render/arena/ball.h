// The match ball: its models by distance, its pictures, its spin, its place in a holder's hands,
// its reflection in the floor and its shadows; the ball of the front end's player view; and the
// racks of the three-point shoot-out with the balls still on them. Game thread.
#pragma once

#include <cstdint>

#include "vaun/geom/vector.h"

struct ACTOR;

namespace ball {

constexpr float kRadius = 26.5f;  // renderer units
constexpr int kModelLevels = 3;
constexpr int kTextureLevels = 4;
// An actor id with this bit names a rack ball: rack (id >> 4) & 15, ball id & 15.
constexpr int kRackBallBit = 0x8000;
// A rack's balls lie this far apart along its length, their centres three radii high.
constexpr float kRackSpacing = 2 * kRadius + 4;

// What the camera's depth of a ball gives.
struct Levels {
  int model;    // 0-3; 2 and 3 draw the third model
  int texture;  // 0-3
};
Levels LevelsAt(float depth, int texturedetail);

// The grey (or alpha) that the floor's reflection of a ball at a height (court units) takes, or
// -1 when the reflection is too faint to draw.
int ReflectionShade(int height, int reflections);

}  // namespace ball

// At the renderer's start for a match or the front end: the ball's models and textures, and the
// light maps of its highlight.
void ARENA_SetupBallTextures();
void ARENA_SetBallLightTextures();
// The shoot-out's racks: the cart model and the five balls of each of the ten racks.
void ARENA_SetupShootoutRacks();
// Gives back what the set-up made; at the renderer's stop.
void ARENA_FreeBalls();

// After the players are posed and the balls projected: each held ball goes to its holder's hands,
// and every ball turns as it moves. Writes the balls' depth keys again.
void RENDER_PlaceBalls();

// One ball actor; `reflected` draws its image in the floor.
void RENDER_DrawBall(const ACTOR& actor, int reflected);
// A ball of the draw list (10-13) or of the deferred list's 'b' and 'c' entries.
void RENDER_DrawBallItem(int item, bool reflected);
void RENDER_DrawRackBall(int rack, int ball);
void RENDER_DrawBallShadows(const ACTOR& actor);
void RENDER_DrawFrontEndBall(const ACTOR& actor);

struct DTEX_Texture;
// A square of the texture lying on the floor under a world point, `half` to each side of it; left
// out when a corner comes nearer than the eye's plane.
void RENDER_DrawFloorQuad(DTEX_Texture* texture, const VECTOR3& world, float half, uint32_t colour);

// The balls' reflections and shadows under everything that stands; a match frame's floor pass.
void RENDER_DrawBallFloorImages();

// One rack (0-9) of the shoot-out, side 0 or 1 (mirrored).
void RENDER_DrawBallRack(int rack, int side);
// 1 while the rack's balls roll down after one was taken.
int RENDER_RollRackBalls(int rack, const VECTOR3& direction);
