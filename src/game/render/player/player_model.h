// The players' models: the bodies by level of detail, the referee's, the reflection and shadow
// models, the skeletons of the eleven draw slots, the replacement hands and the neck link tables.
// Game thread.
//
// Body model file (.bin), little-endian, floats 32-bit IEEE, offsets in bytes from the start of
// the file, optional offsets 0 when absent:
//      4  i16     blended vertices (summed from several weighted vertices)
//     12  u32     K face control points,   16  u32  K x 16 bytes
//     20  u32     B draw batches,          24  u32  B x 100 bytes
//     32  u32     influence counts, one i8 per blended vertex
//     36  u32     influence records: u32 index into the weighted vertices, f32 weight
//     40  u32     first head vertex in the screen-vertex arrays
//     44  u32     a list of u32 vertex indices, its count at 48 (not used in drawing)
//     52  parts:  3 eras x 22 parts x 32 bytes, era-major
//   2192  u32[6]  the six screen-vertex arrays of N x 32 bytes, one after another; N is
//                 (array 1 - array 0) / 32
//   2216  u32     bit k: array k holds lit colours (written while drawing)
//   2220  u32     N baked colours, 0xAARRGGBB
//   2224  u32     P patch records,         2228  u32  P x 56 bytes
//   2232  i32[5]  the head part's rigid vertices that a head's measures are taken at: the front,
//                 the back, two crown points and the chin; the first -1 when none
//   2252  i32[4]  the vertices of the facing test; the first -1 when none
//   the rest of the 2452 bytes is the data tools' own.
//   Part, 32 bytes: i32 rigid count, i32 weighted count, then offsets of the rigid positions, the
//     weighted positions, the rigid normals and the weighted normals (f32[3] each), i32 batches of
//     the part, offset of its first batch in the batch table.
//   Batch, 100 bytes: f32[3] centre, u32 kept, offsets of the triangles and of the same triangles
//     wound the other way (three u32 indices each), i32 triangle count, u32 flags
//     (PlayerBatchFlag).
//   Face control point, 16 bytes: i32 W, i32 R, offset of W + R indices into the head part's rigid
//     vertices, offset of W weights in hundredths.
//   Patch, 56 bytes: i32 vertex, u32 kept, six (u, v) pairs, one for each array.
//
// Skeleton file: 24 bytes kept, the root (f32[9] rotation, f32[3] position) at 24, then 22 bones
// of 60 bytes from 72: f32[9] rotation, f32[3] position, u32 0 (the parent, set at load), i16[3]
// the joint's offset from its parent's, 2 bytes of padding.
//
// Hands file: ten offsets of hand blocks (poses 0-4 of the left hand, then of the right), two u32
// written while drawing. A hand block: eight offsets from the start of the block (the rigid
// positions, their normals, six screen-vertex runs) and the first vertex of the hand in the
// screen-vertex arrays; the counts are the hand part's rigid count in the body of that level.
//
// Head file: seven offsets from the start of the file (the rigid positions, their normals, the
// weighted positions, the joint points that the neck's seam follows, and three screen-vertex runs,
// one for each head level), the number of joint points, the vertex count, and three f32 measures
// of the head. Its counts are the head part's in the body of its level, and it holds every joint
// point that the neck links of that level name.
//
// Neck link file: one i32 for each weighted vertex of the neck part (era 0) of the body of that
// level: the head's joint point that the vertex follows, or -1.
//
// Every offset, count and index is checked as a file is read; a bad file is refused with
// "PLRMODEL - BAD PLAYER FILE name (what)" and its entry stays empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "braxd/driver.h"
#include "vaun/geom/vector.h"

