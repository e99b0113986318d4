// Model files (.bin), in the layout that game/render/model/model.h gives.
#pragma once

#include "game/render/model/model.h"
#include "mkdata/bytes.h"

namespace mkdata {

// Writes the pieces of a model in their order, whatever their `next` says. Textures, clip flags
// and what drawing writes are left out.
Bytes WriteModel(const MODEL& model);

}  // namespace mkdata
