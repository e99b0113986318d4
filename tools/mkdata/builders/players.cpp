// The players' models: skeleton.bin from data/skeletons/player.txt, whose bones must hang as the
// game's joints do, and on it the bodies of data/players/bodies.txt by level of detail, the
// referee's, the front end's, the reflection and shadow models, the hands of the two finest levels,
// the neck links, the default heads, the created players' heads and the tables that shape them.
//
// A body part is a tube of rings along its bone, in the bone's own space: from the joint that the
// bone turns about, its rest rotation the identity. Where a part is joined to its parent, its first
// ring is blended from both bones, so that the skin stays whole round the joint as it bends. The
// root of a posed player mirrors x, so the faces are stored wound the other way round from the
// data tools' usual front.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "game/render/player/head_shapes.h"
#include "game/render/player/player_face.h"
#include "game/render/player/player_model.h"
#include "game/state/game_files.h"
#include "mkdata/builders/created_heads.h"
#include "mkdata/builders/head_shapes.h"
#include "mkdata/builders/looks.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/player_model_file.h"
#include "mkdata/mesh/fields.h"
#include "mkdata/mesh/normals.h"
#include "mkdata/output.h"
#include "mkdata/skeleton_source.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

using namespace plrmodel;

constexpr char kSkeletonSource[] = "skeletons/player.txt";
constexpr char kBodySource[] = "players/bodies.txt";
constexpr float kAtlas = 512;
constexpr int kLayouts = 2;  // one texture, two textures
constexpr int kRounds = 3;   // limbs, trunk, head
// The items of bare skin, which the floor's picture of a player shows in his own skin.
constexpr const char* kSkinItems[] = {"face", "larm", "rarm", "lleg", "rleg"};
constexpr float kRootHeight = 216;  // the pelvis above the floor, standing

int16_t Whole(float value, const Bone& bone) {
  const float rounded = std::round(value);
  if (rounded != value || std::fabs(rounded) > 32767)
    throw Error(std::string(kSkeletonSource) + ": bone " + bone.name +
                " needs a whole offset of at most 32767");
  return static_cast<int16_t>(rounded);
}

// The skeleton at rest: every rotation the identity, each bone where its offsets put it.
SKELETON RestSkeleton(const Skeleton& source) {
  if (source.bones.size() != size_t{kParts})
    throw Error(std::string(kSkeletonSource) + " must have " + std::to_string(kParts) + " bones");
  SKELETON skeleton{};
  constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::copy(std::begin(kIdentity), std::end(kIdentity), skeleton.rotation);
  for (int b = 0; b < kParts; ++b) {
    const Bone& bone = source.bones[b];
    if (bone.parent != kBoneParents[b])
      throw Error(std::string(kSkeletonSource) + ": bone " + bone.name +
                  " does not hang from the joint the game gives it");
    PLAYERBONE& out = skeleton.bones[b];
    std::copy(std::begin(kIdentity), std::end(kIdentity), out.rotation);
    const VECTOR3 from =
        bone.parent == kRoot ? skeleton.position : skeleton.bones[bone.parent].position;
    out.position = {from.x + bone.offset.x, from.y + bone.offset.y, from.z + bone.offset.z};
    out.parent = bone.parent;
    out.offset[0] = Whole(bone.offset.x, bone);
    out.offset[1] = Whole(bone.offset.y, bone);
    out.offset[2] = Whole(bone.offset.z, bone);
  }
  return skeleton;
}

// ---- The source ----

struct Rect {
  float x, y, w, h;  // 0 to 1 across the texture
};

struct Ring {
  float t[kEras];
  float rx, rz, dz;
  std::string item;
  float v;
};

struct PartSource {
  int round = 0;
  std::map<std::string, std::pair<float, float>> spans;  // u from and to, by item
  std::vector<Ring> rings;
  bool cap[2] = {};  // its first and its last ring closed
  float join = 0;    // the share of its own bone in its first ring, 0 when not joined
};

struct ModelSource {
  std::string file;
  int level;
  bool ownhead;
  bool floorimage;  // its coordinates lie in the floor's picture of the players
};

struct HandPose {
  float length, width, thickness, curl;
};

