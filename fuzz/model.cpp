// Rigid models (.bin): a file relocated into its pieces, parts and vertex sets.

#include <cstring>

#include "fuzz/fuzz.h"
#include "game/render/model/model.h"
#include "mkdata/formats/model_file.h"

void FUZZ_Input(FuzzBytes input) { MODEL_Relocate(input, "fuzz.bin"); }

// A triangle with a part of its own, a quad part with a sub-entry, and a piece of one glow.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  MODEL model;
  model.name = "seed";
  MODELPIECE& mesh = model.pieces.emplace_back();
  std::strcpy(mesh.name, "cr_s4net");
  mesh.vertexcount = 3;
  mesh.vertexsets = 1;
  mesh.duplicates.assign(3, 0);
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh.vertices.resize(3);
  mesh.normals.assign(3, VECTOR3{0, 0, 1});
  mesh.basecolours.assign(3, 0xFFC08040u);
  std::memcpy(mesh.parts.emplace_back().tag, "ofta", 4);
  mesh.parts.back().triangles = {0, 1, 2};
  std::memcpy(mesh.parts.emplace_back().tag, "lbna", 4);
  mesh.parts.back().quads = {0, 1, 2, 0};
  mesh.parts.back().subentries.emplace_back().second = {1, 2};
  MODELPIECE& glow = model.pieces.emplace_back();
  std::strcpy(glow.name, "glow");
  glow.flags = model::kGlowPiece;
  glow.vertexcount = 1;
  glow.vertexsets = 1;
  glow.glows = {{{0, 9, 0}, {1, 1, 1}}};
  return {mkdata::WriteModel(model)};
}
