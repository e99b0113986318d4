#include "game/render/player/player_pose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/player/player_slots.h"
#include "game/render/processor_build.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "vaun/geom/geom.h"
#include "vaun/geom/maths.h"
#include "vaun/texture/render_state.h"

using namespace plrmodel;
using namespace plrpose;

namespace {

constexpr float kNearest = 2.0f;
constexpr int kLegBones = 10;
constexpr int kHeadHeight = 18;  // feet of a man of size 1.0, to the top of his head
constexpr int kFirstLayerBone = 14;
constexpr int kLayerBones = 8;
constexpr int kStateHolding = 5;
constexpr int kKindNoHeadTurn = 41;

VECTOR3 g_light{};
// The weighted positions or normals of the model being transformed, kept from one to the next.
std::vector<VECTOR3> g_weighted;

float Turns(int value, int full) { return static_cast<float>(value) / static_cast<float>(full); }

// A 10-bit angle read as -512 to 511.
int Signed10(int value) {
  value &= 0x3FF;
  return value >= 512 ? value - 1024 : value;
}

// A matrix and a translation with a lane for each of x, y and z, so that a point goes through
// them at once: each lane adds its three products and then the translation in the order that
// VECTOR3's operators take them, to the same bits (a NaN may come out with the other sign).
// Without a translation nothing is added, so a product of -0 stays -0.
class Placement {
 public:
  using Four = float __attribute__((vector_size(16)));

  Placement(const MATRIX3& matrix, const VECTOR3* translation)
      : rows_{Lanes(matrix.row[0]), Lanes(matrix.row[1]), Lanes(matrix.row[2])},
        translation_(translation ? Lanes(*translation) : Four{}),
        translated_(translation) {}

  // The matrix whose rows are `rows`, each through this placement's turn: the product of the two
  // matrices as MATRIX_transform3 gives it, and so on to the translation given, or none.
  Placement(const Placement& turn, const Four (&rows)[3], const Four* translation)
      : rows_{turn.Turned(rows[0]), turn.Turned(rows[1]), turn.Turned(rows[2])},
        translation_(translation ? *translation : Four{}),
        translated_(translation) {}

  // A point through the turn and the translation, left in its lanes.
  Four Lanes(const VECTOR3& v, bool translated) const {
    return translated ? Placed<true>(v) : Placed<false>(v);
  }

  VECTOR3 operator()(const VECTOR3& v) const {
    return translated_ ? Place<false, true>(v) : Place<false, false>(v);
  }

  // The point placed, with the translation or without, then to length 1 unless it is zero.
  template <bool kUnit, bool kTranslated>
  VECTOR3 Place(const VECTOR3& v) const {
    const Four placed = Placed<kTranslated>(v);
    return kUnit ? UnitLength(placed) : Point(placed);
  }

  bool Translated() const { return translated_; }

  static Four Lanes(const VECTOR3& v) { return Four{v.x, v.y, v.z, 0}; }

  // A vector in the first three lanes to length 1 unless they are all zero: VECTOR_normalize's
  // products, sum, root and quotient in its order, to the same bits.
  static VECTOR3 UnitLength(Four v) {
    const Four squared = v * v;
    const float length = std::sqrt(squared[0] + squared[1] + squared[2]);
    if (v[0] == 0 && v[1] == 0 && v[2] == 0) return Point(v);
    return Point(v * (1 / length));
  }

 private:
  static VECTOR3 Point(Four v) { return {v[0], v[1], v[2]}; }

  template <bool kTranslated>
  Four Placed(const VECTOR3& v) const {
    Four placed = rows_[0] * v.x + rows_[1] * v.y + rows_[2] * v.z;
    if constexpr (kTranslated) placed = placed + translation_;
    return placed;
  }

  // The first three lanes of v through the turn, as VECTOR3's operators take a point through a
  // matrix.
  Four Turned(Four v) const { return rows_[0] * v[0] + rows_[1] * v[1] + rows_[2] * v[2]; }

