#include "game/render/scene/scene_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "game/render/model/model_draw.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"

namespace {

constexpr int kNodes = 256;
constexpr int kFirstBuiltNode = 2;

// A list entry: a split by face (code & 0x7F) of that slot's box, a leaf of that slot, or an
// empty leaf.
struct BuildEntry {
  int slot;
  int code;
};
constexpr int kSplit = 0x80;
constexpr int kLeaf = 1;
constexpr BuildEntry kEmpty = {-1, -1};

// Preorder: a split, then its left subtree, then its right one.
constexpr BuildEntry kNormalList[] = {
    {0, 0x84}, kEmpty,    {4, 0x84}, {2, 0x83}, {3, 0x81}, kEmpty,    {3, 0x82}, kEmpty,
    {3, 0x86}, kEmpty,    {3, 0x85}, kEmpty,    {3, 1},    {0, 0x81}, kEmpty,    {0, 0x82},
    kEmpty,    {0, 0x86}, kEmpty,    {0, 0x85}, {5, 0x85}, kEmpty,    {5, 0x83}, kEmpty,
    {5, 0x81}, kEmpty,    {5, 0x82}, kEmpty,    {5, 1},    {0, 0x83}, {2, 1},    {0, 1},
    {4, 0x81}, kEmpty,    {4, 0x82}, kEmpty,    {4, 1}};
constexpr BuildEntry kHistoricList[] = {
    {0, 0x84}, kEmpty,    {4, 0x84}, {2, 0x83}, {3, 0x81}, kEmpty,    {3, 0x82}, kEmpty, {3, 0x86},
    kEmpty,    {3, 0x85}, kEmpty,    {3, 1},    {0, 0x81}, kEmpty,    {0, 0x82}, kEmpty, {0, 0x86},
    kEmpty,    {0, 0x85}, kEmpty,    {0, 0x83}, {2, 0x85}, {1, 0x86}, kEmpty,    {1, 1}, {2, 1},
    {0, 1},    {4, 0x81}, kEmpty,    {4, 0x82}, kEmpty,    {4, 1}};
constexpr BuildEntry kOutdoorList[] = {
    {0, 0x84}, kEmpty,    {2, 0x83}, kEmpty,    {0, 0x81}, kEmpty,    {0, 0x82}, kEmpty,
    {2, 0x84}, {0, 0x83}, {1, 0x86}, kEmpty,    {1, 0x85}, kEmpty,    {1, 0x81}, kEmpty,
    {1, 0x82}, kEmpty,    {1, 1},    {0, 0x86}, kEmpty,    {0, 0x85}, kEmpty,    {0, 1},
    {2, 0x81}, kEmpty,    {2, 0x82}, kEmpty,    {2, 1}};

// The corners of a box that make each of its faces 1-6.
constexpr int kFaceCorners[6][3] = {{4, 5, 1}, {7, 6, 3}, {5, 7, 2},
                                    {6, 4, 0}, {2, 3, 0}, {5, 4, 6}};

// Things near a basket go into the tree; the rest are merged by their keys.
constexpr int kBasketZoneX = 328;  // court units from the half-court line
constexpr int kBasketZoneY = 32;
constexpr float kBeyondBaseline = 2752;
constexpr VECTOR3 kNetPoints[2] = {{0, 640, 2672}, {0, 640, -2672}};
constexpr int kShootoutRacks = 10;

struct Node {
  int left, right;  // -1 in a leaf
  VECTOR3 normal;
  float distance;
  int slot;  // the leaf's basket slot, or -1
  int count;
  std::array<int, kSceneItems> items;
};

struct Tree {
  std::array<Node, kNodes> nodes;
  int used = 0;
  int slotshift = 6;  // from a slot at +z to its mirror at -z
};
Tree g_tree;

bool IsLeaf(const Node& node) { return node.left < 0; }

// Left is the side that the normal points to.
bool OnLeft(const Node& node, const VECTOR3& point) {
  return VECTOR_dot(node.normal, point) > node.distance;
}

VECTOR3 Unit(VECTOR3 v) {
  VECTOR_normalize(v, &v);
  return v;
}

void SetPlane(Node* node, const MODELPIECE* piece, int face) {
  node->normal = {};
  node->distance = 0;
  if (!piece || face < 1 || face > 6) return;
  const VECTOR3& a = piece->box[kFaceCorners[face - 1][0]];
  const VECTOR3& b = piece->box[kFaceCorners[face - 1][1]];
  const VECTOR3& c = piece->box[kFaceCorners[face - 1][2]];
  VECTOR3 normal;
  VECTOR_cross(Unit(b - c), Unit(b - a), &normal);
  node->normal = Unit(normal);
  node->distance = VECTOR_dot(node->normal, b);
}

int NewNode() {
  if (g_tree.used >= kNodes) return -1;
  Node& node = g_tree.nodes[g_tree.used];
  node = {-1, -1, {}, 0, -1, 0, {}};
  return g_tree.used++;
}

void Build(int index, std::span<const BuildEntry> list, size_t* at) {
  if (index < 0 || *at >= list.size()) return;
  const BuildEntry entry = list[(*at)++];
  Node& node = g_tree.nodes[index];
  if (!(entry.code & kSplit) || entry.code < 0) {
    node.slot = entry.code == kLeaf ? entry.slot : -1;
    return;
  }
  SetPlane(&node, g_basketSlots[entry.slot], entry.code & ~kSplit);
  const int left = NewNode();
  g_tree.nodes[index].left = left;
  Build(left, list, at);
  const int right = NewNode();
  g_tree.nodes[index].right = right;
  Build(right, list, at);
}

// The same subtree seen in the mirror of the half-court line.
int Mirror(int index) {
  const int copy = NewNode();
  if (copy < 0) return -1;
  const Node source = g_tree.nodes[index];
  Node& node = g_tree.nodes[copy];
  node.normal = {source.normal.x, source.normal.y, -source.normal.z};
  node.distance = source.distance;
  node.slot = source.slot >= 0 ? source.slot + g_tree.slotshift : -1;
  if (!IsLeaf(source)) {
    const int left = Mirror(source.left);
    const int right = Mirror(source.right);
    g_tree.nodes[copy].left = left;
    g_tree.nodes[copy].right = right;
  }
  return copy;
}

void ResetLeaves() {
  for (int i = 0; i < g_tree.used; ++i) {
    Node& node = g_tree.nodes[i];
    if (!IsLeaf(node)) continue;
    node.count = 0;
    if (node.slot >= 0) node.items[node.count++] = node.slot + kItemFirstBasket;
  }
}

struct Keyed {
  int item;
  int32_t key;
};

int32_t DepthKey(const VECTOR3& point) {
  const VIEW& view = View_Current();
  return static_cast<int32_t>(std::lround((point * view.matrix + view.translation).z));
}

bool UnderABasket(const ACTOR& actor) {
  return std::abs(actor.pos[0] >> kPositionFractionBits) >= kBasketZoneX &&
         std::abs(actor.pos[1] >> kPositionFractionBits) <= kBasketZoneY;
}

bool Drawn(int id, const ACTOR& actor) {
  if (id < kFirstBallObject) return actor.state < kOffCourtState;
  if (id == kRefereeObject) return GAMESETUP.referee && actor.state < kOffCourtState;
  return BALLS[id - kFirstBallObject].holder < 0;
}

void AddActors(std::vector<Keyed>* local) {
  for (int id = 0; id < kActorItems; ++id) {
    const ACTOR* actor = ACTOR_Object(id);
    if (!actor || !Drawn(id, *actor)) continue;
    if (UnderABasket(*actor)) {
      const int32_t lift =
          static_cast<int32_t>((int64_t{actor->lift} * actor->liftbase + 0x8000) >> 16);
      SceneTree_Insert(0, id, RENDER_PointOfPosition(actor->renderpos, lift));
    } else {
      local->push_back({id, g_itemKeys[id]});
    }
  }
}

void AddExtras(std::vector<Keyed>* local) {
  const bool historic = GAMESETUP.historicarena != 0;
  if (!historic && DETAILSVARS.crowddetail == 2) {
    for (int k = 0; k < kExtraPieces; ++k) {
      const MODELPIECE* piece = g_courtsideCameras[k];
      if (!piece) continue;
      g_itemKeys[kItemFirstExtra + k] = DepthKey(piece->centre);
      SceneTree_Insert(0, kItemFirstExtra + k, piece->centre);
    }
  } else if (historic) {
    for (int k = 0; k < kExtraPieces; ++k) {
      const MODELPIECE* piece = g_shotClockStands[k];
      if (!piece) continue;
      g_itemKeys[kItemFirstExtra + k] = DepthKey(piece->centre);
      local->push_back({kItemFirstExtra + k, g_itemKeys[kItemFirstExtra + k]});
    }
  }
}

int Collect(int index, const VECTOR3& camera, int used) {
  if (index < 0) return used;
  const Node& node = g_tree.nodes[index];
  if (IsLeaf(node)) {
    for (int i = 0; i < node.count && used < kSceneItems; ++i) g_drawOrder[used++] = node.items[i];
    return used;
  }
  const bool right_first = OnLeft(node, camera);
  used = Collect(right_first ? node.right : node.left, camera, used);
  return Collect(right_first ? node.left : node.right, camera, used);
}

// Moves what stands from the slot on up by one; whatever stood in the last slot is lost.
void InsertAt(int slot, int item, int* used) {
  if (slot >= kSceneItems) return;
  for (int i = std::min(*used, kSceneItems - 1); i > slot; --i) g_drawOrder[i] = g_drawOrder[i - 1];
  g_drawOrder[slot] = item;
  *used = std::min(*used + 1, kSceneItems);
}

// From the far end when the camera stands beyond a baseline, where the nearest things come last.
void Merge(const Keyed& entry, bool from_the_end, int* used) {
  if (from_the_end) {
    int slot = 1;
    for (int i = *used - 1; i >= 0; --i) {
      if (g_itemKeys[g_drawOrder[i]] >= entry.key) {
        slot = i + 1;
        break;
      }
    }
    return InsertAt(slot, entry.item, used);
  }
  int slot = 0;
  while (slot < *used && g_itemKeys[g_drawOrder[slot]] > entry.key) ++slot;
  InsertAt(slot, entry.item, used);
}

void DrawPiece(MODELPIECE* piece, bool forwards) {
  if (!piece) return;
  BRAXELVERTEX* vertices = MODEL_TransformPiece({.piece = piece});
  if (!vertices) return;
  const int parts = static_cast<int>(piece->parts.size());
  for (int i = 0; i < parts; ++i) {
    MODELPART& part = piece->parts[forwards ? i : parts - 1 - i];
    MODEL_DrawPart(piece, &part, 1, false, vertices);
  }
  DEFER_Flush();
}

// Nets, balls and players are drawn by their own code, which this walk leaves to the scene draw.
void Walk(int index, const VECTOR3& camera) {
  if (index < 0) return;
  const Node& node = g_tree.nodes[index];
  MODELPIECE* piece = node.slot >= 0 ? g_basketSlots[node.slot] : nullptr;
  const bool right_first = OnLeft(node, camera);
  Walk(right_first ? node.right : node.left, camera);
  DrawPiece(piece, right_first);
  Walk(right_first ? node.left : node.right, camera);
}

}  // namespace

