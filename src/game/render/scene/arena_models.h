// The models of the arena that the match scene draws, as the arena's set-up leaves them. Game
// thread, between the renderer's start and its stop.
#pragma once

#include "vaun/geom/vector.h"

struct MODELPIECE;

enum BenchPiece : int { kBenchEmpty, kBenchWithPlayers, kBenchPlayers, kBenchReflection };

constexpr int kBenchSides = 2;
constexpr int kBenchPieces = 4;  // an empty bench, then three with players
constexpr int kCornerPieces = 4;

struct ARENAMODELS {
  MODELPIECE* background;  // court, walls, roof
  MODELPIECE* stands;      // the crowd and the stands
  MODELPIECE* playground;  // the court-floor piece, whose box holds what stands on the floor
  MODELPIECE* floorquad;   // drawn first, under everything; hardware only
  MODELPIECE* courtfloor;  // the court's floor piece
  MODELPIECE* apron;       // the software driver's background
  MODELPIECE* flashes;     // the courtside cameras' points where the stands flash
  MODELPIECE* boards;      // the advertising boards, a quad each
  // West, then east: the empty bench, the bench with its players, the players, and the players'
  // reflection, which is drawn only in the floor.
  MODELPIECE* benches[kBenchSides][kBenchPieces];
  MODELPIECE* corners[kCornerPieces];
  // The outdoor court's light for the baskets' shadows: the sun, or its two lamp posts.
  VECTOR3 sun;
  bool sunon;
  VECTOR3 lamps[2];
  bool lampon[2];
};

inline ARENAMODELS g_arena;
