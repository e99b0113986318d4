#include <algorithm>
#include <array>
#include <span>

#include "game/render/arena/ball.h"
#include "game/render/arena/basket.h"
#include "game/render/arena/floor_reflections.h"
#include "game/render/arena/net.h"
#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/player/player_draw.h"
#include "game/render/processor_build.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/switches.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace braxel;
using namespace plrmodel;
using namespace plrpose;

namespace {

constexpr int kLastMatchEntry = 32, kLastShootoutEntry = 42;
constexpr int kShadowSources = 8;
constexpr int kFixedSources = 3;
constexpr float kGreyFade = 0.75f, kDarkFade = 0.08571429f;
constexpr int kGreyMost = 137, kDarkMost = 52;
constexpr int kRefereeSlot = plrmodel::kRefereeSlot;

struct ShadowSource {
  bool on;
  VECTOR3 position;
};

// The gaps between pixel centres that a screen vertex lies in, on each axis; 0 for none.
struct Gaps {
  uint32_t row, column;
};

struct Work {
  std::vector<VECTOR3> positions;
  std::vector<uint8_t> codes;
  std::vector<VECTOR3> centres;  // the batch centres of the model, put back after the draw
  std::vector<Gaps> gaps;        // of a shadow's screen vertices
};
Work g_work;

bool Outdoor() { return GAMESETUP.courtflag != 0; }
int SlotOf(int object) {
  if (object >= 0 && object < kPlayersOnCourt) return object;
  return object == kRefereeObject ? kRefereeSlot : -1;
}
bool OnCourt(const PLAYERSLOT& slot) {
  return slot.actor && slot.skeleton && slot.actor->state < kOffCourtState;
}

// The darkening of reflected vertices with their height on the screen, between the screen heights
// of his highest and lowest joints, four vertices at once: each lane takes the same steps as the
// others, where a branch on the rounding of each vertex would go one way or the other at random.
class Fade {
 public:
  static constexpr int kLanes = 4;

  Fade(float low, float high, const ACTOR& actor, float k, int most)
      : low_(low),
        range_(std::max(high - low, 1.0f)),
        lift_(static_cast<float>((actor.renderpos[2] >> 8) * 8)),
        k_(k),
        most_(most) {}

