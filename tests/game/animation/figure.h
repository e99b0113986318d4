// A stick figure of the players' skeleton, posed from an actor's joint words and placed where the
// actor stands: for tests that measure a motion and for looking at clips as PNG frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/state/actor.h"
#include "game/state/game_files.h"

struct Point3 {
  double x = 0, y = 0, z = 0;  // over the floor along x and y, z up; renderer units
};

// The 22 joints of the actor's pose in the world, and his root.
struct Figure {
  Point3 root;
  std::array<Point3, kBones> joint;
};

Figure FIGURE_Pose(const ACTOR& actor);
int FIGURE_Parent(int bone);  // -1 for the root

// Draws figures side on (looking across the court) and from above into one PNG.
void FIGURE_SavePng(const std::string& path, const std::vector<Figure>& figures);

// The actor played through a clip from a standing start.
ACTOR FIGURE_Actor(int facing);

// A file of the staged install's demo folder, whole; empty when it is not there.
std::vector<uint8_t> ReadStaged(const GameFile& file);