namespace plrmodel {

constexpr int kParts = 22;
constexpr int kEras = 3;
constexpr int kLevels = 5;
constexpr int kArrays = 6;        // texture-coordinate sets
constexpr int kSlots = 11;        // ten players and the referee
constexpr int kRefereeSlot = 10;  // the slot marked as the referee
constexpr int kHandPoses = 5;
constexpr int kNecks = 3;  // for levels 2, 3 and 4
constexpr int kNeckPart = 12;
constexpr int kHeadPart = 13;
constexpr int kHandParts[2] = {17, 21};
constexpr int kRoot = -1;  // a bone's parent when it hangs from the skeleton's root
// The root's height over the floor when a man of size 1.0 stands: the middle of his pelvis.
constexpr int kRootRestHeight = 216;
// Bone numbers are part numbers: the legs and the back hang from the root, the arms from the chest.
constexpr int kBoneParents[kParts] = {kRoot, 0,  1,  2,  3,  kRoot, 5,  6,  7,  8,  kRoot,
                                      10,    11, 12, 11, 14, 15,    16, 11, 18, 19, 20};

// File layout, for the reader and for the tools that write it.
constexpr int kHeaderBytes = 2452;
constexpr int kPartTable = 52;
constexpr int kPartBytes = 32;
constexpr int kBatchBytes = 100;
constexpr int kFacePointBytes = 16;
constexpr int kPatchBytes = 56;
constexpr int kInfluenceBytes = 8;
constexpr int kScreenVertexBytes = 32;
constexpr int kSkeletonBones = 72;
constexpr int kBoneBytes = 60;
constexpr int kSkeletonBytes = kSkeletonBones + kParts * kBoneBytes;
constexpr int kHandBlockWords = 9;
constexpr int kHandsHeaderBytes = 48;
constexpr int kHeadHeaderBytes = 48;
constexpr int kHeadRuns = 3;  // head levels 0-2, for bodies of levels 2-4

enum PlayerBatchFlag : uint32_t {
  kHeadGroup = 0x1,   // drawn with z writes off and the second texture
  kHeadBase = 0x2,    // within the head group: the base batch
  kHeadLast = 0x4,    // drawn last
  kHeadBefore = 0x8,  // drawn before the base
  kRightShorts = 0x10000,
  kLeftShorts = 0x20000,
};

}  // namespace plrmodel

struct PLAYERBATCH {
  VECTOR3 centre;  // the transformed centre while drawing; its z the depth
  uint32_t kept;
  std::vector<int32_t> triangles;  // three screen-vertex indices each
  std::vector<int32_t> reversed;   // the same, wound the other way: empty when the file has none
  uint32_t flags;

  int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

struct PLAYERPART {
  int rigidcount;
  int weightedcount;
  std::vector<VECTOR3> rigidpositions, weightedpositions;
  std::vector<VECTOR3> rigidnormals, weightednormals;
  int batchcount;
  int firstbatch;  // in PLAYERMODEL::batches
};

struct INFLUENCE {
  int32_t index;  // into the weighted vertices of the era, all parts in order
  float weight;
};

struct FACEPOINT {
  int weighted, rigid;
  std::vector<int32_t> vertices;  // weighted + rigid indices into the head part's rigid vertices
  std::vector<float> weights;     // weighted, in hundredths
};

struct UVPATCH {
  int32_t vertex;
  float uv[plrmodel::kArrays][2];
};

struct PLAYERMODEL {
  std::string name;
  int blendedcount;
  std::vector<FACEPOINT> facepoints;
  std::vector<PLAYERBATCH> batches;
  std::vector<int8_t> influencecounts;  // blendedcount
  std::vector<INFLUENCE> influences;    // as many as the counts add up to
  int firstheadvertex;
  std::vector<int32_t> shiftlist;
  PLAYERPART parts[plrmodel::kEras][plrmodel::kParts];
  int vertexcount;  // N, of each array
  std::vector<BRAXELVERTEX> arrays[plrmodel::kArrays];
  uint32_t litarrays;                  // bit k: array k holds lit colours
  std::vector<uint32_t> bakedcolours;  // N, or none
  std::vector<UVPATCH> patches;
  int32_t facing[4];
  // The head part's vertices that the head's measures are taken at (the front, the back, two
  // crown points and the chin); the first -1 when the body names none.
  std::array<int32_t, 5> headpoints = {-1, -1, -1, -1, -1};

