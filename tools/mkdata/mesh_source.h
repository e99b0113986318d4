// Meshes from their sources under data/: named pieces, one line a vertex or a face.
//
//   skeleton skeletons/player.txt  # optional, first: the bones that vertices may follow
//   piece backboard sorted         # a piece: its name, then free tags
//   vertex X Y Z  NX NY NZ  U V  COLOUR  [BONE[:WEIGHT]...]
//   part obbc                      # faces drawn with one material, then free tags
//   triangle 0 1 2
//   quad 0 1 2 3
//   second                         # the vertices after it are the piece's second look
//
// Vertices are numbered from 0 in each piece; a face may name one further down. COLOUR is RRGGBB
// or AARRGGBB. A vertex that follows bones names them, each with its weight (1 when left out),
// and the weights add up to 1.
#pragma once

#include <string>

#include "mkdata/mesh/mesh.h"

namespace mkdata {

// Fails with the file and line of the first mistake.
Mesh ReadMesh(const std::string& path);

}  // namespace mkdata