  Four rows_[3];
  Four translation_;
  bool translated_;
};

// The points of a list through a placement, written in turn; or to length 1 once placed.
template <bool kUnit>
[[gnu::flatten]] VECTOR3* PlaceAll(const Placement& place, const std::vector<VECTOR3>& points,
                                   VECTOR3* to) {
  // Whether to translate is asked once for the list, not for each point.
  if (place.Translated()) {
    for (const VECTOR3& v : points) *to++ = place.Place<kUnit, true>(v);
  } else {
    for (const VECTOR3& v : points) *to++ = place.Place<kUnit, false>(v);
  }
  return to;
}

using Placing = decltype(&PlaceAll<false>);

int32_t Rounded16(int64_t value) { return static_cast<int32_t>((value + 0x8000) >> 16); }

// The actor's scale: 16.16, a man of 6'6" at 1.0; one whom nothing sized stands at 1.0.
int32_t SizeOf(const ACTOR& actor) { return actor.sizefactor > 0 ? actor.sizefactor : 0x10000; }

// How far above the floor his feet are lifted, in court units.
int32_t LiftOf(const ACTOR& actor) {
  return static_cast<int32_t>((int64_t{actor.lift} * actor.liftbase + 0x8000) >> 16);
}

VECTOR3 ToCamera(const VECTOR3& point) {
  const VIEW& view = View_Current();
  return point * view.matrix + view.translation;
}

MATRIX3 Times(const MATRIX3& a, const MATRIX3& b) {
  MATRIX3 out;
  MATRIX_transform3(a, b, &out);
  return out;
}

// The clips and the tracking turn the bones by whole steps of 1/2048 of a turn (a 10-bit angle is
// an even number of them). The sine and cosine of each step within a turn either way are worked
// out once, by the same functions that a turn by any angle calls, so a bone turns to the same bits.
class Steps {
 public:
  static constexpr int kTurn = 2048;

  Steps() {
    for (int step = -kTurn; step < kTurn; ++step)
      values_[step + kTurn] = {MATH_sinf(Turns(step, kTurn)), MATH_cosf(Turns(step, kTurn))};
  }

  // A turn that carries row `from` towards row `to`, as MATRIX_setrotatex (rows 1 and 2), ...y
  // (2 and 0) and ...z (0 and 1) make it.
  MATRIX3 Rotation(int from, int to, int step) const {
    const bool listed = step >= -kTurn && step < kTurn;
    const float turns = Turns(step, kTurn);
    const float sin = listed ? values_[step + kTurn].sin : MATH_sinf(turns);
    const float cos = listed ? values_[step + kTurn].cos : MATH_cosf(turns);
    const MATRIX3& m = kIdentityMatrix;
    MATRIX3 out = m;
    out.row[from] = m.row[from] * cos + m.row[to] * sin;
    out.row[to] = m.row[to] * cos - m.row[from] * sin;
    return out;
  }