  // Vertices of an era transformed straight into the output (rigid ones and blended ones), and
  // those transformed into the weighted-vertex buffer; the most of any era.
  int OutputTotal(int era) const;
  int WeightedTotal(int era) const;
  int MostOutput() const;
  int MostWeighted() const;
};

struct PLAYERBONE {
  float rotation[9];
  VECTOR3 position;
  int parent;  // a bone, or plrmodel::kRoot
  int16_t offset[3];
};

struct SKELETON {
  float rotation[9];  // the root
  VECTOR3 position;
  PLAYERBONE bones[plrmodel::kParts];
};

struct HANDPOSE {
  std::vector<VECTOR3> positions, normals;
  std::vector<BRAXELVERTEX> runs[plrmodel::kArrays];
  int firstvertex;
};

struct HANDS {
  HANDPOSE poses[2][plrmodel::kHandPoses];  // the left hand, then the right
  int current[2];                           // the pose copied into the model, -1 for none
};

struct HEADMODEL {
  std::vector<VECTOR3> positions, normals;  // the body's head part's rigid count
  std::vector<VECTOR3> weighted;            // its weighted count
  std::vector<VECTOR3> joints;              // in the neck's space
  std::vector<BRAXELVERTEX> runs[plrmodel::kHeadRuns];
  float measures[3];
};

using PlayerModelPtr = std::unique_ptr<PLAYERMODEL>;

// What the loaders hold. The skeletons are the slots' own: drawing writes their bones.
struct PLAYERMODELS {
  PlayerModelPtr body[plrmodel::kLevels];
  PlayerModelPtr referee[plrmodel::kLevels];
  std::unique_ptr<HANDS> hands[plrmodel::kLevels];  // only 3 and 4
  PlayerModelPtr reflection, shadow, plainlow;
  std::vector<int32_t> necks[plrmodel::kNecks];  // kept from one load to the next
  std::unique_ptr<SKELETON> skeletons[plrmodel::kSlots];
  // The heads of head levels 0-2 that a slot wears until his own are loaded.
  std::unique_ptr<HEADMODEL> defaultheads[plrmodel::kHeadRuns];
  bool isreferee[plrmodel::kSlots];  // the slot draws the referee
  // The largest MostOutput and MostWeighted of the bodies loaded since LoadAll began: every era
  // is drawn, and a later body may be the larger.
  int mostoutput, mostweighted;
};
inline PLAYERMODELS g_playerModels;

// Reading. `name` names the file in the report of a bad one, which gives null or false.
PlayerModelPtr PLRMODEL_ReadModel(std::span<const uint8_t> file, const char* name);
std::unique_ptr<SKELETON> PLRMODEL_ReadSkeleton(std::span<const uint8_t> file, const char* name);
// The hands of the level whose body is given: the counts come from its hand parts.
std::unique_ptr<HANDS> PLRMODEL_ReadHands(std::span<const uint8_t> file, const char* name,
                                          const PLAYERMODEL& body);
// A neck table for the body of its level: one link for each weighted vertex of its neck.
bool PLRMODEL_ReadNeck(std::span<const uint8_t> file, const char* name, const PLAYERMODEL& body,
                       std::vector<int32_t>* links);

// A head for the body of its level, holding every joint point that `neck` names.
std::unique_ptr<HEADMODEL> PLRMODEL_ReadHead(std::span<const uint8_t> file, const char* name,
                                             const PLAYERMODEL& body,
                                             std::span<const int32_t> neck);

// The fix-ups of a loaded body: the face's texture coordinates, and with a texture detail of 2 or
// less the patch records.
void PLRMODEL_RepairFace(PLAYERMODEL* model);
void PLRMODEL_ApplyPatches(PLAYERMODEL* model);

// Loads a body model of `anims` and prepares it: null when it is missing or bad. An outdated
// referee file ends the program.
PlayerModelPtr PLRMODEL_LoadModel(const char* name);
// Loads what a match (0) or the front end (1) draws players with.
void PLRMODEL_LoadAll(int frontend);
void PLRMODEL_FreeAll();

// The clip banks stand above the renderer: the program hands it their loader before the renderer
// starts, which takes the use (1 the front end, 0 a match) and answers whether both banks loaded.
using ANIMBANKLOADER = bool (*)(int frontend);
void PLRMODEL_SetAnimBankLoader(ANIMBANKLOADER load);
// Loads the body clip bank of the renderer's use, then the face clip bank; false when either
// failed, or there is no loader.
bool PLRMODEL_LoadAnimBanks();
// The model of the first loaded level from `level` on, wrapping; writes the level found back. The
// referee's table for the referee's slot unless `near`. Ends the program when there is none.
PLAYERMODEL* PLRMODEL_SelectModel(int slot, int* level, int near);
// The colours of the six arrays: white with the software driver, the baked ones with a hardware
// driver and the players lit in advance; left alone when they are lit each frame.
void PLRMODEL_InitVertexColours(PLAYERMODEL* model);