struct BodySource {
  std::vector<ModelSource> models;
  int sides[kLevels][kRounds] = {};
  std::map<std::string, Rect> items[kLayouts];
  PartSource parts[kParts];
  HandPose hands[kHandPoses] = {};
  std::map<int, VECTOR3> facepoints;  // where each face point lies on the head, by its number
};

BodySource ReadBodies() {
  BodySource source;
  bool sides[kLevels] = {}, parts[kParts] = {}, hands[kHandPoses] = {};
  PartSource* part = nullptr;
  std::vector<Row> rows = ReadRows(kBodySource, Split::kBlanksToComment);
  DropComments(rows);
  for (const Row& row : rows) {
    const std::string& what = row[0];
    if (what == "model") {
      if (row.size() < 3 || row.size() > 5) row.Fail("model FILE LEVEL [own-head] [floor-image]");
      ModelSource model{row[1], row.Int(2, 0, kLevels - 1), false, false};
      for (size_t i = 3; i < row.size(); ++i) {
        bool& option = row[i] == "own-head" ? model.ownhead : model.floorimage;
        if (row[i] != "own-head" && row[i] != "floor-image")
          row.Fail("'" + row[i] + "' is not own-head or floor-image");
        if (option) row.Fail("'" + row[i] + "' is given twice");
        option = true;
      }
      source.models.push_back(model);
    } else if (what == "sides") {
      row.ExpectSize(5);
      const int level = row.Int(1, 0, kLevels - 1);
      for (int r = 0; r < kRounds; ++r) source.sides[level][r] = row.Int(2 + r, 3, 64);
      sides[level] = true;
    } else if (what == "item") {
      row.ExpectSize(10);
      for (int layout = 0; layout < kLayouts; ++layout) {
        Rect rect{};
        float* const fields[4] = {&rect.x, &rect.y, &rect.w, &rect.h};
        for (int i = 0; i < 4; ++i)
          *fields[i] = static_cast<float>(row.Int(2 + 4 * layout + i, 0, int(kAtlas))) / kAtlas;
        if (rect.x + rect.w > 1 || rect.y + rect.h > 1) row.Fail("the item leaves the texture");
        source.items[layout][row[1]] = rect;
      }
    } else if (what == "part") {
      if (row.size() < 3)
        row.Fail("part NUMBER ROUND [ITEM:U0:U1...] [cap-first] [cap-last] [join:W]");
      const int number = row.Int(1, 0, kParts - 1);
      if (parts[number]) row.Fail("part " + row[1] + " is given twice");
      parts[number] = true;
      part = &source.parts[number];
      static const char* const kRoundNames[kRounds] = {"limbs", "trunk", "head"};
      const auto round = std::find(std::begin(kRoundNames), std::end(kRoundNames), row[2]);
      if (round == std::end(kRoundNames)) row.Fail("'" + row[2] + "' is not limbs, trunk or head");
      part->round = static_cast<int>(round - std::begin(kRoundNames));
      for (size_t i = 3; i < row.size(); ++i) {
        const std::string& span = row[i];
        if (span == "cap-first" || span == "cap-last") {
          part->cap[span == "cap-last"] = true;
          continue;
        }
        if (span.starts_with("join:")) {
          part->join = std::stof(span.substr(5));
          if (!(part->join > 0 && part->join < 1)) row.Fail("a join's share lies between 0 and 1");
          if (kBoneParents[number] == kRoot) row.Fail("a part on the root joins nothing");
          if (number == kHandParts[0] || number == kHandParts[1] || number == kHeadPart)
            row.Fail("the hands and the head are replaced whole and join nothing");
          continue;
        }
        const size_t first = span.find(':'), second = span.rfind(':');
        if (first == std::string::npos || first == second)
          row.Fail("'" + span + "' is no ITEM:U0:U1");
        part->spans[span.substr(0, first)] = {std::stof(span.substr(first + 1, second - first - 1)),
                                              std::stof(span.substr(second + 1))};
      }
    } else if (what == "ring") {
      if (!part) row.Fail("a ring before its part");
      if (row.size() != 7 && row.size() != 9) row.Fail("ring T RX RZ DZ ITEM V [ERA1-T ERA2-T]");
      Ring ring{};
      ring.t[0] = Coordinate(row, 1);
      for (int era = 1; era < kEras; ++era)
        ring.t[era] = row.size() == 9 ? Coordinate(row, 6 + era) : ring.t[0];
      ring.rx = Coordinate(row, 2);
      ring.rz = Coordinate(row, 3);
      ring.dz = Coordinate(row, 4);
      ring.item = row[5];
      ring.v = Coordinate(row, 6);
      if (!source.items[0].contains(ring.item)) row.Fail("no item " + ring.item);
      if (ring.rx <= 0 || ring.rz <= 0) row.Fail("a ring needs widths above 0");
      part->rings.push_back(ring);
    } else if (what == "facepoint") {
      row.ExpectSize(5);
      const int index = row.Int(1, 0, plrface::kPoints - 1);
      const VECTOR3 at{float(row.Real(2)), float(row.Real(3)), float(row.Real(4))};
      if (!source.facepoints.emplace(index, at).second)
        row.Fail("face point " + row[1] + " is given twice");
    } else if (what == "hand") {
      row.ExpectSize(6);
      const int pose = row.Int(1, 0, kHandPoses - 1);
      source.hands[pose] = {Coordinate(row, 2), Coordinate(row, 3), Coordinate(row, 4),
                            Coordinate(row, 5)};
      hands[pose] = true;
    } else {
      row.Fail("'" + what + "' is not model, sides, item, part, ring, facepoint or hand");
    }
  }
  for (int level = 0; level < kLevels; ++level)
    if (!sides[level]) throw Error(std::string(kBodySource) + ": no sides for every level");
  for (int p = 0; p < kParts; ++p)
    if (!parts[p] || source.parts[p].rings.size() < 2)
      throw Error(std::string(kBodySource) + ": part " + std::to_string(p) +
                  " needs two rings or more");
  for (bool pose : hands)
    if (!pose) throw Error(std::string(kBodySource) + ": every hand pose must be given");
  return source;
}

