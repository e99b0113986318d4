#include "game/render/player/player_model.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "game/base/vpath.h"
#include "game/render/model/file_reader.h"
#include "game/render/renderer.h"
#include "game/state/details.h"
#include "game/state/game_files.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/file/loading/whole_file.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace plrmodel;

// Far more than any player model, and small enough that sizes cannot overflow.
constexpr uint32_t kMostItems = 1 << 20;

constexpr char kOutdated[] =
    "FATAL:  The following files are outdated and must be deleted from your output\\art\\ingame"
    "\\anims directory:  rlow3r.bin, rmain3r.bin, 2default.bin, 3default.bin, 4default.bin.\n";
constexpr char kNoModel[] = "FATAL:  Unable to locate a valid player model\n";

enum HeaderField : uint32_t {
  kBlended = 4,
  kFacePointCount = 12,
  kFacePoints = 16,
  kBatchCount = 20,
  kBatches = 24,
  kInfluenceCounts = 32,
  kInfluences = 36,
  kFirstHeadVertex = 40,
  kShiftList = 44,
  kShiftCount = 48,
  kArraysField = 2192,
  kLitArrays = 2216,
  kBakedColours = 2220,
  kPatchCount = 2224,
  kPatches = 2228,
  kHeadPoints = 2232,
  kFacing = 2252,
};

// Reads what lies inside a file into native records.
class Reader : public FileReader {
 public:
  using FileReader::FileReader;

  bool Holds(uint64_t offset, uint64_t count, uint64_t size, const char* what) {
    return Check(count <= kMostItems, what) && FileReader::Holds(offset, count, size, what);
  }

  // `count` records of `size` bytes at `offset`, each read by `read` from its own offset.
  template <typename T, typename Read>
  bool Records(uint64_t offset, uint64_t count, uint64_t size, std::vector<T>* out,
               const char* what, Read read) {
    if (!Holds(offset, count, size, what)) return false;
    out->resize(count);
    for (uint64_t i = 0; i < count; ++i) (*out)[i] = read(offset + i * size);
    return true;
  }
  bool Vectors(uint64_t offset, uint64_t count, std::vector<VECTOR3>* out, const char* what) {
    return Records(offset, count, 12, out, what, [this](uint64_t at) { return Vector(at); });
  }
  bool Ints(uint64_t offset, uint64_t count, std::vector<int32_t>* out, const char* what) {
    return Records(offset, count, 4, out, what, [this](uint64_t at) { return Int(at); });
  }
  bool ScreenVertices(uint64_t offset, uint64_t count, std::vector<BRAXELVERTEX>* out,
                      const char* what) {
    return Records(offset, count, kScreenVertexBytes, out, what, [this](uint64_t at) {
      return BRAXELVERTEX{Float(at),     Float(at + 4), Float(at + 8),  Float(at + 12),
                          Word(at + 16), Word(at + 20), Float(at + 24), Float(at + 28)};
    });
  }
};

void ReportBad(const char* name, const char* problem) {
  ERROR_report("PLRMODEL - BAD PLAYER FILE %s (%s)\n", name, problem);
}

bool ReadPart(Reader& in, uint64_t at, const PLAYERMODEL& model, PLAYERPART* part) {
  part->rigidcount = in.Int(at);
  part->weightedcount = in.Int(at + 4);
  part->batchcount = in.Int(at + 24);
  const uint32_t first = in.Word(at + 28);
  const uint32_t table = in.Word(kBatches);
  const int64_t batches = static_cast<int64_t>(model.batches.size());
  if (!in.Check(part->rigidcount >= 0 && part->weightedcount >= 0 && part->batchcount >= 0,
                "negative part count"))
    return false;
  part->firstbatch = 0;
  if (part->batchcount > 0) {
    if (!in.Check(first >= table && (first - table) % kBatchBytes == 0, "part batch offset"))
      return false;
    part->firstbatch = static_cast<int>((first - table) / kBatchBytes);
    if (!in.Check(part->firstbatch + int64_t{part->batchcount} <= batches, "part batch count"))
      return false;
  }
  return in.Vectors(in.Word(at + 8), part->rigidcount, &part->rigidpositions, "rigid positions") &&
         in.Vectors(in.Word(at + 12), part->weightedcount, &part->weightedpositions,
                    "weighted positions") &&
         in.Vectors(in.Word(at + 16), part->rigidcount, &part->rigidnormals, "rigid normals") &&
         in.Vectors(in.Word(at + 20), part->weightedcount, &part->weightednormals,
                    "weighted normals");
}

