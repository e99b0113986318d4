// The nets under the two rings: their model, the seven animations that swing them when a ball
// drops through, a dunk pulls them or the rim is hit, the sway of the whole net, the ball drawn
// inside it, and the floor shadows of the baskets and nets. Game thread.
#pragma once

#include <cstdint>
#include <span>

#include "vaun/geom/vector.h"

struct ACTOR;
struct MODELPIECE;

namespace net {

constexpr int kEnds = 2;  // 0 at positive court x (the +z end), 1 at negative
constexpr int kSets = 7;  // 1 plunk, 2 swish, 3 side dunk, 4 front dunk, 5 check, 6, 7 bends
constexpr int kSubFrames = 336;
constexpr int kSubFramesATick = 168;
constexpr int kSwayEnd = 15;

// RENDER_StartNetAnim's kinds, in the low 7 bits; kSway asks for the net to sway as well.
enum Kind : int {
  kTouch = 1,    // the ball checks the net: by its speed
  kThrough = 2,  // through the ring: swish from high up, else plunk
  kSideDunk = 3,
  kFrontDunk = 4,
  kSway = 0x80,
};

struct NETANIM {
  int set;  // 0 none, else 1-7
  int frame;
  int subframe;  // 1/336 of a frame
  int sway;      // 0 still, 1-15 running
  int swayadd;   // added to the sway at the next tick
  int rim;       // 256 for end 0, 768 for end 1, or from the contact for a swish
  const ACTOR* object;
  int speed;
};

// A frame table as loaded: N positions in each of F frames.
struct FRAMETABLE {
  int positions = 0;
  int frames = 0;
  std::span<const float> data;  // F x N x 3

  const VECTOR3* Frame(int frame) const {
    return reinterpret_cast<const VECTOR3*>(data.data()) + static_cast<size_t>(frame) * positions;
  }
};

// Reads a table from its bytes; false, with a report that names the file, when it is cut or its
// counts disagree with the net's positions.
bool ReadFrameTable(std::span<const uint8_t> bytes, int positions, const char* name,
                    FRAMETABLE* out);

// The frame count of a set, 0 when it is not loaded.
int FrameCount(int set);

}  // namespace net

// Each end's animation, run by the match's ticks.
inline net::NETANIM g_nets[net::kEnds];

// At the renderer's start after BASKET_Split: the net model, its textures, the rim fix-up and the
// seven animations.
void NET_Setup();
void NET_Free();

// Once a frame before the scene is ordered: the nets' matrices and depth keys.
void NET_UpdateMatrices();
// One net (end 0 or 1), and any ball lying in it; pass 1 is the floor's reflection.
void NET_Draw(int end, int pass);
// The end whose net holds the ball, or -1.
int NET_BallInNet(const ACTOR& actor);

// Starts an animation on the net nearer the object.
void RENDER_StartNetAnim(const ACTOR& object, int kind);
// Moves them on by the match's ticks.
void RENDER_AnimateNets(int ticks);

// The floor shadows of one end's basket and net, from the sun, the lamps and the lights.
void BASKET_DrawShadows(int end);