// ---- Building ----

// A ring's corner in the part's space, its normal and texture coordinates.
struct Corner {
  VECTOR3 position[kEras];
  VECTOR3 normal;
  float u[kLayouts], v[kLayouts];
  bool skin;
  float height;  // above the floor, standing
};

// The tube of a part: its corners ring after ring, and its faces numbered in them.
struct Tube {
  std::vector<Corner> corners;
  std::vector<Triangle> faces;  // anticlockwise from outside
  int lastring = 0;             // the first corner of the last ring
};

VECTOR3 Normalized(const VECTOR3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? v * (1 / length) : VECTOR3{0, 1, 0};
}

// Along the bone; across it (the ring's x width); towards its front (the ring's z width).
struct Frame {
  VECTOR3 along, side, front;
};

Frame FrameOf(const VECTOR3& offset) {
  const float ax = std::fabs(offset.x), ay = std::fabs(offset.y), az = std::fabs(offset.z);
  if (ay >= ax && ay >= az) return {Normalized(offset), {1, 0, 0}, {0, 0, 1}};
  if (az >= ax) return {Normalized(offset), {1, 0, 0}, {0, 1, 0}};
  return {Normalized(offset), {0, 0, 1}, {0, 1, 0}};
}

Tube BuildTube(const BodySource& source, int p, const VECTOR3& bone, int sides,
               const HandPose* pose) {
  const PartSource& part = source.parts[p];
  const Frame frame = FrameOf(bone);
  Tube tube;
  const auto span = [&](const std::string& item) {
    const auto found = part.spans.find(item);
    return found == part.spans.end() ? std::pair<float, float>{0, 1} : found->second;
  };
  const auto uv = [&](const std::string& item, float around, float v, int layout, Corner& corner) {
    const Rect& rect = source.items[layout].at(item);
    const auto [u0, u1] = span(item);
    const float inset = 1 / kAtlas;
    corner.u[layout] = rect.x + inset + (rect.w - 2 * inset) * (u0 + (u1 - u0) * around);
    corner.v[layout] = rect.y + inset + (rect.h - 2 * inset) * std::clamp(v, 0.f, 1.f);
  };
  const float pi = std::numbers::pi_v<float>;
  for (size_t r = 0; r < part.rings.size(); ++r) {
    const Ring& ring = part.rings[r];
    if (r + 1 == part.rings.size()) tube.lastring = static_cast<int>(tube.corners.size());
    for (int k = 0; k <= sides; ++k) {
      // From the back, round by the side, to the front in the middle and back again.
      const float around = static_cast<float>(k) / sides;
      const float angle = (around - 0.5f) * 2 * pi;
      float rx = ring.rx, rz = ring.rz, dz = ring.dz, along = 1;
      if (pose) {
        rx *= pose->width;
        rz *= pose->thickness;
        dz += pose->curl * ring.t[0] * ring.t[0];
        along = pose->length;
      }
      Corner corner{};
      for (int era = 0; era < kEras; ++era) {
        const VECTOR3 centre = bone * (ring.t[era] * along) + frame.front * dz;
        corner.position[era] =
            centre + frame.side * (std::sin(angle) * rx) + frame.front * (std::cos(angle) * rz);
      }
      corner.normal =
          Normalized(frame.side * (std::sin(angle) / rx) + frame.front * (std::cos(angle) / rz));
      for (int layout = 0; layout < kLayouts; ++layout)
        uv(ring.item, around, ring.v, layout, corner);
      corner.skin = std::find(std::begin(kSkinItems), std::end(kSkinItems), ring.item) !=
                    std::end(kSkinItems);
      tube.corners.push_back(corner);
    }
  }
  const int stride = sides + 1;
  const auto outward = [&](Triangle face, const VECTOR3& towards) {
    const VECTOR3 n =
        FaceNormal(tube.corners[face[0]].position[0], tube.corners[face[1]].position[0],
                   tube.corners[face[2]].position[0]);
    if (n.x * towards.x + n.y * towards.y + n.z * towards.z < 0) std::swap(face[1], face[2]);
    return face;
  };
  for (size_t r = 0; r + 1 < part.rings.size(); ++r) {
    // A ring given twice, where the item changes, is a seam and no band.
    if (part.rings[r].t[0] == part.rings[r + 1].t[0]) continue;
    for (int k = 0; k < sides; ++k) {
      const int a = int(r) * stride + k, b = a + 1, c = a + stride, d = c + 1;
      const VECTOR3 out = tube.corners[a].normal + tube.corners[d].normal;
      tube.faces.push_back(outward({a, b, d}, out));
      tube.faces.push_back(outward({a, d, c}, out));
    }
  }
  // Closed ends: a point a little past the end ring, or before the first.
  const auto close = [&](int first, float beyond) {
    Corner tip = tube.corners[first];
    VECTOR3 centre{};
    for (int k = 0; k < sides; ++k) centre = centre + tube.corners[first + k].position[0];
    centre = centre * (1.f / sides);
    for (int era = 0; era < kEras; ++era) {
      VECTOR3 middle{};
      for (int k = 0; k < sides; ++k) middle = middle + tube.corners[first + k].position[era];
      tip.position[era] = middle * (1.f / sides) + frame.along * beyond;
    }
    tip.normal = frame.along * (beyond > 0 ? 1.f : -1.f);
    const int at = static_cast<int>(tube.corners.size());
    tube.corners.push_back(tip);
    for (int k = 0; k < sides; ++k)
      tube.faces.push_back(outward({first + k, first + k + 1, at}, tip.normal));
  };
  if (part.cap[1]) close(tube.lastring, 3);
  if (part.cap[0]) close(0, -3);
  return tube;
}