  // The colours of four vertices: in mode 2 their baked colours (white without) darkened, in
  // mode 1 a grey.
  void Colour(BRAXELVERTEX* vertices, const uint32_t* baked, int mode) const {
    Floats y;
    for (int lane = 0; lane < kLanes; ++lane) y[lane] = vertices[lane].y;
    const Words left = Words(Broadcast(most_) - At(y));
    Words colour;
    if (mode == 2) {
      Words from;
      for (int lane = 0; lane < kLanes; ++lane) from[lane] = baked ? baked[lane] : 0xFFFFFFFFu;
      const auto channel = [&](int shift) {
        return ((from >> shift & 0xFF) * left / 256) << shift;
      };
      colour = 0xFF000000u | channel(16) | channel(8) | channel(0);
    } else {
      const Words grey = left / 4;
      colour = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    for (int lane = 0; lane < kLanes; ++lane) vertices[lane].colour = colour[lane];
  }

 private:
  using Floats = float __attribute__((vector_size(4 * kLanes)));
  using Ints = int32_t __attribute__((vector_size(4 * kLanes)));  // a comparison gives 0 or -1
  using Words = uint32_t __attribute__((vector_size(4 * kLanes)));

  static Floats Broadcast(float value) { return Floats{value, value, value, value}; }
  static Ints Broadcast(int32_t value) { return Ints{value, value, value, value}; }
  static Floats Select(Ints mask, Floats yes, Floats no) {
    return Floats((mask & Ints(yes)) | (~mask & Ints(no)));
  }

  // |t| rounded to the nearest whole number, halves up, as std::fabs(std::round(t)) gives it:
  // below 2^23 the whole part is exact as an int and the fraction as |t| less it; from 2^23 up a
  // float is whole already, as an infinity or a NaN stays itself. Then times k, cut to an int and
  // capped.
  Ints At(Floats y) const {
    const Floats t =
        (y - Broadcast(low_)) * Broadcast(416.0f) / Broadcast(range_) + Broadcast(lift_);
    const Floats magnitude = Floats(Ints(t) & Broadcast(0x7FFFFFFF));
    const Floats whole = __builtin_convertvector(__builtin_convertvector(magnitude, Ints), Floats);
    const Floats rounded =
        Select(magnitude - whole >= Broadcast(0.5f), whole + Broadcast(1.0f), whole);
    const Floats kept = Select(magnitude < Broadcast(0x1p23f), rounded, magnitude);
    const Ints c = __builtin_convertvector(kept * Broadcast(k_), Ints);
    const Ints most = Broadcast(most_);
    const Ints above = most < c;
    return (above & most) | (~above & c);
  }

  float low_, range_, lift_, k_;
  int most_;
};

// The faint colours of his image in a card's floor. The last few vertices go through the lanes
// with the last of them repeated.
[[gnu::flatten]] void FadeColours(std::vector<BRAXELVERTEX>& screen,
                                  const std::vector<uint32_t>& baked, const Fade& fade, int mode) {
  const uint32_t* const colours = mode == 2 && !baked.empty() ? baked.data() : nullptr;
  constexpr size_t kLanes = Fade::kLanes;
  size_t v = 0;
  for (; v + kLanes <= screen.size(); v += kLanes)
    fade.Colour(&screen[v], colours ? colours + v : nullptr, mode);
  if (v == screen.size()) return;
  BRAXELVERTEX rest[kLanes];
  uint32_t rest_baked[kLanes];
  for (size_t lane = 0; lane < kLanes; ++lane) {
    const size_t from = std::min(v + lane, screen.size() - 1);
    rest[lane] = screen[from];
    rest_baked[lane] = colours ? colours[from] : 0xFFFFFFFFu;
  }
  fade.Colour(rest, rest_baked, mode);
  for (size_t lane = 0; v + lane < screen.size(); ++lane)
    screen[v + lane].colour = rest[lane].colour;
}

// The triangles of one list straight to the driver, through the clipper when a corner needs it.
void DrawMesh(int count, const BRAXELVERTEX* screen, const int32_t* indices, bool clip) {
  if (clip) {
    CLIP_drawtrianglelist(count, screen, indices, g_work.codes.data());
  } else {
    GEOM_drawtrimesh(count, screen, indices);
  }
}

// Pixel centres sit half a pixel into each pixel, so a whole number lies midway between two rows
// (or columns) of them. A vertex's gap on one axis is the whole number nearest to it, kept where
// it lies clear of both neighbouring centres by more than any driver's snapping of a corner moves
// it, and 0 where it does not, or is not finite, or lies far off the screen. Four vertices at a
// time, one to a lane.
class GapFinder {
 public:
  static constexpr int kLanes = 4;

  // The gaps of four vertices in a row.
  static void Find(const BRAXELVERTEX* vertices, Gaps* gaps) {
    Floats x, y;
#pragma GCC unroll 4
    for (int lane = 0; lane < kLanes; ++lane) {
      x[lane] = vertices[lane].x;
      y[lane] = vertices[lane].y;
    }
    const Words rows = Of(y), columns = Of(x);
#pragma GCC unroll 4
    for (int lane = 0; lane < kLanes; ++lane) gaps[lane] = {rows[lane], columns[lane]};
  }

 private:
  using Floats = float __attribute__((vector_size(4 * kLanes)));
  using Ints = int32_t __attribute__((vector_size(4 * kLanes)));  // a comparison gives 0 or -1
  using Words = uint32_t __attribute__((vector_size(4 * kLanes)));

  static Floats Broadcast(float value) { return Floats{value, value, value, value}; }
  static Floats Magnitude(Floats value) { return Floats(Ints(value) & 0x7FFFFFFF); }

