// The players' model files, in the layout that game/render/player/player_model.h gives.
#pragma once

#include "game/render/player/head_shapes.h"
#include "game/render/player/player_model.h"
#include "mkdata/bytes.h"

namespace mkdata {

// A body model: its batches one after another in the order of the model, each part's `firstbatch`
// and `batchcount` pointing into them. What drawing writes is left out.
Bytes WritePlayerModel(const PLAYERMODEL& model);
// A skeleton: the parents are the game's own and are not stored.
Bytes WriteSkeleton(const SKELETON& skeleton);
Bytes WriteHands(const HANDS& hands);
Bytes WriteHead(const HEADMODEL& head);
Bytes WriteNeck(std::span<const int32_t> links);
// A created player's head shaping table, in the layout that game/render/player/head_shapes.h gives.
Bytes WriteHeadShapes(const HEADSHAPETABLE& table);

}  // namespace mkdata