// Lit from the roof, for a card that does not light the players itself: the colours turn with
// the body, so a light from any side but above would leave a man facing it lighter than a
// teammate with his back to it, in the same place. Tops are brightest, sides a little darker,
// undersides darkest.
uint32_t Baked(const VECTOR3& normal) {
  const float up = std::clamp(normal.y, -1.f, 1.f);
  const auto grey = static_cast<uint32_t>(std::lround(255 * (0.72f + 0.28f * up)));
  return 0xFF000000u | grey << 16 | grey << 8 | grey;
}

BRAXELVERTEX ScreenVertex(const Corner& corner, int array) {
  const int layout = array < 3 ? 0 : 1;
  return {0, 0, 0, 0, 0xFFFFFFFFu, 0, corner.u[layout], corner.v[layout]};
}

// In the floor's picture the array is the skin: its column for the bare skin, the clothes' for the
// rest, at the row of the corner's height.
BRAXELVERTEX FloorImageVertex(const Corner& corner, int array) {
  using namespace floorimage;
  const int column = corner.skin ? kFirstSkin + array : kClothes;
  const float row = std::clamp(corner.height / float(kCrown), 0.f, 1.f) * (kSide - 1);
  return {0, 0, 0, 0, 0xFFFFFFFFu, 0, (float(column) + 0.5f) / kColumns, (row + 0.5f) / kSide};
}

