// Skeletons from their sources under data/: one line a bone, parents before their children.
//
//   # bone NAME PARENT X Y Z
//   bone pelvis root   0 96 0
//   bone thigh  pelvis 8 -6 0
//
// A bone's number is its place in the file, from 0. PARENT is a bone above it, or `root`, the
// skeleton's own place. X Y Z is where the bone's joint lies from its parent's, at rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vaun/geom/vector.h"

namespace mkdata {

struct Bone {
  std::string name;
  int parent = -1;  // a bone of a lower number, or -1 for the root
  VECTOR3 offset{};
};

struct Skeleton {
  std::vector<Bone> bones;

  // The bone's number, or -1 for `root`, or -2 when the skeleton has no bone of that name.
  int Find(std::string_view name) const;
};

inline constexpr std::string_view kRootBone = "root";

// Fails with the file and line of the first mistake.
Skeleton ReadSkeleton(const std::string& path);

}  // namespace mkdata
