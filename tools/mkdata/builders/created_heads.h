// The heads of created players, by data/players/created_heads.txt: one for each letter of the
// head shapes, each the default head of its level reshaped in its skull, brow, cheeks and jaw.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/render/player/head_shapes.h"
#include "game/render/player/player_model.h"
#include "mkdata/formats/archive.h"
#include "mkdata/mesh/mesh.h"

namespace mkdata {

// "%dcpa.bin" to "%dcpx.bin" for the head of the level, from its default head, whose faces
// (anticlockwise from outside, numbered as its positions) give the new normals, and the body's
// head points, at which each is measured.
std::vector<ArchiveEntry> CreatedHeadFiles(int level, const HEADMODEL& head,
                                           const std::vector<Triangle>& faces,
                                           const std::array<int32_t, plrhead::kHeadPoints>& points);

}  // namespace mkdata