// Where a head is measured: its foremost and hindmost vertices, the highest of its back half and of
// its front half, and its lowest.
std::array<int32_t, plrhead::kHeadPoints> HeadPoints(const std::vector<VECTOR3>& positions) {
  std::array<int32_t, plrhead::kHeadPoints> points{};
  const auto better = [&](int32_t best, int32_t i, auto&& key) {
    return key(positions[size_t(i)]) > key(positions[size_t(best)]) ? i : best;
  };
  int32_t backtop = -1, fronttop = -1;
  for (int32_t i = 0; i < static_cast<int32_t>(positions.size()); ++i) {
    const VECTOR3& p = positions[size_t(i)];
    points[0] = better(points[0], i, [](const VECTOR3& v) { return v.z; });
    points[1] = better(points[1], i, [](const VECTOR3& v) { return -v.z; });
    points[3] = better(points[3], i, [](const VECTOR3& v) { return -v.y; });
    int32_t& top = p.z > 0 ? fronttop : backtop;
    top = top < 0 ? i : better(top, i, [](const VECTOR3& v) { return v.y; });
  }
  points[2] = backtop < 0 ? points[0] : backtop;
  points[4] = fronttop < 0 ? points[2] : fronttop;
  return points;
}

struct Built {
  PLAYERMODEL model;
  HEADMODEL head;
  std::vector<Triangle> headfaces;  // numbered as the head's positions
  std::vector<int32_t> neck;
  HANDS hands;
};

// The face points, each the corner of the head nearest to where it lies, and for a point off the
// middle of the face a corner on its own side, so that a coarse head still has two eyes: the face
// clips move those corners of a player's own head. Points that no source places move nothing.
std::vector<FACEPOINT> FacePoints(const BodySource& source, const Tube& head) {
  constexpr float kMiddle = 1;
  std::vector<FACEPOINT> points(source.facepoints.empty() ? 0 : plrface::kPoints);
  for (const auto& [index, at] : source.facepoints) {
    int nearest = 0;
    float best = 1e30f;
    for (int c = 0; c < static_cast<int>(head.corners.size()); ++c) {
      const VECTOR3& corner = head.corners[c].position[0];
      if (std::fabs(at.x) > kMiddle && corner.x * at.x < kMiddle) continue;
      const VECTOR3 d = corner - at;
      const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
      if (distance < best) {
        best = distance;
        nearest = c;
      }
    }
    points[index] = {0, 1, {nearest}, {}};
  }
  return points;
}