bool ReadBatch(Reader& in, uint64_t at, int vertices, PLAYERBATCH* batch) {
  batch->centre = in.Vector(at);
  batch->kept = in.Word(at + 12);
  const int32_t triangles = in.Int(at + 24);
  batch->flags = in.Word(at + 28);
  if (!in.Check(triangles >= 0, "negative triangle count") ||
      !in.Ints(in.Word(at + 16), 3 * uint64_t(triangles), &batch->triangles, "batch triangles"))
    return false;
  if (in.Word(at + 20) != 0 &&
      !in.Ints(in.Word(at + 20), 3 * uint64_t(triangles), &batch->reversed, "batch reversed"))
    return false;
  return in.Check(
      IndicesInRange(batch->triangles, vertices) && IndicesInRange(batch->reversed, vertices),
      "triangle vertex");
}

bool ReadFacePoint(Reader& in, uint64_t at, int headvertices, FACEPOINT* point) {
  point->weighted = in.Int(at);
  point->rigid = in.Int(at + 4);
  if (!in.Check(point->weighted >= 0 && point->rigid >= 0, "negative face point count") ||
      !in.Ints(in.Word(at + 8), uint64_t(point->weighted) + uint64_t(point->rigid),
               &point->vertices, "face point vertices") ||
      !in.Check(IndicesInRange(point->vertices, headvertices), "face point vertex"))
    return false;
  return point->weighted == 0 ||
         in.Records(in.Word(at + 12), point->weighted, 4, &point->weights, "face point weights",
                    [&in](uint64_t where) { return in.Float(where); });
}

bool ReadInfluences(Reader& in, PLAYERMODEL* model) {
  if (model->blendedcount == 0) return true;
  const uint32_t counts = in.Word(kInfluenceCounts);
  if (!in.Check(counts != 0 && in.Word(kInfluences) != 0, "no influences") ||
      !in.Check(in.HoldsBytes(counts, model->blendedcount), "influence counts"))
    return false;
  model->influencecounts.resize(model->blendedcount);
  uint64_t total = 0;
  for (int i = 0; i < model->blendedcount; ++i) {
    const int8_t count = static_cast<int8_t>(in.Byte(counts + i));
    if (!in.Check(count >= 0, "negative influence count")) return false;
    model->influencecounts[i] = count;
    total += count;
  }
  int weighted = model->WeightedTotal(0);
  for (int era = 1; era < kEras; ++era) weighted = std::min(weighted, model->WeightedTotal(era));
  if (!in.Records(in.Word(kInfluences), total, kInfluenceBytes, &model->influences, "influences",
                  [&in](uint64_t at) {
                    return INFLUENCE{in.Int(at), in.Float(at + 4)};
                  }))
    return false;
  for (const INFLUENCE& influence : model->influences)
    if (!in.Check(influence.index >= 0 && influence.index < weighted, "influence index"))
      return false;
  return true;
}

