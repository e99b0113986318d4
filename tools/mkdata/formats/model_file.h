// Model files (.bin), in the layout that game/render/model/model.h gives.
#pragma once

#include "game/render/model/model.h"
#include "mkdata/bytes.h"
#include "mkdata/mesh/mesh.h"

namespace mkdata {

// Writes the pieces of a model in their order, whatever their `next` says. Textures, clip flags
// and what drawing writes are left out.
Bytes WriteModel(const MODEL& model);

// A mesh as a model. A piece's name is its model name, the first 16 characters of which reach the
// file; a part's material is its 4-letter texture tag. Tags of pieces and parts give their flags:
//   sorted deferred light fade bothsides antialias hidden playground singlequad
//   shaded perspective exact
// and a piece tagged "lit" keeps its normals for the light code. Vertices at one place become a
// primary and its copies; the box is the vertices' bounds, corners in the order of model.h.
MODEL ModelFromMesh(const Mesh& mesh);

}  // namespace mkdata