 private:
  struct SinCos {
    float sin, cos;
  };
  SinCos values_[2 * kTurn];
};

const Steps& StepTable() {
  static const Steps table;
  return table;
}
MATRIX3 StepsAboutX(int step) { return StepTable().Rotation(1, 2, step); }
MATRIX3 StepsAboutY(int step) { return StepTable().Rotation(2, 0, step); }
MATRIX3 StepsAboutZ(int step) { return StepTable().Rotation(0, 1, step); }

bool IsHolder(const ACTOR& actor) {
  for (const BALLREC& ball : BALLS)
    if (ball.holder >= 0 && ball.holder == actor.id) return true;
  return false;
}

VECTOR3 Offset(const PLAYERBONE& bone) {
  return {float(bone.offset[0]), float(bone.offset[1]), float(bone.offset[2])};
}

MATRIX3 Matrix(const float (&values)[9]) {
  MATRIX3 m;
  std::memcpy(&m, values, sizeof m);
  return m;
}
void Store(float (&values)[9], const MATRIX3& m) { std::memcpy(values, &m, sizeof m); }

MATRIX3 ParentRotation(const SKELETON& skeleton, const PLAYERBONE& bone) {
  return Matrix(bone.parent == kRoot ? skeleton.rotation : skeleton.bones[bone.parent].rotation);
}
VECTOR3 ParentPosition(const SKELETON& skeleton, const PLAYERBONE& bone) {
  return bone.parent == kRoot ? skeleton.position : skeleton.bones[bone.parent].position;
}

// A build widens and deepens a part across its bone, and leaves its length: the joints stay where
// the skeleton puts them, and each part still reaches from its joint to the next.
MATRIX3 Build(const PLAYERBONE& bone, float scale) {
  const VECTOR3 along = Offset(bone);
  const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
  if (scale == 1 || length == 0) {
    MATRIX3 uniform = kIdentityMatrix;
    for (int i = 0; i < 3; ++i) uniform.row[i] = uniform.row[i] * scale;
    return uniform;
  }
  const VECTOR3 a = along * (1 / length);
  const VECTOR3 keep = a * (1 - scale);  // scale across, and the share of the length put back
  return {{{scale + keep.x * a.x, keep.x * a.y, keep.x * a.z},
           {keep.y * a.x, scale + keep.y * a.y, keep.y * a.z},
           {keep.z * a.x, keep.z * a.y, scale + keep.z * a.z}}};
}

// The bone's world rotation is its own after its parent's, plus a twist about the parent's y axis;
// its far joint lies along its offset from the parent's.
void PlaceBone(SKELETON& skeleton, int b, const MATRIX3& local, float twist = 0) {
  PLAYERBONE& bone = skeleton.bones[b];
  const MATRIX3 parent = ParentRotation(skeleton, bone);
  MATRIX3 world = Times(local, parent);
  if (twist != 0) {
    MATRIX3 turn;
    MATRIX_axisangle(parent.row[1], twist, &turn);
    world = Times(world, turn);
  }
  Store(bone.rotation, world);
  bone.position = ParentPosition(skeleton, bone) + Offset(bone) * world;
}

// A part's build and its bone's turn, Build x rotation, which every pass that draws the figure
// in a frame takes before its own view: kept for each slot's part with the bone and the scale
// that made it, and made again only when any bit of those differs.
class PartMatrices {
 public:
  using Rows = Placement::Four[3];

  const Rows& Of(int slot, int part, const PLAYERBONE& bone, float scale) {
    Kept& kept = kept_[slot][part];
    Inputs inputs;
    std::memcpy(inputs.rotation, bone.rotation, sizeof inputs.rotation);
    inputs.scale = scale;
    std::memcpy(inputs.offset, bone.offset, sizeof inputs.offset);
    if (std::memcmp(&kept.inputs, &inputs, sizeof inputs) != 0) {
      kept.inputs = inputs;
      const MATRIX3 matrix = Times(Build(bone, scale), Matrix(bone.rotation));
      for (int row = 0; row < 3; ++row) kept.rows[row] = Placement::Lanes(matrix.row[row]);
    }
    return kept.rows;
  }

 private:
  struct Inputs {
    float rotation[9];
    float scale;
    int16_t offset[3];
    int16_t made = 1;  // 0 in a part not made yet, which no bone then matches
  };
  static_assert(sizeof(Inputs) == 48, "no padding, so that every byte compared is set");
  struct Kept {
    Inputs inputs{.made = 0};
    Rows rows;
  };
  Kept kept_[kSlots][kParts];
};
PartMatrices g_partMatrices;

}  // namespace

MATRIX3 PlayerModel_JointMatrix(uint32_t word) {
  const MATRIX3 z = StepsAboutZ(int(word >> 21));
  const MATRIX3 y = StepsAboutY(int((word >> 10) & 0x7FF));
  const MATRIX3 x = StepsAboutX(2 * int(word & 0x3FF));
  return Times(Times(z, y), x);
}