bool ReadModel(Reader& in, size_t size, PLAYERMODEL* model) {
  if (!in.Check(size >= kHeaderBytes, "short header")) return false;
  model->blendedcount = static_cast<int16_t>(in.Word(kBlended) & 0xFFFF);
  if (!in.Check(model->blendedcount >= 0, "negative blended count")) return false;

  const uint32_t first = in.Word(kArraysField);
  const uint32_t second = in.Word(kArraysField + 4);
  if (!in.Check(second >= first && (second - first) % kScreenVertexBytes == 0, "array size"))
    return false;
  model->vertexcount = static_cast<int>((second - first) / kScreenVertexBytes);
  for (int k = 0; k < kArrays; ++k)
    if (!in.ScreenVertices(in.Word(kArraysField + 4 * k), model->vertexcount, &model->arrays[k],
                           "screen vertices"))
      return false;
  model->litarrays = 0;
  if (in.Word(kBakedColours) != 0 &&
      !in.Records(in.Word(kBakedColours), model->vertexcount, 4, &model->bakedcolours,
                  "baked colours", [&in](uint64_t at) { return in.Word(at); }))
    return false;

  const uint32_t batches = in.Word(kBatchCount);
  if (batches != 0 && !in.Check(in.Word(kBatches) != 0 && batches <= kMostItems, "batch table"))
    return false;
  model->batches.resize(batches);
  if (batches != 0 && !in.Holds(in.Word(kBatches), batches, kBatchBytes, "batch table"))
    return false;
  for (uint32_t b = 0; b < batches; ++b)
    if (!ReadBatch(in, in.Word(kBatches) + uint64_t{b} * kBatchBytes, model->vertexcount,
                   &model->batches[b]))
      return false;

  for (int era = 0; era < kEras; ++era)
    for (int part = 0; part < kParts; ++part)
      if (!ReadPart(in, kPartTable + uint64_t(era * kParts + part) * kPartBytes, *model,
                    &model->parts[era][part]))
        return false;

  // Every era is drawn into the same screen vertices.
  if (!in.Check(model->MostOutput() <= model->vertexcount, "era vertices")) return false;

  model->firstheadvertex = in.Int(kFirstHeadVertex);
  const int head = model->parts[0][kHeadPart].rigidcount;
  if (!in.Check(model->firstheadvertex >= 0 &&
                    int64_t{model->firstheadvertex} + head <= model->vertexcount,
                "head vertices"))
    return false;

  const uint32_t points = in.Word(kFacePointCount);
  if (points != 0) {
    if (!in.Holds(in.Word(kFacePoints), points, kFacePointBytes, "face points")) return false;
    model->facepoints.resize(points);
    for (uint32_t i = 0; i < points; ++i)
      if (!ReadFacePoint(in, in.Word(kFacePoints) + uint64_t{i} * kFacePointBytes, head,
                         &model->facepoints[i]))
        return false;
  }
  if (!ReadInfluences(in, model)) return false;

  if (in.Word(kShiftList) != 0 &&
      (!in.Ints(in.Word(kShiftList), in.Word(kShiftCount), &model->shiftlist, "shift list") ||
       !in.Check(IndicesInRange(model->shiftlist, model->vertexcount), "shift list vertex")))
    return false;

  // An offset without records is neither followed nor checked.
  const uint32_t patches = in.Word(kPatchCount);
  if (patches != 0 && in.Word(kPatches) != 0 &&
      !in.Records(in.Word(kPatches), patches, kPatchBytes, &model->patches, "patches",
                  [&in](uint64_t at) {
                    UVPATCH patch{in.Int(at), {}};
                    for (int k = 0; k < kArrays; ++k)
                      for (int c = 0; c < 2; ++c) patch.uv[k][c] = in.Float(at + 8 + 8 * k + 4 * c);
                    return patch;
                  }))
    return false;
  for (const UVPATCH& patch : model->patches)
    if (!in.Check(patch.vertex >= 0 && patch.vertex < model->vertexcount, "patch vertex"))
      return false;

  for (int i = 0; i < 5; ++i) model->headpoints[size_t(i)] = in.Int(kHeadPoints + 4 * i);
  if (model->headpoints[0] != -1) {
    const int heads = model->parts[0][kHeadPart].rigidcount;
    for (int32_t point : model->headpoints)
      if (!in.Check(point >= 0 && point < heads, "head point")) return false;
  }
  for (int i = 0; i < 4; ++i) model->facing[i] = in.Int(kFacing + 4 * i);
  if (model->facing[0] != -1)
    return in.Check(IndicesInRange(model->facing, model->vertexcount), "facing vertex");
  return true;
}

// The whole of a file of `anims`, packed or not; empty when there is none.
MemPtr<uint8_t> LoadAnimsFile(const char* name, std::span<const uint8_t>* bytes) {
  char path[kPathSize];
  VPATH_MakePath(path, gamefile::kSkeleton.folder, name);
  MemPtr<uint8_t> block(static_cast<uint8_t*>(FILE_loadandunpack(path, 0)));
  *bytes = block ? std::span<const uint8_t>(block.get(), MEM_blocksize(block.get()))
                 : std::span<const uint8_t>();
  return block;
}

void NoteMaxima(const PLAYERMODEL& model) {
  g_playerModels.mostoutput = std::max(g_playerModels.mostoutput, model.MostOutput());
  g_playerModels.mostweighted = std::max(g_playerModels.mostweighted, model.MostWeighted());
}

void LoadNecks(const PLAYERMODEL* const bodies[kNecks]) {
  static constexpr const char* kNames[kNecks] = {"2neck.bin", "3neck.bin", "4neck.bin"};
  for (int i = kNecks - 1; i >= 0; --i) {
    if (!g_playerModels.necks[i].empty() || !bodies[i]) continue;
    std::span<const uint8_t> bytes;
    const MemPtr<uint8_t> block = LoadAnimsFile(kNames[i], &bytes);
    if (block) PLRMODEL_ReadNeck(bytes, kNames[i], *bodies[i], &g_playerModels.necks[i]);
  }
}

