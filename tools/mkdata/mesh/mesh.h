// Meshes as the data tools hold them, before a writer lays them out in one of the game's files:
// what a mesh source reads and what the shape helpers make.
//
// Space is the renderer's: 64 units a foot, y up from the floor at 0, z along the court. It is
// left-handed: to a viewer who looks along z with y up, x runs to the right. Seen from outside, the
// corners of a face run anticlockwise, which is the 3D driver's front; its outward normal is then
// (c - a) x (b - a).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vaun/geom/vector.h"

namespace mkdata {

// A vertex that follows a bone of the skeleton by so much.
struct Influence {
  int bone = 0;  // its number in the skeleton
  float weight = 1;
};

struct Vertex {
  VECTOR3 position{};
  VECTOR3 normal{0, 1, 0};            // of length 1
  float u = 0, v = 0;                 // texture coordinates, 0 to 1 across the texture
  uint32_t colour = 0xFFFFFFFF;       // 0xAARRGGBB
  std::vector<Influence> influences;  // empty, or weights that add up to 1
};

using Triangle = std::array<int, 3>;  // vertex numbers, anticlockwise from outside
using Quad = std::array<int, 4>;

// The faces of a piece that are drawn with one material.
struct Part {
  std::string material;           // the texture's name or role
  std::vector<std::string> tags;  // free words, for the writer to read
  std::vector<Triangle> triangles;
  std::vector<Quad> quads;
};

// A named piece of a model: its vertices and its parts, whose faces number those vertices.
struct Piece {
  std::string name;
  std::vector<std::string> tags;
  std::vector<Vertex> vertices;
  // Empty, or as many vertices again: a second look of the same piece (in the floor's
  // reflection, say), with the same faces.
  std::vector<Vertex> second;
  std::vector<Part> parts;

  bool HasTag(std::string_view tag) const;
};

struct Mesh {
  std::string skeleton;  // the source of the skeleton that the influences number, or ""
  std::vector<Piece> pieces;

  // Null when there is no piece of that name.
  const Piece* Find(std::string_view name) const;
};

}  // namespace mkdata