void PlayerModel_BindSlots() {
  static const SEPLAYER* built[kSlots] = {};
  for (int slot = 0; slot < kSlots; ++slot) {
    PLAYERSLOT& out = g_playerSlots[slot];
    out.actor = ACTOR_Object(slot == kRefereeSlot ? kRefereeObject : slot);
    const int figure = slot - kFirstFigureSlot;
    if (figure >= 0 && figure < 2 && g_frontEndFigures[figure])
      out.actor = g_frontEndFigures[figure];
    if (slot < kPortraitFigures && g_portraitFigureActors[slot] && !g_bInMatch)
      out.actor = g_portraitFigureActors[slot];
    out.skeleton = g_playerModels.skeletons[slot].get();
    out.referee = slot == kRefereeSlot;
    g_playerModels.isreferee[slot] = out.referee;
    // A new man in the slot brings his build and his team's era.
    const SEPLAYER* player = out.actor ? out.actor->player : nullptr;
    if (player == built[slot]) continue;
    built[slot] = player;
    PlayerModel_SetBuild(slot);
    PLRSLOT_SetTeamEra(slot);
  }
}

void PlayerModel_SetBuild(int slot) {
  PLAYERSLOT& out = g_playerSlots[slot];
  const ACTOR* actor = out.actor;
  if (out.referee || !actor || !actor->player) {
    out.bodyscale[0] = out.bodyscale[1] = out.handscale = 1;
    return;
  }
  // The build spans the body type's whole byte: the slightest man is 0.82 of the model's breadth,
  // the heaviest 1.15, and an average one (128) about its own.
  const float b = actor->player->BODYTYPE / 255.0f;
  out.bodyscale[0] = out.bodyscale[1] = b * 0.33f + 0.82f;
  out.handscale = b * 0.2f + 0.8f;
}

void PlayerModel_BuildPose(int slot) {
  PLAYERSLOT& out = g_playerSlots[slot];
  const ACTOR& actor = *out.actor;
  SKELETON& skeleton = *out.skeleton;

  MATRIX3 root = StepsAboutY(2 * ((actor.angle[0] & 0x3FF) - 256));
  for (VECTOR3& row : root.row) row.x = -row.x;
  const float size = static_cast<float>(SizeOf(actor)) / 65536;
  for (VECTOR3& row : root.row) row = row * size;
  Store(skeleton.rotation, root);
  // The clips move the root from its rest over his feet.
  skeleton.position = {0, kRootRestHeight * size, 0};

  for (int b = 0; b < kLegBones; ++b)
    PlaceBone(skeleton, b, PlayerModel_JointMatrix(actor.joint[b]));

  const bool holder = IsHolder(actor);
  const bool tracking = GAMESETUP.headtracking != 0;
  const bool applies = !holder && actor.state != kStateHolding && tracking && !GAMESETUP.threepoint;
  const bool looking = actor.trackyaw != kNoTracking;
  const int yaw = actor.trackyaw & 0x3FF;
  // The spine takes a share of the head's turn the other way.
  const float spine_twist = -Turns(Signed10(yaw), 4096);
  int spine[3] = {};  // what bones 10, 11 and 12 took of the turn
  for (int b = kLegBones; b < kParts; ++b) {
    const uint32_t word = actor.joint[b];
    if (b == kHeadPart && looking) {
      // The head looks where the tracking says: its x turn from the yaw, less what the spine took.
      int x;  // in steps
      if ((holder && actor.kind != kKindNoHeadTurn) || !tracking) {
        x = 2 * yaw;
      } else {
        x = Signed10((yaw - 2 * ((spine[0] + spine[1] + spine[2]) & 0x1FF)) & 0x3FF);
      }
      MATRIX3 local = Times(StepsAboutZ(int(word >> 21)), StepsAboutX(x));
      local = Times(local, StepsAboutZ(-2 * actor.trackpitch));
      PlaceBone(skeleton, b, local);
      continue;
    }
    MATRIX3 local = PlayerModel_JointMatrix(word);
    if (b == kHeadPart && applies && actor.trackpitch != kNoTracking)
      local = Times(local, StepsAboutZ(-2 * actor.trackpitch));
    const bool twisted = applies && looking && (b == 10 || b == 11);
    PlaceBone(skeleton, b, local, twisted ? spine_twist : 0);
    if (twisted) {
      const int x = static_cast<int>(word & 0x3FF);
      spine[b - 10] = b == 10 ? ((x <= 384 ? x - 255 : x + 255) & 0x3FF) : x;
    }
    if (applies && looking && b == kNeckPart) spine[2] = static_cast<int>((word >> 1) & 0x1FF);
  }

  // The upper-body layer over the arms.
  if (actor.layercount > 0) {
    int first = kFirstLayerBone, last = kFirstLayerBone + kLayerBones;
    const bool low = (actor.side & 1) == 0;
    if (actor.sidemode == -1) {
      first = low ? 14 : 18;
      last = first + 4;
    } else if (actor.sidemode == 1) {
      first = low ? 18 : 14;
      last = first + 4;
    }
    const bool twist = tracking && !holder && actor.state != kStateHolding;
    for (int b = first; b < last; ++b)
      PlaceBone(skeleton, b, PlayerModel_JointMatrix(actor.layer[b - kFirstLayerBone]),
                twist && b != 14 && b != 18 ? Turns(Signed10(actor.trackyaw), 4096) : 0);
  }
  const int object = slot == kRefereeSlot ? kRefereeObject : slot;
  g_playerView.rotation = g_objectViews[object].rotation;
  g_playerView.position = g_objectViews[object].position;
}

