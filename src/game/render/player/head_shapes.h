// The shaping of a created player's head, and of the default head that a player without his own
// wears. Each head level has five tables (heads, hair, noses, eyes, headwear); a table is a list of
// rows, and a row moves some of the head's vertices. The player's row picks one row of each table.
// Game thread.
//
// Table file, little-endian: u32 R, the rows (1 to 256); R u32, the moves of each row; then the
// moves, row after row, 16 bytes each: i32 the vertex, rising within a row, below the vertex count
// of the level's head, and f32 dx, dy, dz in the head's space.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vaun/geom/vector.h"

struct SEPLAYER;

namespace plrhead {

enum Table : int { kHeads, kHair, kNoses, kEyes, kHeadwear, kTables };
constexpr int kMostRows = 256;
constexpr int kMoveBytes = 16;
constexpr int kFirstLevel = 2;  // head levels 2, 3 and 4
constexpr int kLevels = 3;
constexpr int kHeadPoints = 5;  // of a body: the front, the back, two crown points and the chin
// The created players' heads, "2cpa.bin" to "2cpx.bin" at level 2: one for each created face.
constexpr int kCreatedHeads = 24;

}  // namespace plrhead

struct HEADMOVE {
  int32_t vertex;
  VECTOR3 by;
};
using HEADSHAPEROW = std::vector<HEADMOVE>;
using HEADSHAPETABLE = std::vector<HEADSHAPEROW>;
struct HEADSHAPES {
  int vertexcount;  // of the level's head
  std::array<HEADSHAPETABLE, plrhead::kTables> tables;
};

// The files of a head level (2-4), in table order: "2CPHEADS.bin", "2CPHAIR.bin", "2CPNOSE.bin",
// "2CPEYES.bin", "2TOUQUE.bin" for level 2.
inline std::array<std::string, plrhead::kTables> PLRHEAD_TableNames(int level) {
  static constexpr const char* kNames[plrhead::kTables] = {"CPHEADS", "CPHAIR", "CPNOSE", "CPEYES",
                                                           "TOUQUE"};
  std::array<std::string, plrhead::kTables> names;
  for (int t = 0; t < plrhead::kTables; ++t)
    names[size_t(t)] = std::to_string(level) + kNames[t] + ".bin";
  return names;
}

// A table for a head of `vertexcount` vertices. A bad file is reported by name and gives false.
bool PLRHEAD_ReadTable(std::span<const uint8_t> file, const char* name, int vertexcount,
                       HEADSHAPETABLE* table);

// Loads the tables of levels 2-4 from the default heads' archive. A level that lacks a table, or
// has a bad one, shapes nothing.
void RENDINIT_LoadCreatePlayerHeads();
void RENDINIT_FreeCreatePlayerHeads();
// The tables of head level 2-4; null when they are not loaded.
const HEADSHAPES* PLRHEAD_Tables(int level);

// The head's three measures from its positions and the five head points of the body of its
// level (the first -1 when the body has none): the depth of the front, the height from the chin to
// the higher of the two crown points, and a third from that height. False, with `measures`
// unchanged, without points or with one past the positions.
inline bool PLRHEAD_Measures(std::span<const VECTOR3> positions,
                             const std::array<int32_t, plrhead::kHeadPoints>& points,
                             float measures[3]) {
  for (int32_t point : points)
    if (point < 0 || size_t(point) >= positions.size()) return false;
  const auto at = [&](int i) { return positions[size_t(points[size_t(i)])]; };
  const VECTOR3 top = at(2).y <= at(4).y ? at(4) : at(2);
  measures[0] = at(0).z * 0.060074493f;
  measures[1] = (top.y - at(3).y) * 0.019867286f;
  measures[2] = (2 - measures[1]) * top.y - 31.272f;
  return true;
}
// The same with the head points of the loaded body of `level` (2-4); nothing without one.
void PLRHEAD_Measure(float measures[3], std::span<const VECTOR3> positions, int level);

// Adds the player's rows to the positions of a head of `level` (2-4): of the heads HEADGEO, of the
// noses NOSEGEO, then, after the measures are taken into `measures`, of the hair HAIRSTYLE, of the
// headwear HEADWEAR and of the eyes EYESGEO. A row past the last of its table takes the last.
void PLRHEAD_Shape(int level, std::span<VECTOR3> positions, const HEADSHAPES& shapes,
                   const SEPLAYER& player, float measures[3]);
// The same on a head file's bytes, in place, its measures too; false, with nothing changed, when
// the file is not a head of the tables' level.
bool PLRHEAD_ShapeFile(int level, std::span<uint8_t> file, const HEADSHAPES& shapes,
                       const SEPLAYER& player);
