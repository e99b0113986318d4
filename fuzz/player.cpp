// The players' model files: the input loaded as a body as the renderer loads one, and read as a
// skeleton, and as the hands, neck, head and created player's head table of a small body. When the
// input is a body, that body's own hands, neck and head are read against it too.

#include <cstring>
#include <memory>

#include "fuzz/fuzz.h"
#include "fuzz/game_start.h"
#include "game/render/player/head_shapes.h"
#include "game/render/player/player_model.h"
#include "mkdata/formats/player_model_file.h"

namespace {

using namespace plrmodel;

constexpr char kBody[] = "fuzzbody.bin";
constexpr int kHeadRigid = 3, kHeadWeighted = 1, kHandRigid = 2, kNeckWeighted = 2;
constexpr int kVertices = 16;

void Fill(PLAYERPART* part, int rigid, int weighted) {
  part->rigidcount = rigid;
  part->weightedcount = weighted;
  part->rigidpositions.assign(size_t(rigid), VECTOR3{0, 1, 0});
  part->rigidnormals.assign(size_t(rigid), VECTOR3{0, 0, 1});
  part->weightedpositions.assign(size_t(weighted), VECTOR3{1, 0, 0});
  part->weightednormals.assign(size_t(weighted), VECTOR3{0, 0, 1});
}

// A body of every era with a head, two hands and a neck, and the files that go with it.
struct Files {
  PLAYERMODEL model;
  std::vector<int32_t> neck;
  mkdata::Bytes body, skeleton, hands, neckfile, head, table;
};

const Files& SmallBody() {
  static const std::unique_ptr<Files> files = [] {
    auto made = std::make_unique<Files>();
    PLAYERMODEL& model = made->model;
    model.name = "small";
    model.vertexcount = kVertices;
    for (auto& array : model.arrays) array.assign(kVertices, BRAXELVERTEX{});
    for (int era = 0; era < kEras; ++era) {
      Fill(&model.parts[era][kHeadPart], kHeadRigid, kHeadWeighted);
      for (int hand : kHandParts) Fill(&model.parts[era][hand], kHandRigid, 0);
      Fill(&model.parts[era][kNeckPart], 0, era == 0 ? kNeckWeighted : 0);
    }
    model.firstheadvertex = 1;
    model.headpoints = {0, 1, 2, 2, 0};
    model.facing[0] = -1;
    PLAYERBATCH& batch = model.batches.emplace_back();
    batch.triangles = {0, 1, 2};
    model.parts[0][kHeadPart].batchcount = 1;
    made->body = mkdata::WritePlayerModel(model);

    SKELETON skeleton{};
    for (int i : {0, 4, 8}) skeleton.rotation[i] = 1;
    made->skeleton = mkdata::WriteSkeleton(skeleton);

    HANDS hands{};
    for (auto& side : hands.poses)
      for (HANDPOSE& pose : side) {
        pose.positions.assign(kHandRigid, VECTOR3{0, 0, 1});
        pose.normals.assign(kHandRigid, VECTOR3{0, 1, 0});
        for (auto& run : pose.runs) run.assign(kHandRigid, BRAXELVERTEX{});
        pose.firstvertex = 8;
      }
    made->hands = mkdata::WriteHands(hands);

    made->neck = {0, -1};
    made->neckfile = mkdata::WriteNeck(made->neck);

    HEADMODEL head{};
    head.positions.assign(kHeadRigid, VECTOR3{0, 2, 0});
    head.normals.assign(kHeadRigid, VECTOR3{0, 0, 1});
    head.weighted.assign(kHeadWeighted, VECTOR3{0, 1, 0});
    head.joints = {{0, 1, 0}};
    for (auto& run : head.runs) run.assign(kHeadRigid, BRAXELVERTEX{});
    head.measures[0] = head.measures[1] = head.measures[2] = 1;
    made->head = mkdata::WriteHead(head);

    made->table = mkdata::WriteHeadShapes({{{0, {0, 1, 0}}, {2, {1, 0, 0}}}, {}});
    return made;
  }();
  return *files;
}

// A body's hands, neck and head files read against it, as a match's load reads them.
void ReadAgainst(const PLAYERMODEL& body, FuzzBytes hands, FuzzBytes neck, FuzzBytes head) {
  std::unique_ptr<HANDS> read = PLRMODEL_ReadHands(hands, "fuzzhands.bin", body);
  if (read) FUZZ_Touch({reinterpret_cast<const uint8_t*>(read.get()), sizeof *read});
  std::vector<int32_t> links;
  if (!PLRMODEL_ReadNeck(neck, "fuzzneck.bin", body, &links)) links.clear();
  PLRMODEL_ReadHead(head, "fuzzdefault.bin", body, links);
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_UseBaseFolder();
  const Files& small = SmallBody();
  FUZZ_WriteFile(kBody, input);
  if (PlayerModelPtr body = PLRMODEL_LoadModel(kBody))
    ReadAgainst(*body, small.hands, small.neckfile, small.head);
  PLRMODEL_ReadSkeleton(input, "fuzzskeleton.bin");
  ReadAgainst(small.model, input, input, input);
  std::vector<int32_t> links;
  if (PLRMODEL_ReadNeck(input, "fuzzneck.bin", small.model, &links))
    PLRMODEL_ReadHead(small.head, "fuzzdefault.bin", small.model, links);
  HEADSHAPETABLE table;
  PLRHEAD_ReadTable(input, "2CPHEADS.bin", kHeadRigid, &table);
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  const Files& small = SmallBody();
  return {small.body, small.skeleton, small.hands, small.neckfile, small.head, small.table};
}