void PlayerModel_Prepare(int player) {
  PlayerModel_BindSlots();
  const int first = player < 0 ? 0 : player, last = player < 0 ? kSlots : player + 1;
  for (int slot = first; slot < last; ++slot) {
    PLAYERSLOT& out = g_playerSlots[slot];
    const int object = slot == kRefereeSlot ? kRefereeObject : slot;
    if (!out.actor || !out.skeleton) continue;
    const ACTOR& actor = *out.actor;
    if (actor.state >= kOffCourtState) {
      g_itemKeys[object] = kHiddenKey;
      continue;
    }
    const int32_t lift = LiftOf(actor);
    const VECTOR3 world = RENDER_PointOfPosition(actor.renderpos, lift);
    OBJECTVIEW& view = g_objectViews[object];
    view.position = ToCamera(world);
    view.mirrored =
        DETAILSVARS.reflections ? ToCamera({world.x, -world.y, world.z}) : view.position;
    view.floor = ToCamera({world.x, 0, world.z});
    view.rotation = View_Current().matrix;
    out.floor[0] = static_cast<float>(actor.renderpos[0]) / 256;
    out.floor[1] = static_cast<float>(actor.renderpos[1]) / 256;
    VECTOR3 top = world;
    if (!GAMESETUP.threepoint)
      top.y += static_cast<float>(Rounded16(int64_t{SizeOf(actor)} * kHeadHeight) * 8);
    g_itemKeys[object] = static_cast<int32_t>(std::lround(ToCamera(top).z));
    PlayerModel_BuildPose(slot);
  }
}

void PlayerModel_SetLight(const VECTOR3& light) { g_light = light; }

bool PlayerModel_InView(const SKELETON& skeleton) {
  VECTOR3 points[kParts];
  for (int b = 0; b < kParts; ++b)
    points[b] = skeleton.bones[b].position * g_playerView.rotation + g_playerView.position;
  const MATRIX3 identity = kIdentityMatrix;
  const VECTOR3 none{};
  const MATRIX3* rotation = GEOM_setrotation(&identity);
  const VECTOR3* translation = GEOM_settranslation(&none);
  const bool seen = GEOM_classifypoints(kParts, points) != geom::kOutside;
  GEOM_setrotation(rotation);
  GEOM_settranslation(translation);
  return seen;
}