VECTOR3 RENDER_PointOfPosition(const int32_t position[3], int32_t lift) {
  constexpr float kScale = 1.0f / (1 << kPositionToRenderShift);
  return {-static_cast<float>(position[1]) * kScale,
          static_cast<float>(position[2] + lift) * kScale,
          static_cast<float>(position[0]) * kScale};
}

VECTOR3 RENDER_CameraEye() {
  const CAMPOSE& pose = g_currentCamera->pose;
  const auto length = [](int32_t fixed) { return static_cast<float>(fixed >> 13); };
  return {-length(pose.y), length(pose.height), length(pose.x)};
}

void SceneTree_Build() {
  const bool outdoor = GAMESETUP.courtflag != 0;
  using List = std::span<const BuildEntry>;
  const List list = outdoor                   ? List(kOutdoorList)
                    : GAMESETUP.historicarena ? List(kHistoricList)
                                              : List(kNormalList);
  g_tree.used = kFirstBuiltNode;
  g_tree.slotshift = outdoor ? 3 : 6;
  g_tree.nodes[1] = {-1, -1, {}, 0, -1, 0, {}};
  size_t at = 0;
  Build(1, list, &at);
  const int mirror = Mirror(1);
  g_tree.nodes[0] = {1, mirror, {0, 0, 1}, 0, -1, 0, {}};
}