// "2default.bin" to "4default.bin", for the bodies of levels 2-4 and their necks.
void LoadDefaultHeads() {
  char archive[kPathSize];
  VPATH_MakePath(archive, gamefile::kDefaultHeads.folder, gamefile::kDefaultHeads.name);
  for (int h = 0; h < kHeadRuns; ++h) {
    g_playerModels.defaultheads[h].reset();
    const PLAYERMODEL* body = g_playerModels.body[h + 2].get();
    if (!body) continue;
    const std::string name = std::to_string(h + 2) + "default.bin";
    const std::string path = std::string(archive) + "|" + name;
    MemPtr<uint8_t> block(static_cast<uint8_t*>(FILE_loadandunpack(path.c_str(), 0)));
    if (!block) continue;
    g_playerModels.defaultheads[h] =
        PLRMODEL_ReadHead({block.get(), size_t(MEM_blocksize(block.get()))}, name.c_str(), *body,
                          g_playerModels.necks[h]);
  }
}

std::unique_ptr<HANDS> LoadHands(const char* name, const PLAYERMODEL* body) {
  std::span<const uint8_t> bytes;
  const MemPtr<uint8_t> block = LoadAnimsFile(name, &bytes);
  if (!block || !body) return nullptr;
  return PLRMODEL_ReadHands(bytes, name, *body);
}

}  // namespace

int PLAYERMODEL::OutputTotal(int era) const {
  int total = blendedcount;
  for (const PLAYERPART& part : parts[era]) total += part.rigidcount;
  return total;
}

int PLAYERMODEL::MostOutput() const {
  int most = 0;
  for (int era = 0; era < kEras; ++era) most = std::max(most, OutputTotal(era));
  return most;
}

int PLAYERMODEL::MostWeighted() const {
  int most = 0;
  for (int era = 0; era < kEras; ++era) most = std::max(most, WeightedTotal(era));
  return most;
}

int PLAYERMODEL::WeightedTotal(int era) const {
  int total = 0;
  for (const PLAYERPART& part : parts[era]) total += part.weightedcount;
  return total;
}

PlayerModelPtr PLRMODEL_ReadModel(std::span<const uint8_t> file, const char* name) {
  auto model = std::make_unique<PLAYERMODEL>();
  model->name = name;
  Reader in(file);
  if (!ReadModel(in, file.size(), model.get()) || in.problem()) {
    ReportBad(name, in.problem());
    return nullptr;
  }
  return model;
}

std::unique_ptr<SKELETON> PLRMODEL_ReadSkeleton(std::span<const uint8_t> file, const char* name) {
  Reader in(file);
  if (!in.Check(file.size() >= kSkeletonBytes, "short skeleton")) {
    ReportBad(name, in.problem());
    return nullptr;
  }
  auto skeleton = std::make_unique<SKELETON>();
  for (int i = 0; i < 9; ++i) skeleton->rotation[i] = in.Float(24 + 4 * i);
  skeleton->position = in.Vector(60);
  for (int b = 0; b < kParts; ++b) {
    const uint64_t at = kSkeletonBones + uint64_t(b) * kBoneBytes;
    PLAYERBONE& bone = skeleton->bones[b];
    for (int i = 0; i < 9; ++i) bone.rotation[i] = in.Float(at + 4 * i);
    bone.position = in.Vector(at + 36);
    bone.parent = kBoneParents[b];
    const uint32_t low = in.Word(at + 52), high = in.Word(at + 56);
    bone.offset[0] = static_cast<int16_t>(low & 0xFFFF);
    bone.offset[1] = static_cast<int16_t>(low >> 16);
    bone.offset[2] = static_cast<int16_t>(high & 0xFFFF);
  }
  if (in.problem()) {
    ReportBad(name, in.problem());
    return nullptr;
  }
  return skeleton;
}