bool PlayerModel_SetupView(int slot, int mode) {
  PLAYERSLOT& out = g_playerSlots[slot];
  const ACTOR& actor = *out.actor;
  const int object = slot == kRefereeSlot ? kRefereeObject : slot;
  const OBJECTVIEW& view = g_objectViews[object];
  MATRIX3 rotation = view.rotation;
  VECTOR3 position = view.position;
  float depth = view.position.z;
  switch (mode) {
    case kNormal:
      // The joints over his place on the floor, in whole units, for those who reach for them.
      for (int b = 0; b < kParts; ++b) {
        const VECTOR3 at = out.skeleton->bones[b].position;
        out.joints[b] = {std::round(at.x), std::round(at.y), std::round(at.z)};
      }
      break;
    case kMirror:
      rotation.row[1] = rotation.row[1] * -1.0f;
      position = view.mirrored;
      depth = position.z;
      break;
    case kFlatShadow:
      rotation.row[1] = {0, 0, 0};
      position = view.floor;
      depth = position.z;
      break;
    default: {
      // A shear that lays him on the floor away from the light.
      const VECTOR3 world = RENDER_PointOfPosition(actor.renderpos, LiftOf(actor));
      float fx, fz;
      if (mode == kPointShadow) {
        fx = (world.x - g_light.x) / (g_light.y - world.y);
        fz = (world.z - g_light.z) / (g_light.y - world.y + 256);
      } else {
        fx = g_light.x * 1500 / (g_light.y * 1500);
        fz = g_light.z * 1500 / (g_light.y * 1500 + 256);
      }
      MATRIX3 shear = kIdentityMatrix;
      shear.row[1] = {fx, 0, fz};
      rotation = Times(shear, view.rotation);
      const float height =
          static_cast<float>(LiftOf(actor)) / 64 +
          static_cast<float>(actor.player ? actor.player->HEIGHT : 78) * 5.3333335f / 2 + 48;
      const VECTOR3 floor{world.x + height * fx, 0, world.z + height * fz};
      position = ToCamera(floor);
      depth = position.z;
      const float strength = std::sqrt(fx * fx + fz * fz) * (mode == kPointShadow ? 28.2353f : 32);
      const int s = static_cast<int>(std::lround(strength));
      if (s > kStrongestShadow && !g_bSoftDriver) return false;
      g_playerView.shadowcolour = 0x60000000u - static_cast<uint32_t>(s) * 0x1000000u;
      break;
    }
  }
  g_playerView.rotation = rotation;
  g_playerView.position = position;
  if (depth <= kNearest || g_playersHidden) return false;
  return g_portraitMode || PlayerModel_InView(*out.skeleton);
}

int PlayerModel_TransformVerts(int slot, PLAYERMODEL* model, std::vector<VECTOR3>* out,
                               BRAXELVERTEX* screen, std::vector<uint8_t>* codes, int lighting,
                               bool centres) {
  (void)lighting;  // the lights of each frame are not yet laid on the players
  PLAYERSLOT& player = g_playerSlots[slot];
  const SKELETON& skeleton = *player.skeleton;
  const int era = std::clamp(player.era, 0, kEras - 1);
  // The lists are sized once for the model and written in place.
  size_t rigid = 0, weights = 0;
  for (const PLAYERPART& part : model->parts[era]) {
    rigid += part.rigidpositions.size();
    weights += part.weightedpositions.size();
  }
  out->resize(rigid + size_t(std::max(model->blendedcount, 0)));
  std::vector<VECTOR3>& weighted = g_weighted;
  weighted.resize(weights);
  VECTOR3* to = out->data();
  VECTOR3* toweighted = weighted.data();
  const Placing place_all = render_build::OfProcessor<PlaceAll<false>>();
  const Placement view(g_playerView.rotation, &g_playerView.position);
  for (int p = 0; p < kParts; ++p) {
    const PLAYERBONE& bone = skeleton.bones[p];
    const bool hand = p == kHandParts[0] || p == kHandParts[1];
    // The part's matrix through the view, and his joint in the camera's space.
    const Placement::Four translation = view.Lanes(ParentPosition(skeleton, bone), true);
    const Placement place(
        view, g_partMatrices.Of(slot, p, bone, hand ? player.handscale : player.bodyscale[1]),
        &translation);
    PLAYERPART& part = model->parts[era][p];
    to = place_all(place, part.rigidpositions, to);
    toweighted = place_all(place, part.weightedpositions, toweighted);
    for (int b = 0; centres && b < part.batchcount; ++b) {
      PLAYERBATCH& batch = model->batches[size_t(part.firstbatch + b)];
      batch.centre = place(batch.centre);
    }
  }
  size_t next = 0;
  for (int v = 0; v < model->blendedcount; ++v) {
    VECTOR3 sum{};
    for (int i = 0; i < model->influencecounts[size_t(v)] && next < model->influences.size();
         ++i, ++next) {
      const INFLUENCE& influence = model->influences[next];
      if (influence.index >= 0 && size_t(influence.index) < weighted.size())
        sum = sum + weighted[size_t(influence.index)] * influence.weight;
    }
    *to++ = sum;
  }
  const int count = std::min(static_cast<int>(out->size()), model->vertexcount);
  codes->resize(size_t(count));
  RENDER_DrawClipped(count, out->data(), screen, codes->data());
  if (!g_portraitMode && GEOM_andcodes != 0) return 0;
  return count;
}