void SceneTree_Clear() {
  g_tree = {};
  std::fill_n(g_basketSlots, kBasketSlots / 2, nullptr);
}

void SceneTree_Insert(int index, int item, const VECTOR3& point) {
  if (g_tree.used == 0) return;
  while (!IsLeaf(g_tree.nodes[index])) {
    const Node& node = g_tree.nodes[index];
    index = OnLeft(node, point) ? node.left : node.right;
  }
  Node& leaf = g_tree.nodes[index];
  if (leaf.count >= kSceneItems) return;
  int at = 0;
  while (at < leaf.count && g_itemKeys[leaf.items[at]] > g_itemKeys[item]) ++at;
  std::copy_backward(leaf.items.begin() + at, leaf.items.begin() + leaf.count,
                     leaf.items.begin() + leaf.count + 1);
  leaf.items[at] = item;
  ++leaf.count;
}

void SceneTree_Order() {
  std::fill(g_drawOrder + 1, g_drawOrder + kSceneItems, kNoItem);
  g_drawOrder[0] = kNoItem;
  if (g_tree.used == 0) return;
  ResetLeaves();
  std::vector<Keyed> local;
  AddActors(&local);
  if (GAMESETUP.threepoint)
    for (int rack = 0; rack < kShootoutRacks; ++rack)
      local.push_back({kItemFirstRack + rack, g_itemKeys[kItemFirstRack + rack]});
  for (int net = 0; net < 2; ++net) SceneTree_Insert(0, kItemFirstNet + net, kNetPoints[net]);
  AddExtras(&local);

  const VECTOR3 camera = RENDER_CameraEye();
  int used = Collect(0, camera, 0);
  std::stable_sort(local.begin(), local.end(),
                   [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
  const bool beyond = std::fabs(camera.z) > kBeyondBaseline;
  for (const Keyed& entry : local) Merge(entry, beyond, &used);
}

void SceneTree_DrawWalk(const VECTOR3& camera) {
  if (g_tree.used == 0) return;
  Walk(0, camera);
  RENDER_LoadViewMatrix();
}