std::unique_ptr<HANDS> PLRMODEL_ReadHands(std::span<const uint8_t> file, const char* name,
                                          const PLAYERMODEL& body) {
  auto hands = std::make_unique<HANDS>();
  hands->current[0] = hands->current[1] = -1;
  Reader in(file);
  bool good = in.Holds(0, 1, kHandsHeaderBytes, "short hands file");
  for (int hand = 0; good && hand < 2; ++hand) {
    const int count = body.parts[0][kHandParts[hand]].rigidcount;
    for (int pose = 0; good && pose < kHandPoses; ++pose) {
      const uint64_t block = in.Word(4 * (hand * kHandPoses + pose));
      HANDPOSE& out = hands->poses[hand][pose];
      good = in.Holds(block, kHandBlockWords, 4, "hand block") &&
             in.Vectors(block + in.Word(block), count, &out.positions, "hand positions") &&
             in.Vectors(block + in.Word(block + 4), count, &out.normals, "hand normals");
      for (int k = 0; good && k < kArrays; ++k)
        good = in.ScreenVertices(block + in.Word(block + 8 + 4 * k), count, &out.runs[k],
                                 "hand vertices");
      if (!good) break;
      out.firstvertex = in.Int(block + 32);
      good = in.Check(
          out.firstvertex >= 0 && int64_t{out.firstvertex} + count <= int64_t{body.vertexcount},
          "hand first vertex");
    }
  }
  if (!good || in.problem()) {
    ReportBad(name, in.problem());
    return nullptr;
  }
  return hands;
}

std::unique_ptr<HEADMODEL> PLRMODEL_ReadHead(std::span<const uint8_t> file, const char* name,
                                             const PLAYERMODEL& body,
                                             std::span<const int32_t> neck) {
  const PLAYERPART& part = body.parts[0][kHeadPart];
  const int32_t linked = neck.empty() ? 0 : *std::max_element(neck.begin(), neck.end()) + 1;
  auto head = std::make_unique<HEADMODEL>();
  Reader in(file);
  bool good =
      in.Holds(0, 1, kHeadHeaderBytes, "short head") &&
      in.Check(in.Int(32) == part.rigidcount, "not the body's head vertices") &&
      in.Vectors(in.Word(0), part.rigidcount, &head->positions, "head positions") &&
      in.Vectors(in.Word(4), part.rigidcount, &head->normals, "head normals") &&
      in.Vectors(in.Word(8), part.weightedcount, &head->weighted, "head weighted positions") &&
      in.Check(in.Int(28) >= linked, "head joint points") &&
      in.Vectors(in.Word(12), in.Word(28), &head->joints, "head joint points");
  for (int k = 0; good && k < kHeadRuns; ++k)
    good = in.ScreenVertices(in.Word(16 + 4 * k), part.rigidcount, &head->runs[k], "head vertices");
  if (good)
    for (int i = 0; i < 3; ++i) head->measures[i] = in.Float(36 + 4 * i);
  if (!good || in.problem()) {
    ReportBad(name, in.problem());
    return nullptr;
  }
  return head;
}

bool PLRMODEL_ReadNeck(std::span<const uint8_t> file, const char* name, const PLAYERMODEL& body,
                       std::vector<int32_t>* links) {
  const int count = body.parts[0][kNeckPart].weightedcount;
  Reader in(file);
  std::vector<int32_t> read;
  bool good = in.Check(file.size() == 4 * size_t(count), "not one link a neck vertex") &&
              in.Ints(0, count, &read, "links");
  for (int32_t link : read) good = good && in.Check(link >= -1, "negative link");
  if (!good || in.problem()) {
    ReportBad(name, in.problem());
    return false;
  }
  *links = std::move(read);
  return true;
}

void PLRMODEL_RepairFace(PLAYERMODEL* model) {
  // Exact single-precision compares: the values the face texture was laid out with.
  static constexpr float kFrom[2] = {193.f / 512, 97.f / 256};
  const int head = model->parts[0][kHeadPart].rigidcount;
  for (int k = 0; k < 2; ++k)
    for (int v = model->firstheadvertex; v < model->firstheadvertex + head; ++v)
      if (model->arrays[k][v].v == kFrom[k]) model->arrays[k][v].v = 49.f / 128;
}

void PLRMODEL_ApplyPatches(PLAYERMODEL* model) {
  for (const UVPATCH& patch : model->patches)
    for (int k = 0; k < kArrays; ++k) {
      model->arrays[k][patch.vertex].u = patch.uv[k][0];
      model->arrays[k][patch.vertex].v = patch.uv[k][1];
    }
}

void PLRMODEL_InitVertexColours(PLAYERMODEL* model) {
  for (int k = 0; k < kArrays; ++k)
    for (int v = 0; v < model->vertexcount; ++v) {
      if (g_bSoftDriver)
        model->arrays[k][v].colour = 0xFFFFFFFFu;
      else if (!DETAILSVARS.rtplayerlighting && !model->bakedcolours.empty())
        model->arrays[k][v].colour = model->bakedcolours[v];
    }
}

