// The shaping tables of created players' heads, by data/players/head_shapes.txt, for the default
// heads' archive.
#pragma once

#include <vector>

#include "game/render/player/player_model.h"
#include "mkdata/formats/archive.h"

namespace mkdata {

// "%dCPHEADS.bin", "%dCPHAIR.bin", "%dCPNOSE.bin", "%dCPEYES.bin" and "%dTOUQUE.bin" for the head
// of the level.
std::vector<ArchiveEntry> HeadShapeFiles(int level, const HEADMODEL& head);

}  // namespace mkdata
