#include "mkdata/formats/player_model_file.h"

namespace mkdata {

namespace {

using namespace plrmodel;

// Appends the items at the end and returns their offset, or 0 when there are none.
template <typename T>
uint32_t Block(Bytes& bytes, std::span<const T> items) {
  if (items.empty()) return 0;
  Align(bytes, 4);
  const auto at = static_cast<uint32_t>(bytes.size());
  for (const T& item : items) Put<T>(bytes, item);
  return at;
}
template <typename T>
uint32_t Block(Bytes& bytes, const std::vector<T>& items) {
  return Block(bytes, std::span<const T>(items));
}

// Room for `count` records of `size` bytes at the end; their offset goes to `field` when there are
// any, and is returned.
uint32_t Table(Bytes& bytes, size_t count, size_t size, size_t field) {
  Align(bytes, 4);
  const auto at = static_cast<uint32_t>(bytes.size());
  if (count != 0) PutAt<uint32_t>(bytes, field, at);
  bytes.resize(at + count * size);
  return at;
}

void PutVector(Bytes& bytes, const VECTOR3& v) {
  Put<float>(bytes, v.x);
  Put<float>(bytes, v.y);
  Put<float>(bytes, v.z);
}

}  // namespace

Bytes WritePlayerModel(const PLAYERMODEL& model) {
  Bytes bytes(kHeaderBytes, 0);
  PutAt<int16_t>(bytes, 4, static_cast<int16_t>(model.blendedcount));
  PutAt<int32_t>(bytes, 40, model.firstheadvertex);
  for (int i = 0; i < 5; ++i) PutAt<int32_t>(bytes, 2232 + 4 * i, model.headpoints[size_t(i)]);
  for (int i = 0; i < 4; ++i) PutAt<int32_t>(bytes, 2252 + 4 * i, model.facing[i]);

  // The six arrays one after another, so that their spacing gives the count.
  Align(bytes, 4);
  for (int k = 0; k < kArrays; ++k) {
    PutAt<uint32_t>(bytes, 2192 + 4 * k, static_cast<uint32_t>(bytes.size()));
    for (const BRAXELVERTEX& v : model.arrays[k]) Put<BRAXELVERTEX>(bytes, v);
  }
  PutAt<uint32_t>(bytes, 2220, Block(bytes, model.bakedcolours));

  PutAt<uint32_t>(bytes, 20, static_cast<uint32_t>(model.batches.size()));
  const uint32_t batches = Table(bytes, model.batches.size(), kBatchBytes, 24);
  for (size_t b = 0; b < model.batches.size(); ++b) {
    const PLAYERBATCH& batch = model.batches[b];
    const size_t at = batches + b * kBatchBytes;
    PutAt<VECTOR3>(bytes, at, batch.centre);
    PutAt<uint32_t>(bytes, at + 12, batch.kept);
    PutAt<int32_t>(bytes, at + 24, batch.TriangleCount());
    PutAt<uint32_t>(bytes, at + 28, batch.flags);
    PutAt<uint32_t>(bytes, at + 16, Block(bytes, batch.triangles));
    PutAt<uint32_t>(bytes, at + 20, Block(bytes, batch.reversed));
  }

  for (int era = 0; era < kEras; ++era)
    for (int p = 0; p < kParts; ++p) {
      const PLAYERPART& part = model.parts[era][p];
      const size_t at = kPartTable + size_t(era * kParts + p) * kPartBytes;
      PutAt<int32_t>(bytes, at, part.rigidcount);
      PutAt<int32_t>(bytes, at + 4, part.weightedcount);
      PutAt<uint32_t>(bytes, at + 8, Block(bytes, part.rigidpositions));
      PutAt<uint32_t>(bytes, at + 12, Block(bytes, part.weightedpositions));
      PutAt<uint32_t>(bytes, at + 16, Block(bytes, part.rigidnormals));
      PutAt<uint32_t>(bytes, at + 20, Block(bytes, part.weightednormals));
      PutAt<int32_t>(bytes, at + 24, part.batchcount);
      PutAt<uint32_t>(bytes, at + 28,
                      part.batchcount ? batches + uint32_t(part.firstbatch) * kBatchBytes : 0);
    }

  PutAt<uint32_t>(bytes, 12, static_cast<uint32_t>(model.facepoints.size()));
  {
    const uint32_t points = Table(bytes, model.facepoints.size(), kFacePointBytes, 16);
    for (size_t i = 0; i < model.facepoints.size(); ++i) {
      const FACEPOINT& point = model.facepoints[i];
      const size_t at = points + i * kFacePointBytes;
      PutAt<int32_t>(bytes, at, point.weighted);
      PutAt<int32_t>(bytes, at + 4, point.rigid);
      PutAt<uint32_t>(bytes, at + 8, Block(bytes, point.vertices));
      PutAt<uint32_t>(bytes, at + 12, Block(bytes, point.weights));
    }
  }

  PutAt<uint32_t>(bytes, 32, Block(bytes, model.influencecounts));
  Align(bytes, 4);
  PutAt<uint32_t>(bytes, 36, Block(bytes, model.influences));
  PutAt<uint32_t>(bytes, 44, Block(bytes, model.shiftlist));
  PutAt<uint32_t>(bytes, 48, static_cast<uint32_t>(model.shiftlist.size()));
  PutAt<uint32_t>(bytes, 2224, static_cast<uint32_t>(model.patches.size()));
  if (!model.patches.empty()) {
    Align(bytes, 4);
    PutAt<uint32_t>(bytes, 2228, static_cast<uint32_t>(bytes.size()));
    for (const UVPATCH& patch : model.patches) {
      Put<int32_t>(bytes, patch.vertex);
      Put<uint32_t>(bytes, 0);
      for (const auto& pair : patch.uv) {
        Put<float>(bytes, pair[0]);
        Put<float>(bytes, pair[1]);
      }
    }
  }
  Align(bytes, 4);
  return bytes;
}

Bytes WriteSkeleton(const SKELETON& skeleton) {
  Bytes bytes(24, 0);
  for (float value : skeleton.rotation) Put<float>(bytes, value);
  PutVector(bytes, skeleton.position);
  for (const PLAYERBONE& bone : skeleton.bones) {
    for (float value : bone.rotation) Put<float>(bytes, value);
    PutVector(bytes, bone.position);
    Put<uint32_t>(bytes, 0);
    for (int16_t value : bone.offset) Put<int16_t>(bytes, value);
    Put<uint16_t>(bytes, 0);
  }
  return bytes;
}

Bytes WriteHands(const HANDS& hands) {
  Bytes bytes(kHandsHeaderBytes, 0);
  for (int hand = 0; hand < 2; ++hand)
    for (int pose = 0; pose < kHandPoses; ++pose) {
      const HANDPOSE& block = hands.poses[hand][pose];
      const uint32_t at = Table(bytes, 1, kHandBlockWords * 4, 4 * (hand * kHandPoses + pose));
      PutAt<int32_t>(bytes, at + 32, block.firstvertex);
      auto from = [&](uint32_t offset) { return offset ? offset - at : 0; };
      PutAt<uint32_t>(bytes, at, from(Block(bytes, block.positions)));
      PutAt<uint32_t>(bytes, at + 4, from(Block(bytes, block.normals)));
      for (int k = 0; k < kArrays; ++k)
        PutAt<uint32_t>(bytes, at + 8 + 4 * k, from(Block(bytes, block.runs[k])));
    }
  return bytes;
}

Bytes WriteHead(const HEADMODEL& head) {
  Bytes bytes(kHeadHeaderBytes, 0);
  PutAt<uint32_t>(bytes, 0, Block(bytes, head.positions));
  PutAt<uint32_t>(bytes, 4, Block(bytes, head.normals));
  PutAt<uint32_t>(bytes, 8, Block(bytes, head.weighted));
  PutAt<uint32_t>(bytes, 12, Block(bytes, head.joints));
  for (int k = 0; k < kHeadRuns; ++k)
    PutAt<uint32_t>(bytes, 16 + 4 * k, Block(bytes, head.runs[k]));
  PutAt<uint32_t>(bytes, 28, static_cast<uint32_t>(head.joints.size()));
  PutAt<uint32_t>(bytes, 32, static_cast<uint32_t>(head.positions.size()));
  for (int i = 0; i < 3; ++i) PutAt<float>(bytes, 36 + 4 * i, head.measures[i]);
  return bytes;
}

Bytes WriteNeck(std::span<const int32_t> links) {
  Bytes bytes;
  for (int32_t link : links) Put<int32_t>(bytes, link);
  return bytes;
}

Bytes WriteHeadShapes(const HEADSHAPETABLE& table) {
  Bytes bytes;
  Put<uint32_t>(bytes, static_cast<uint32_t>(table.size()));
  for (const HEADSHAPEROW& row : table) Put<uint32_t>(bytes, static_cast<uint32_t>(row.size()));
  for (const HEADSHAPEROW& row : table)
    for (const HEADMOVE& move : row) {
      Put<int32_t>(bytes, move.vertex);
      PutVector(bytes, move.by);
    }
  return bytes;
}

}  // namespace mkdata