PlayerModelPtr PLRMODEL_LoadModel(const char* name) {
  std::span<const uint8_t> bytes;
  const MemPtr<uint8_t> block = LoadAnimsFile(name, &bytes);
  if (!block) return nullptr;
  if (strcasecmp(name, "rlow3r.bin") == 0 || strcasecmp(name, "rmain3r.bin") == 0) {
    ERROR_report("%s", kOutdated);
    return nullptr;
  }
  PlayerModelPtr model = PLRMODEL_ReadModel(bytes, name);
  if (!model) return nullptr;
  NoteMaxima(*model);
  PLRMODEL_InitVertexColours(model.get());
  PLRMODEL_RepairFace(model.get());
  if (DETAILSVARS.texturedetail <= 2) PLRMODEL_ApplyPatches(model.get());
  return model;
}

namespace {
std::atomic<ANIMBANKLOADER> g_animBankLoader = nullptr;
}  // namespace

void PLRMODEL_SetAnimBankLoader(ANIMBANKLOADER load) { g_animBankLoader = load; }

bool PLRMODEL_LoadAnimBanks() {
  const ANIMBANKLOADER load = g_animBankLoader;
  return load && load(RENDER_IsFrontEnd() ? 1 : 0);
}

void PLRMODEL_LoadAll(int frontend) {
  static constexpr const char* kBodies[kLevels] = {"low3r.bin", "med3r.bin", "main3r.bin",
                                                   "high3r.bin", "uhigh3r.bin"};
  PLAYERMODELS& models = g_playerModels;
  models.mostoutput = models.mostweighted = 0;
  if (frontend) {
    for (int level = 0; level < kLevels; ++level) {
      models.body[level].reset();
      models.referee[level].reset();
    }
    models.body[0] = PLRMODEL_LoadModel("fehigh3r.bin");
    models.body[4] = PLRMODEL_LoadModel(kBodies[4]);
  } else {
    for (int level = 0; level < kLevels; ++level) {
      models.body[level] = PLRMODEL_LoadModel(kBodies[level]);
      const std::string referee = std::string("r") + kBodies[level];
      models.referee[level] = PLRMODEL_LoadModel(referee.c_str());
    }
  }
  // The neck links and hands follow the bodies of their levels, and are checked against them.
  const PLAYERMODEL* necked[kNecks] = {models.body[2].get(), models.body[3].get(),
                                       models.body[4].get()};
  LoadNecks(necked);
  models.reflection = PLRMODEL_LoadModel(g_bSoftDriver ? "ref3rsw.bin" : "ref3rhw.bin");
  models.shadow = PLRMODEL_LoadModel("shadow3r.bin");
  models.plainlow = PLRMODEL_LoadModel(kBodies[0]);
  models.hands[3] = LoadHands("3hands.bin", models.body[3].get());
  models.hands[4] = LoadHands("4hands.bin", models.body[4].get());
  LoadDefaultHeads();
  for (int slot = 0; slot < kSlots; ++slot) {
    std::span<const uint8_t> bytes;
    const MemPtr<uint8_t> block = LoadAnimsFile(gamefile::kSkeleton.name, &bytes);
    models.skeletons[slot] =
        block ? PLRMODEL_ReadSkeleton(bytes, gamefile::kSkeleton.name) : nullptr;
    models.isreferee[slot] = slot == kRefereeSlot;
  }
}

void PLRMODEL_FreeAll() {
  PLAYERMODELS& models = g_playerModels;
  for (int level = 0; level < kLevels; ++level) {
    models.body[level].reset();
    models.referee[level].reset();
    models.hands[level].reset();
  }
  for (auto& skeleton : models.skeletons) skeleton.reset();
  for (auto& head : models.defaultheads) head.reset();
  models.reflection.reset();
  models.shadow.reset();
  models.plainlow.reset();
}

PLAYERMODEL* PLRMODEL_SelectModel(int slot, int* level, int near) {
  const bool referee = slot >= 0 && slot < kSlots && g_playerModels.isreferee[slot] && !near;
  PlayerModelPtr* table = referee ? g_playerModels.referee : g_playerModels.body;
  for (int step = 0; step < kLevels; ++step) {
    const int tried = ((*level % kLevels + kLevels) % kLevels + step) % kLevels;
    if (table[tried]) {
      *level = tried;
      return table[tried].get();
    }
  }
  ERROR_report("%s", kNoModel);
  return nullptr;
}