  static Words Of(Floats p) {
    constexpr float kRounder = 0x1.8p23f;  // a sum of this size has no fraction left
    constexpr float kClear = 0.5f - 1.0f / 64;
    constexpr float kReach = 0x1p20f;
    const Floats middle = (p + Broadcast(kRounder)) - Broadcast(kRounder);
    const Ints kept =
        (Magnitude(p - middle) < Broadcast(kClear)) & (Magnitude(middle) < Broadcast(kReach));
    // Only a kept lane's whole number is converted, so every conversion is within range.
    const Ints whole = __builtin_convertvector(Floats(Ints(middle) & kept), Ints);
    return Words(((whole + int32_t(kReach)) << 1 | 1) & kept);
  }
};

// The last few vertices go through the lanes with the last of them repeated.
[[gnu::flatten]] void FindGaps(std::span<const BRAXELVERTEX> screen, std::vector<Gaps>& gaps) {
  constexpr size_t kLanes = GapFinder::kLanes;
  gaps.resize(screen.size());
  size_t first = 0;
  for (; first + kLanes <= screen.size(); first += kLanes)
    GapFinder::Find(&screen[first], &gaps[first]);
  if (first == screen.size()) return;
  BRAXELVERTEX rest[kLanes];
  Gaps rest_gaps[kLanes];
  for (size_t lane = 0; lane < kLanes; ++lane)
    rest[lane] = screen[std::min(first + lane, screen.size() - 1)];
  GapFinder::Find(rest, rest_gaps);
  std::copy_n(rest_gaps, screen.size() - first, &gaps[first]);
}

// A triangle whose corners share a gap on either axis covers no pixel centre, and drawing it
// would change nothing.
[[gnu::always_inline]] inline bool MissesEveryCentre(const std::vector<Gaps>& gaps,
                                                     const int32_t* corner) {
  const Gaps a = gaps[size_t(corner[0])], b = gaps[size_t(corner[1])], c = gaps[size_t(corner[2])];
  return (a.row && a.row == b.row && a.row == c.row) ||
         (a.column && a.column == b.column && a.column == c.column);
}

// Untextured and blended by the shadow colour's alpha. The software driver draws each batch in one
// go, the side of the flattened body that faces the eye; a card draws both sides.
void DrawShadowModel(PLAYERMODEL* model, const std::vector<BRAXELVERTEX>& vertices, bool clip) {
  const BRAXELVERTEX* const screen = vertices.data();
  RENDER_SetState(kAdditive, 0);
  RENDER_SetState(kBlend, kBlendAlpha);
  RENDER_SetState(kCull, g_bSoftDriver ? kCullNormal : kCullNone);
  if (g_bSoftDriver) {
    for (const PLAYERBATCH& batch : model->batches) {
      if (g_bInMatch) RENDER_SetState(kSoftClip, 0);
      DrawMesh(batch.TriangleCount(), screen, batch.triangles.data(), clip);
      if (g_bInMatch) RENDER_SetState(kSoftClip, 1);
    }
    return;
  }
  // One triangle at a time, each a little further back than the one before: where a later one
  // overlaps an earlier, the depth test leaves it out, and the shadow darkens the floor once. One
  // that needs no clipping goes to the driver's triangle entry, unless it covers no pixel centre:
  // many of a far figure's flattened triangles are slivers that fall between them.
  if (!clip) render_build::OfProcessor<FindGaps>()(vertices, g_work.gaps);
  int bias = 0;
  for (const PLAYERBATCH& batch : model->batches) {
    const int32_t* const end = batch.triangles.data() + 3 * batch.TriangleCount();
    for (const int32_t* corner = batch.triangles.data(); corner != end; corner += 3, bias += 2) {
      if (clip) {
        RENDER_SetState(kDepthBias, bias);
        DrawMesh(1, screen, corner, true);
      } else if (!MissesEveryCentre(g_work.gaps, corner)) {
        RENDER_SetState(kDepthBias, bias);
        GEOM_drawtri(screen + corner[0], screen + corner[1], screen + corner[2]);
      }
    }
  }
}

void ShadeAll(std::vector<BRAXELVERTEX>& screen, uint32_t colour) {
  if (!screen.empty() && screen[0].colour == colour) return;
  for (BRAXELVERTEX& v : screen) v.colour = colour;
}

void DrawShadow(int slot, PLAYERMODEL* model, int mode, uint32_t colour) {
  if (!model || !PlayerModel_SetupView(slot, mode)) return;
  std::vector<BRAXELVERTEX>& screen = model->arrays[0];
  // A shadow orders no batches, so their centres stay as they are.
  const int count = PlayerModel_TransformVerts(slot, model, &g_work.positions, screen.data(),
                                               &g_work.codes, 0, false);
  if (count == 0) return;
  ShadeAll(screen, mode >= kPointShadow && !g_bSoftDriver ? g_playerView.shadowcolour : colour);
  model->litarrays |= 1;
  DrawShadowModel(model, screen, GEOM_orcodes != 0);
}

// A soft round shadow on the floor under the figure.
void DrawBlob(const ACTOR& actor) {
  constexpr float kBlobHalf = 80;
  constexpr uint32_t kUnknownCard = 0x80000000;  // as the texture table reads the card's kind
  const bool known = static_cast<uint32_t>(g_switches.cardkind) != kUnknownCard;
  if (!g_indicatorTextures.playershadow) return;
  RENDER_DrawFloorQuad(g_indicatorTextures.playershadow, RENDER_PointOfPosition(actor.pos),
                       kBlobHalf, known ? 0xFF000000u : 0x60000000u);
}

// The lights that throw the players' shadows: the arena's own sources and the lamps that shine.
int GatherSources(ShadowSource (&sources)[kShadowSources]) {
  for (ShadowSource& source : sources) source = {};
  int n = kFixedSources;
  for (int l = 0; l < KovNumLights && n < kShadowSources; ++l) {
    const KOVLIGHT& light = KOVLIGHT_Table[l];
    if (!light.active) continue;
    if (light.type != KOVLIGHT_OBJECTSPOTLIGHT && light.type != KOVLIGHT_SPOTLIGHT &&
        light.type != KOVLIGHT_POINT && light.type != KOVLIGHT_POINTDIRECTIONAL)
      continue;
    sources[n].on = true;
    sources[n].position = {light.position.z * 32, -light.position.y * 32, light.position.x * 32};
    ++n;
  }
  return n;
}

// The arena's items in the floor: the frames under the boards (every basket piece with the
// boards' full reflections), the nets with those, and the courtside crews with the far ones. The
// balls' images are drawn with the balls' own floor pass.
void DrawReflectedItem(int item) {
  const DETAILPRESET& d = DETAILSVARS;
  if (item >= kItemFirstBasket && item < kItemFirstNet) {
    const int slot = (item - kItemFirstBasket) % kBasketSlotsAnEnd;
    if (d.refboard && (slot == kBasketFrame || d.refboard == 2))
      BASKET_DrawPiece((item - kItemFirstBasket) / kBasketSlotsAnEnd, slot, 1);
  } else if (item >= kItemFirstNet && item < kItemFirstRack) {
    if (d.refboard == 2) NET_Draw(item - kItemFirstNet, 1);
  } else if (item >= kItemFirstExtra && item < kSceneItems) {
    const bool shown = GAMESETUP.threepoint ? d.refboard != 0 : d.crowddetail == 2 && d.refother;
    MODELPIECE* piece = GAMESETUP.historicarena ? g_shotClockStands[item - kItemFirstExtra]
                                                : g_courtsideCameras[item - kItemFirstExtra];
    if (!shown || !piece) return;
    const VIEW& view = View_Current();
    MATRIX3 mirrored = view.matrix;
    mirrored.row[1] = mirrored.row[1] * -1.0f;
    GEOM_setrotation(&mirrored);
    GEOM_settranslation(&view.translation);
    MODEL_DrawEntry({.piece = piece, .reflection = true});
    RENDER_LoadViewMatrix();
  }
}

}  // namespace

void PLRREFL_JointRange(const SKELETON& skeleton, float* low, float* high) {
  *low = 1e30f;
  *high = -1e30f;
  // The joints in front of the eye, projected together.
  std::array<VECTOR3, kParts> ahead{};
  int count = 0;
  for (const PLAYERBONE& bone : skeleton.bones) {
    const VECTOR3 eye = bone.position * g_playerView.rotation + g_playerView.position;
    if (eye.z > 0) ahead[size_t(count++)] = eye;
  }
  std::array<float, kParts> ys;
  GEOM_projectpoints(count, ahead.data(), nullptr, ys.data());
  for (int j = 0; j < count; ++j) {
    *low = std::min(*low, ys[size_t(j)]);
    *high = std::max(*high, ys[size_t(j)]);
  }
}

void PLRREFL_DrawPlayer(int object) {
  const int slot = SlotOf(object);
  if (slot < 0 || DETAILSVARS.reflections == 0) return;
  PLAYERSLOT& player = g_playerSlots[slot];
  if (!OnCourt(player)) return;
  const ACTOR& actor = *player.actor;
  const int mode = DETAILSVARS.reflections;
  PLAYERMODEL* model = g_playerModels.reflection.get();
  if (mode == 2) {
    int level = 1;
    model = PLRMODEL_SelectModel(slot, &level, 0);
  }
  if (!model) return;
  int drawslot = slot;
  int set = g_bSoftDriver ? (actor.player ? actor.player->COLOR : 0)
                          : PLRDRAW_DistanceClass(actor, &drawslot) +
                                (g_bInMatch && player.textures[1] && !player.textures[2] ? 3 : 0);
  // A skin colour beyond the six arrays takes the last.
  set = std::clamp(set, 0, kArrays - 1);
  if (!PlayerModel_SetupView(slot, kMirror)) return;
  std::vector<BRAXELVERTEX>& screen = model->arrays[set];
  std::vector<VECTOR3>& centres = g_work.centres;
  centres.assign(model->batches.size(), {});
  for (size_t b = 0; b < centres.size(); ++b) centres[b] = model->batches[b].centre;
  const int count =
      PlayerModel_TransformVerts(slot, model, &g_work.positions, screen.data(), &g_work.codes, 0);
  const auto restore = [&] {
    for (size_t b = 0; b < centres.size(); ++b) model->batches[b].centre = centres[b];
  };
  if (count == 0) return restore();
  if (g_bSoftDriver) {
    RENDER_BindTexture(g_playerReflection);
  } else {
    RENDER_BindTexture(player.textures[2] ? player.textures[set % 3] : player.textures[0]);
  }
  CLIP_setmode(clip::kColour);
  if (!g_bSoftDriver) {
    model->litarrays |= 1u << set;
    float low, high;
    PLRREFL_JointRange(*player.skeleton, &low, &high);
    const int most = mode == 1 ? kGreyMost : kDarkMost;
    const Fade fade(low, high, actor, mode == 1 ? kGreyFade : kDarkFade, most);
    render_build::OfProcessor<FadeColours>()(screen, model->bakedcolours, fade, mode);
  }
  PLRDRAW_OrderBatchesMirrored(model, screen.data(), 0);
  if (g_bSoftDriver && g_bInMatch) RENDER_SetState(kSoftClip, 0);
  // The mirror turns every face round: the other winding shows the side that faces the eye.
  const bool second = !g_bSoftDriver && player.textures[1] && !player.textures[2];
  const bool clip = GEOM_orcodes != 0;
  // His body is tubes that overlap at the joints, with limbs across the trunk: added without
  // depth, every overlap would add his image to the floor again, and where a few meet, the floor
  // would glow brighter than the kit that it mirrors. Where the card's state sort keeps the depth
  // buffer on through the pass, the nearest of his surfaces alone is added at each pixel.
  const bool once = !g_bSoftDriver && StateSort_IsOn();
  const intptr_t test = RENDER_CachedState(kDepthTest), write = RENDER_CachedState(kDepthWrite);
  if (once) {
    RENDER_SetState(kDepthTest, kDepthLess);
    RENDER_SetState(kDepthWrite, 1);
  }
  for (int32_t b : g_batchOrder) {
    const PLAYERBATCH& batch = model->batches[size_t(b)];
    const bool reversed = !batch.reversed.empty();
    const std::vector<int32_t>& list = reversed ? batch.reversed : batch.triangles;
    RENDER_SetState(kCull, reversed ? kCullNormal : kCullReversed);
    if (second)
      RENDER_BindTexture(batch.flags & kHeadGroup ? player.textures[1] : player.textures[0]);
    DrawMesh(static_cast<int>(list.size() / 3), screen.data(), list.data(), clip);
  }
  if (once) {
    RENDER_SetState(kDepthTest, test >= 0 ? test : intptr_t{kDepthAlways});
    RENDER_SetState(kDepthWrite, write > 0);
  }
  if (g_bSoftDriver && g_bInMatch) RENDER_SetState(kSoftClip, 1);
  restore();
}

bool PLRSHADOW_LeavesOut(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c) {
  const BRAXELVERTEX corners[] = {a, b, c};
  std::vector<Gaps> gaps;
  FindGaps(corners, gaps);
  constexpr int32_t kCorners[] = {0, 1, 2};
  return MissesEveryCentre(gaps, kCorners);
}

void PLRREFL_CreateTexture(const SHAPEFILE* shapes) {
  g_playerReflection = nullptr;
  SHAPE* shape = shapes && SHAPE_count(shapes) > 0 ? SHAPE_entry(shapes, 0) : nullptr;
  if (!shape) return;
  g_playerReflection = TEXTURES_Create(shape, "PlayerReflection");
  // The shape goes once the texture is made.
  TexTable_Forget(shape);
}

void PLRREFL_DrawPass() {
  if (Outdoor() || !DETAILSVARS.reflections) return;
  RENDER_SetState(kCull, kCullReversed);
  const int last = GAMESETUP.threepoint ? kLastShootoutEntry : kLastMatchEntry;
  for (int i = last; i >= 0; --i) {
    const int item = g_drawOrder[i];
    if (item == kNoItem) continue;
    RENDER_SetState(kDepthBias, 512);
    RENDER_SetAlphaMode();
    RENDER_SetZ(0);
    if ((item >= 0 && item < kPlayersOnCourt) || item == kRefereeObject) {
      PLRREFL_DrawPlayer(item);
    } else {
      DrawReflectedItem(item);
    }
  }
  DEFER_Flush();
  RENDER_SetZ(1);
  RENDER_DrawBoardReflections();
  RENDER_DrawBenchReflections();
  RENDER_SetState(kBlend, kBlendOpaque);
  RENDER_SetState(kAdditive, 0);
  RENDER_SetState(kDepthBias, 0);
  RENDER_SetState(kCull, kCullNormal);
}

void PLRSHADOW_DrawPass() {
  const int mode = DETAILSVARS.shadows;
  if (mode == 0) {
    RENDER_SetState(kDepthWrite, 0);
    return;
  }
  // A shadow's triangles write their depth and pass only in front of what is there, so that the
  // later of two that overlap is left out.
  RENDER_SetZ(1);
  RENDER_SetState(kDepthWrite, 1);
  if (StateSort_IsOn()) RENDER_SetState(kDepthTest, kDepthLess);
  RENDER_SetState(kBlend, kBlendAlpha);
  RENDER_SetState(kAdditive, 0);
  CLIP_setmode(clip::kFlat);
  if (mode == 1) RENDER_SetState(kDepthWrite, 0);
  ShadowSource sources[kShadowSources];
  GatherSources(sources);
  bool fixed = false;
  for (int k = 0; k < kFixedSources; ++k) fixed = fixed || sources[k].on;
  for (int slot = 0; slot < kSlots; ++slot) {
    PLAYERSLOT& player = g_playerSlots[slot];
    if (!OnCourt(player)) continue;
    if (mode == 1) {
      // Nothing marks a figure for its blob in play; a scene's figures all cast one.
      if (RENDER_SceneRunning()) DrawBlob(*player.actor);
      continue;
    }
    PLAYERMODEL* model = mode == 2 ? g_playerModels.shadow.get() : g_playerModels.plainlow.get();
    RENDER_BindTexture(nullptr);
    if (mode == 4 || (Outdoor() && fixed)) {
      for (int k = 0; k < kShadowSources; ++k) {
        if (!sources[k].on) continue;
        PlayerModel_SetLight(sources[k].position);
        DrawShadow(slot, model, k == 0 ? kSunShadow : kPointShadow, kFlatShadowColour);
      }
    } else {
      DrawShadow(slot, model, kFlatShadow, kFlatShadowColour);
    }
  }
  RENDER_SetState(kDepthBias, 0);
  RENDER_SetState(kCull, kCullNormal);
  RENDER_SetState(kBlend, kBlendOpaque);
  RENDER_SetState(kDepthWrite, 0);
  if (StateSort_IsOn()) RENDER_SetState(kDepthTest, kDepthLessOrEqual);
  RENDER_SetZ(0);
  CLIP_setmode(clip::kGrey);
}