// The corners of the neck's last ring are blended: each follows one weighted vertex of the neck,
// which the neck links tie to the head's joint points.
Built BuildModel(const BodySource& source, const SKELETON& skeleton, int level,
                 bool floorimage = false) {
  Built built{};
  PLAYERMODEL& model = built.model;
  Tube tubes[kParts];
  for (int p = 0; p < kParts; ++p) {
    const PLAYERBONE& bone = skeleton.bones[p];
    const VECTOR3 offset{float(bone.offset[0]), float(bone.offset[1]), float(bone.offset[2])};
    tubes[p] = BuildTube(source, p, offset, source.sides[level][source.parts[p].round], nullptr);
    // A part hangs from its parent's far joint.
    const int parent = kBoneParents[p];
    const float joint = parent == kRoot ? skeleton.position.y : skeleton.bones[parent].position.y;
    for (Corner& corner : tubes[p].corners)
      corner.height = kRootHeight + joint + corner.position[0].y;
  }
  const auto screen_vertex = floorimage ? FloorImageVertex : ScreenVertex;
  // Which corners are blended: the neck's last ring, which follows the head's joint points, and
  // the first ring of a part joined to its parent, from both bones.
  const Tube& neck = tubes[kNeckPart];
  const int seam = static_cast<int>(neck.corners.size()) - neck.lastring;
  int joined[kParts] = {};  // corners of the first ring, when the part is joined
  for (int p = 0; p < kParts; ++p)
    if (source.parts[p].join > 0) joined[p] = source.sides[level][source.parts[p].round] + 1;
  const auto blended = [&](int p, int corner) {
    return corner < joined[p] || (p == kNeckPart && corner >= neck.lastring);
  };
  // Output numbers: the rigid corners part after part, then the blended ones: the neck's seam,
  // then the joined rings part after part.
  int index[kParts] = {}, firstjoined[kParts] = {};
  int rigid = 0, blends = seam;
  for (int p = 0; p < kParts; ++p) {
    index[p] = rigid;
    rigid += static_cast<int>(tubes[p].corners.size()) - joined[p] - (p == kNeckPart ? seam : 0);
    firstjoined[p] = blends;
    blends += joined[p];
  }
  model.blendedcount = blends;
  model.vertexcount = rigid + blends;
  model.firstheadvertex = index[kHeadPart];
  const auto number = [&](int p, int corner) {
    if (p == kNeckPart && corner >= neck.lastring) return rigid + corner - neck.lastring;
    if (corner < joined[p]) return rigid + firstjoined[p] + corner;
    return index[p] + corner - joined[p];
  };
  // The weighted vertices of a part, in its own space: its seam with the head, its own joined
  // ring, then its children's joined rings. Their numbers run through all parts in order.
  struct Weighted {
    int part, corner;
  };
  std::vector<Weighted> weighted[kParts];
  for (int c = neck.lastring; c < static_cast<int>(neck.corners.size()); ++c)
    weighted[kNeckPart].push_back({kNeckPart, c});
  for (int p = 0; p < kParts; ++p)
    for (int c = 0; c < joined[p]; ++c) weighted[p].push_back({p, c});
  for (int p = 0; p < kParts; ++p)
    for (int c = 0; c < joined[p]; ++c) weighted[kBoneParents[p]].push_back({p, c});
  std::map<std::tuple<int, int, int>, int> weightednumber;  // by bone, part and corner
  for (int p = 0, next = 0; p < kParts; ++p)
    for (const Weighted& w : weighted[p]) weightednumber[{p, w.part, w.corner}] = next++;
  for (int k = 0; k < kArrays; ++k) model.arrays[k].resize(model.vertexcount);
  model.bakedcolours.resize(model.vertexcount);
  for (int p = 0; p < kParts; ++p) {
    const Tube& tube = tubes[p];
    const PLAYERBONE& bone = skeleton.bones[p];
    const VECTOR3 offset{float(bone.offset[0]), float(bone.offset[1]), float(bone.offset[2])};
    for (int era = 0; era < kEras; ++era) {
      PLAYERPART& part = model.parts[era][p];
      for (int c = 0; c < static_cast<int>(tube.corners.size()); ++c) {
        if (blended(p, c)) continue;
        part.rigidpositions.push_back(tube.corners[c].position[era]);
        part.rigidnormals.push_back(tube.corners[c].normal);
      }
      // A child's corner lies past this bone's far joint, where the child hangs.
      for (const Weighted& w : weighted[p]) {
        const Corner& corner = tubes[w.part].corners[w.corner];
        part.weightedpositions.push_back(corner.position[era] + (w.part == p ? VECTOR3{} : offset));
        part.weightednormals.push_back(corner.normal);
      }
      part.rigidcount = static_cast<int>(part.rigidpositions.size());
      part.weightedcount = static_cast<int>(part.weightedpositions.size());
      part.batchcount = 1;
      part.firstbatch = p;
    }
    for (int c = 0; c < static_cast<int>(tube.corners.size()); ++c) {
      const int at = number(p, c);
      for (int k = 0; k < kArrays; ++k) model.arrays[k][at] = screen_vertex(tube.corners[c], k);
      model.bakedcolours[at] = Baked(tube.corners[c].normal);
    }
    PLAYERBATCH batch{};
    VECTOR3 centre{};
    for (const Corner& corner : tube.corners) centre = centre + corner.position[0];
    batch.centre = centre * (1.f / static_cast<float>(tube.corners.size()));
    for (const Triangle& face : tube.faces) {
      // Stored for the mirrored root, and the other way round for drawing mirrored again.
      const int a = number(p, face[0]), b = number(p, face[1]), c = number(p, face[2]);
      batch.triangles.insert(batch.triangles.end(), {a, c, b});
      batch.reversed.insert(batch.reversed.end(), {a, b, c});
    }
    if (p == kNeckPart) batch.flags = kHeadGroup | kHeadBase;
    if (p == kHeadPart) batch.flags = kHeadGroup;
    if (p == 1) batch.flags = kLeftShorts;
    if (p == 6) batch.flags = kRightShorts;
    model.batches.push_back(batch);
  }
  // The blended vertices in their output order, each from its bones' weighted vertices.
  for (int c = neck.lastring; c < static_cast<int>(neck.corners.size()); ++c) {
    model.influencecounts.push_back(1);
    model.influences.push_back({weightednumber.at({kNeckPart, kNeckPart, c}), 1.f});
  }
  for (int p = 0; p < kParts; ++p)
    for (int c = 0; c < joined[p]; ++c) {
      const float share = source.parts[p].join;
      model.influencecounts.push_back(2);
      model.influences.push_back({weightednumber.at({p, p, c}), share});
      model.influences.push_back({weightednumber.at({kBoneParents[p], p, c}), 1 - share});
    }
  model.facing[0] = -1;
  model.facepoints = FacePoints(source, tubes[kHeadPart]);

  // The head as a file of its own, and the neck links to its joint points.
  HEADMODEL& head = built.head;
  const PLAYERPART& headpart = model.parts[0][kHeadPart];
  head.positions = headpart.rigidpositions;
  head.normals = headpart.rigidnormals;
  head.joints = model.parts[0][kNeckPart].weightedpositions;
  model.headpoints = HeadPoints(head.positions);
  PLRHEAD_Measures(head.positions, model.headpoints, head.measures);
  for (int r = 0; r < kHeadRuns; ++r)
    for (int c = 0; c < headpart.rigidcount; ++c)
      head.runs[r].push_back(model.arrays[0][model.firstheadvertex + c]);
  built.headfaces = tubes[kHeadPart].faces;
  for (int j = 0; j < seam; ++j) built.neck.push_back(j);

  // The hands in their five poses.
  for (int hand = 0; hand < 2; ++hand) {
    const int p = kHandParts[hand];
    const PLAYERBONE& bone = skeleton.bones[p];
    const VECTOR3 offset{float(bone.offset[0]), float(bone.offset[1]), float(bone.offset[2])};
    for (int pose = 0; pose < kHandPoses; ++pose) {
      const Tube tube = BuildTube(source, p, offset, source.sides[level][source.parts[p].round],
                                  &source.hands[pose]);
      HANDPOSE& out = built.hands.poses[hand][pose];
      for (const Corner& corner : tube.corners) {
        out.positions.push_back(corner.position[0]);
        out.normals.push_back(corner.normal);
        for (int k = 0; k < kArrays; ++k) out.runs[k].push_back(ScreenVertex(corner, k));
      }
      out.firstvertex = index[p];
    }
  }
  return built;
}

}  // namespace