int PlayerModel_TransformNormals(int slot, const PLAYERMODEL& model, std::vector<VECTOR3>* out,
                                 const std::vector<VECTOR3>* headnormals) {
  const PLAYERSLOT& player = g_playerSlots[slot];
  const int object = slot == kRefereeSlot ? kRefereeObject : slot;
  if (g_objectViews[object].position.z <= kNearest || g_playersHidden) {
    out->clear();
    return 0;
  }
  const SKELETON& skeleton = *player.skeleton;
  const int era = std::clamp(player.era, 0, kEras - 1);
  const auto rigid_of = [&](int p) -> const std::vector<VECTOR3>& {
    return p == kHeadPart && headnormals ? *headnormals : model.parts[era][p].rigidnormals;
  };
  // The lists are sized once for the model and written in place.
  size_t rigid = 0, weights = 0;
  for (int p = 0; p < kParts; ++p) {
    rigid += rigid_of(p).size();
    weights += model.parts[era][p].weightednormals.size();
  }
  out->resize(rigid + size_t(std::max(model.blendedcount, 0)));
  std::vector<VECTOR3>& weighted = g_weighted;
  weighted.resize(weights);
  VECTOR3* to = out->data();
  VECTOR3* toweighted = weighted.data();
  // Each normal that is not zero goes to length 1; the weighted ones once they are added up.
  const Placing turn_all = render_build::OfProcessor<PlaceAll<false>>(),
                unit_all = render_build::OfProcessor<PlaceAll<true>>();
  const Placement view(g_playerView.rotation, nullptr);
  for (int p = 0; p < kParts; ++p) {
    const float* r = skeleton.bones[p].rotation;
    const Placement::Four rotation[3] = {
        {r[0], r[1], r[2], 0}, {r[3], r[4], r[5], 0}, {r[6], r[7], r[8], 0}};
    const Placement turn(view, rotation, nullptr);
    to = unit_all(turn, rigid_of(p), to);
    toweighted = turn_all(turn, model.parts[era][p].weightednormals, toweighted);
  }
  size_t next = 0;
  for (int v = 0; v < model.blendedcount; ++v) {
    VECTOR3 sum{};
    for (int i = 0; i < model.influencecounts[size_t(v)] && next < model.influences.size();
         ++i, ++next) {
      const INFLUENCE& influence = model.influences[next];
      if (influence.index >= 0 && size_t(influence.index) < weighted.size())
        sum = sum + weighted[size_t(influence.index)] * influence.weight;
    }
    *to++ = Placement::UnitLength(Placement::Lanes(sum));
  }
  return static_cast<int>(out->size());
}