void BuildPlayers() {
  const SKELETON skeleton = RestSkeleton(ReadSkeleton(kSkeletonSource));
  WriteData(gamefile::kSkeleton, WriteSkeleton(skeleton));

  const BodySource source = ReadBodies();
  for (const ModelSource& model : source.models)
    WriteData(gamefile::kSkeleton.folder, model.file,
              WritePlayerModel(BuildModel(source, skeleton, model.level, model.floorimage).model));
  std::vector<ArchiveEntry> heads;
  for (int level = 2; level < kLevels; ++level) {
    const Built built = BuildModel(source, skeleton, level);
    const std::string digit = std::to_string(level);
    WriteData(gamefile::kSkeleton.folder, digit + "neck.bin", WriteNeck(built.neck));
    heads.push_back({digit + "default.bin", WriteHead(built.head)});
    for (ArchiveEntry& shapes : HeadShapeFiles(level, built.head))
      heads.push_back(std::move(shapes));
    for (ArchiveEntry& created :
         CreatedHeadFiles(level, built.head, built.headfaces, built.model.headpoints))
      heads.push_back(std::move(created));
    if (level >= 3)
      WriteData(gamefile::kSkeleton.folder, digit + "hands.bin", WriteHands(built.hands));
  }
  WriteData(gamefile::kDefaultHeads, Archive(heads));
}

}  // namespace mkdata
