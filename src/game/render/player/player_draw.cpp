#include "game/render/player/player_draw.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/render/arena/ball.h"
#include "game/render/lights.h"
#include "game/render/player/player_face.h"
#include "game/render/player/player_figures.h"
#include "game/render/player/player_look_records.h"
#include "game/render/scene/pick.h"
#include "game/render/scene/projection.h"
#include "game/render/scene/state_sort.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace braxel;
using namespace plrmodel;
using namespace plrpose;

namespace {

constexpr int kFrontEndFigures = 8;  // objects 0-7 of the front end are near
constexpr int kBalls = 4;

constexpr char kRightShortsLie[] =
    "Logical error:  RightShorts have been drawn, but correctsidedrawn and isLeftside say it's a "
    "lie\n";
constexpr char kLeftShortsLie[] =
    "Logical error:  Left Shorts have been drawn, but correctsidedrawn and isLeftside say it's a "
    "lie\n";
constexpr char kBadHeadGroup[] = "PLRDRAW - BAD HEAD GROUP IN %s\n";
constexpr char kBadTransition[] = "Error - draw3dplayerbraxd - Bad Transition Value\n";

// How a front-end figure's batches are drawn, from the viewer's transition state: plainly, by the
// viewer shattering them, or by the viewer cross-fading them into another player.
enum FigureDraw : int { kPlainDraw, kShatterDraw, kCrossFadeDraw, kBadDraw = -1 };
constexpr int kCrossFadeState = 1, kLastState = 9;

// What one draw works with, kept from one draw to the next so that nothing is allocated per frame.
struct Work {
  std::vector<VECTOR3> positions, normals;
  std::vector<uint8_t> codes;
  std::vector<float> keys;
  std::vector<int> bykey;           // the batches by their keys, for ordering them
  std::vector<VECTOR3> centres;     // the batch centres of the model, put back after the draw
  HEADMODEL morph;                  // the head between two players of a cross-fade
  std::vector<BRAXELVERTEX> black;  // the head's vertices, for laying its depth
};
Work g_work;

// Set while a front-end figure that fades is drawn: its triangles blend by their alpha. Every
// other figure is opaque, whatever alpha its textures carry.
bool g_blendFigure = false;
// The FigureDraw of the figure being drawn.
int g_figureDraw = kPlainDraw;
// Set while a near figure is drawn with his look record's head: the head part's
// batches wear the record's head texture, the rest his atlas.
DTEX_Texture* g_nearHeadTexture = nullptr;

// The look record whose head a near figure over a match wears; null when it has none.
const PLAYERLOOK* NearLook(int slot) {
  const PLAYERLOOK* look = PLRLOOK_Get(slot);
  return look && look->head && look->headtexture ? look : nullptr;
}

int ObjectOf(int slot) { return slot == kRefereeSlot ? kRefereeObject : slot; }

// Even states hold, fade or flicker, and the figure is drawn as it is; odd ones past the
// cross-fade shatter.
int FigureDrawOf(int slot) {
  if (g_bInMatch || !g_figureEffects.state) return kPlainDraw;
  const int state = g_figureEffects.state(slot);
  if (state < 0 || state > kLastState) return kBadDraw;
  if (state == kCrossFadeState) return kCrossFadeDraw;
  return state % 2 ? kShatterDraw : kPlainDraw;
}

// The ball this actor holds, 0-3, or -1.
int HeldBall(const ACTOR& actor) {
  for (int b = 0; b < kBalls && b < kMaxBalls; ++b)
    if (BALLS[b].holder >= 0 && BALLS[b].holder == actor.id) return b;
  return -1;
}

float Key(const VECTOR3& centre) {
  return centre.z > 0 ? centre.x * centre.x + centre.y * centre.y + centre.z * centre.z : centre.z;
}

// Which side of the body faces the camera, from the model's four facing vertices; -1 without.
int FacingSide(const PLAYERMODEL& model, const BRAXELVERTEX* screen) {
  if (model.facing[0] == -1) return -1;
  const BRAXELVERTEX& a = screen[model.facing[0]];
  const BRAXELVERTEX& b = screen[model.facing[1]];
  const BRAXELVERTEX& c = screen[model.facing[2]];
  const BRAXELVERTEX& d = screen[model.facing[3]];
  const bool first = a.z <= d.z;
  const BRAXELVERTEX& p = first ? a : b;
  const BRAXELVERTEX& q = first ? b : c;
  const BRAXELVERTEX& r = first ? c : d;
  return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x) > 0 ? 1 : 0;
}

int FirstWithFlag(const PLAYERMODEL& model, uint32_t flag) {
  for (size_t b = 0; b < model.batches.size(); ++b)
    if (model.batches[b].flags & flag) return static_cast<int>(b);
  return -1;
}

bool SecondTexture(const PLAYERSLOT& slot) { return slot.textures[1] && !slot.textures[2]; }

void BindFirst(const PLAYERSLOT& slot, int set) {
  RENDER_BindTexture(slot.textures[2] ? slot.textures[set % 3] : slot.textures[0]);
}

}  // namespace

int PLRDRAW_DistanceClass(const ACTOR& actor, int* slot) {
  const int object = actor.id == kRefereeObject ? kRefereeObject : actor.id;
  *slot = object == kRefereeObject ? kRefereeSlot : std::clamp<int>(object, 0, kSlots - 1);
  if (GAMESETUP.practice) return 0;
  const float depth = g_objectViews[std::clamp(object, 0, kObjects - 1)].position.z;
  const float k = View_DetailScale();
  if (depth < 1.5f * static_cast<float>(static_cast<int>(1800 * k))) return 0;
  if (depth < static_cast<float>(static_cast<int>(5400 * k))) return 1;
  return 2;
}

void PLRDRAW_ChooseLevel(int* level, int* near, int distanceclass, int object) {
  if (!g_bInMatch) {
    *near = object < kFrontEndFigures;
    *level = *near ? 0 : 4;
    return;
  }
  // Over a match the close-up screens draw their portraits near; the match's players behind the
  // screen keep the levels of their distance.
  *near = g_portraitMode && PLRMODEL_NearOverMatch();
  if (*near) {
    *level = 0;
  } else {
    switch (DETAILSVARS.polycount) {
      case 0: *level = 0; break;
      case 1: *level = 2 - distanceclass; break;
      default: *level = 4 - distanceclass;
    }
  }
  if (GAMESETUP.threepoint && *level < 2) *level = 2;
}

void PLRDRAW_SwapHands(PLAYERMODEL* model, const ACTOR& actor, HANDS* hands) {
  if (!hands) return;
  for (int hand = 0; hand < 2; ++hand) {
    const int pose = actor.handpose[hand] % kHandPoses;
    if (pose == hands->current[hand]) continue;
    const HANDPOSE& block = hands->poses[hand][pose];
    PLAYERPART& part = model->parts[0][kHandParts[hand]];
    std::copy(block.positions.begin(), block.positions.end(), part.rigidpositions.begin());
    for (int k = 0; k < kArrays; ++k)
      std::copy(block.runs[k].begin(), block.runs[k].end(),
                model->arrays[k].begin() + block.firstvertex);
    hands->current[hand] = pose;
  }
}

int PLRDRAW_OrderBatches(PLAYERMODEL* model, const BRAXELVERTEX* screen, int ball) {
  const int count = static_cast<int>(model->batches.size());
  const int side = FacingSide(*model, screen);
  std::vector<float>& keys = g_work.keys;
  keys.resize(size_t(count));
  for (int b = 0; b < count; ++b) keys[size_t(b)] = Key(model->batches[size_t(b)].centre);
  float balldistance = 0;
  if (ball) {
    const VECTOR3& at = g_objectViews[std::clamp(ball, 0, kObjects - 1)].position;
    balldistance = at.x * at.x + at.y * at.y + at.z * at.z;
  }
  const int group = model->parts[0][kNeckPart].batchcount + model->parts[0][kHeadPart].batchcount;
  g_batchOrder.assign(size_t(count), -1);
  std::vector<int> before, after;
  int last = -1, base_at = -1, next = 0, ballcount = 0, seen = 0;
  bool shorts_placed = false;
  const auto place_body = [&](int batch) {
    g_batchOrder[size_t(next)] = batch;
    ++next;
  };
  // Each round takes the unused batch of the largest key, the first of equal ones. One stable sort
  // gives the rounds' choices in turn, the batches that a round has used skipped; a key that is
  // not a number compares with none, so then each round looks through them all.
  std::vector<int>& bykey = g_work.bykey;
  bykey.resize(size_t(count));
  std::iota(bykey.begin(), bykey.end(), 0);
  const bool sortable = std::none_of(keys.begin(), keys.end(), [](float k) { return k != k; });
  // An insertion sort keeps equal keys in their order, as a stable sort does, and needs no buffer
  // for a model's few batches.
  if (sortable) {
    for (size_t i = 1; i < bykey.size(); ++i) {
      const int batch = bykey[i];
      size_t j = i;
      for (; j > 0 && keys[size_t(batch)] > keys[size_t(bykey[j - 1])]; --j)
        bykey[j] = bykey[j - 1];
      bykey[j] = batch;
    }
  }
  size_t sorted = 0;
  const auto choose = [&] {
    if (sortable) {
      while (sorted < bykey.size() && keys[size_t(bykey[sorted])] == plrdraw::kUsedKey) ++sorted;
      return sorted < bykey.size() ? bykey[sorted] : -1;
    }
    int best = -1;
    for (int b = 0; b < count; ++b)
      if (keys[size_t(b)] != plrdraw::kUsedKey &&
          (best < 0 || keys[size_t(b)] > keys[size_t(best)]))
        best = b;
    return best;
  };
  for (int round = 0; round < count; ++round) {
    const int best = choose();
    if (best < 0) break;
    if (ball && balldistance < keys[size_t(best)]) ++ballcount;
    keys[size_t(best)] = plrdraw::kUsedKey;
    const uint32_t flags = model->batches[size_t(best)].flags;
    if (!(flags & kHeadGroup)) {
      if (side != -1) {
        // Of the two legs of the shorts, the far one goes first.
        const auto pull = [&](uint32_t flag, const char* lie) {
          const int other = FirstWithFlag(*model, flag);
          if (other < 0) return;
          if (keys[size_t(other)] == plrdraw::kUsedKey && !shorts_placed) {
            ERROR_report("%s", lie);
            return;
          }
          if (keys[size_t(other)] == plrdraw::kUsedKey) return;
          keys[size_t(other)] = plrdraw::kUsedKey;
          place_body(other);
          shorts_placed = true;
        };
        if (flags & kRightShorts) {
          if (side == 0 && !shorts_placed && seen == 0) pull(kLeftShorts, kRightShortsLie);
          if (side == 1) ++seen;
        } else if (flags & kLeftShorts) {
          if (side == 0) ++seen;
          if (side == 1 && !shorts_placed && seen == 0) pull(kRightShorts, kLeftShortsLie);
        }
      }
      place_body(best);
      continue;
    }
    if ((flags & kHeadBefore) && base_at < 0) {
      before.push_back(best);
    } else if (flags & kHeadBase) {
      base_at = next;
      place_body(best);
      next += group - 1;  // the rest of the group's places
    } else if (flags & kHeadLast) {
      last = best;
    } else {
      after.push_back(best);
    }
  }
  if (group > 0) {
    const int expected = group - 1 - (last >= 0 ? 1 : 0);
    if (base_at < 0 || static_cast<int>(before.size() + after.size()) != expected) {
      ERROR_report(kBadHeadGroup, model->name.c_str());
      g_batchOrder.resize(size_t(std::min(next, count)));
      return ballcount;
    }
    const int base = g_batchOrder[size_t(base_at)];
    int at = base_at;
    for (int b : before) g_batchOrder[size_t(at++)] = b;
    g_batchOrder[size_t(at++)] = base;
    for (int b : after) g_batchOrder[size_t(at++)] = b;
    if (last >= 0) g_batchOrder[size_t(at++)] = last;
  }
  g_batchOrder.resize(size_t(std::min(next, count)));
  return ballcount;
}

int PLRDRAW_OrderBatchesMirrored(PLAYERMODEL* model, const BRAXELVERTEX* screen, int ball) {
  const int farther = PLRDRAW_OrderBatches(model, screen, ball);
  std::reverse(g_batchOrder.begin(), g_batchOrder.end());
  return ball ? static_cast<int>(model->batches.size()) - farther : 0;
}

void PLRDRAW_DrawTriangles(int count, const BRAXELVERTEX* screen, const int32_t* indices, bool clip,
                           const uint8_t* codes) {
  const intptr_t additive = RENDER_CachedState(kAdditive);
  const intptr_t blend = RENDER_CachedState(kBlend);
  RENDER_SetState(kAdditive, 0);
  RENDER_SetState(kCull, kCullNormal);
  RENDER_SetState(kPerspective, 2);
  RENDER_SetState(kBlend, g_blendFigure ? kBlendAlpha : kBlendOpaque);
  if (g_figureDraw == kCrossFadeDraw && g_figureEffects.crossfade) {
    g_figureEffects.crossfade(count, screen, indices, clip, codes);
  } else if (clip) {
    CLIP_drawtrianglelist(count, screen, indices, codes);
  } else {
    GEOM_drawtrimesh(count, screen, indices);
  }
  if (additive >= 0) RENDER_SetState(kAdditive, additive);
  if (blend >= 0) RENDER_SetState(kBlend, blend);
}

namespace {

// What every batch of a figure is drawn with: culled, opaque, added to nothing, with no depth
// bias.
void BatchStates() {
  RENDER_SetState(kCull, kCullNormal);
  RENDER_SetState(kAdditive, 0);
  RENDER_SetState(kBlend, kBlendOpaque);
  RENDER_SetState(kDepthBias, 0);
}

}  // namespace

void PLRDRAW_DrawBatches(const PLRBATCHES& batches) {
  PLAYERMODEL* const model = batches.model;
  const BRAXELVERTEX* const screen = batches.screen;
  const PLAYERSLOT* const slot = batches.slot;
  const int set = batches.set, ball = batches.ball, ballat = batches.ballat;
  const bool clip = batches.clip, seethrough = batches.seethrough, pick = batches.pick;
  BatchStates();
  const bool second = SecondTexture(*slot);
  const bool effects = !g_bInMatch && !pick;
  const PLAYERPART& headpart = model->parts[0][kHeadPart];
  int done = 0;
  // The ball is drawn at its place even where that batch has nothing to draw, or it would go.
  const auto held = [&] {
    if (ball < 0 || done != ballat) return;
    if (g_bInMatch) {
      RENDER_DrawBallItem(ball, false);
    } else if (g_figureEffects.ballvisible && g_figureEffects.ballvisible()) {
      const int b = RENDER_ItemToBallSlot(ball);
      const ACTOR* actor = b >= 0 ? ACTORTABLE[kBallActorSlot + b] : nullptr;
      if (actor && actor->kind == kActorBall) RENDER_DrawFrontEndBall(*actor);
    }
    BatchStates();
    CLIP_setmode(clip::kColour);
    if (pick) {
      RENDER_BindTexture(nullptr);
    } else if (!second) {
      BindFirst(*slot, set);
    }
    if (effects && g_figureEffects.setpart) g_figureEffects.setpart(0);
  };
  const auto bind = [&](int32_t b, bool head) {
    const bool ownhead = g_nearHeadTexture && b >= headpart.firstbatch &&
                         b < headpart.firstbatch + headpart.batchcount;
    if (ownhead) {
      RENDER_BindTexture(g_nearHeadTexture);
    } else if (second) {
      RENDER_BindTexture(head ? slot->textures[1] : slot->textures[0]);
    } else if (g_nearHeadTexture) {
      BindFirst(*slot, set);
    }
  };
  for (int32_t b : g_batchOrder) {
    held();
    ++done;
    const PLAYERBATCH& batch = model->batches[size_t(b)];
    if (batch.triangles.empty()) continue;
    const bool head = batch.flags & kHeadGroup;
    RENDER_SetState(kDepthWrite, !head && !seethrough);
    bind(b, head);
    const int texture = second ? (head ? 1 : 0) : (slot->textures[2] ? set % 3 : 0);
    if (effects) {
      if (g_figureEffects.setpart) g_figureEffects.setpart(texture);
      if (g_figureDraw != kCrossFadeDraw && g_figureEffects.draw &&
          g_figureEffects.draw(batch.TriangleCount(), screen, batch.triangles.data(),
                               batches.figure, plrdraw::kEffectTriangles))
        continue;
    }
    PLRDRAW_DrawTriangles(batch.TriangleCount(), screen, batch.triangles.data(), clip,
                          g_work.codes.data());
  }
  held();
  // Over a state-sorted match the stands are drawn after the players and would cover a head
  // that left no depth: once its layers are painted in their order, the head group lays its
  // depth in black added to the picture, which changes no pixel.
  if (StateSort_IsOn() && !seethrough && !effects) {
    std::vector<BRAXELVERTEX>& black = g_work.black;
    RENDER_SetState(kDepthWrite, 1);
    RENDER_SetState(kAdditive, 1);
    for (int32_t b : g_batchOrder) {
      const PLAYERBATCH& batch = model->batches[size_t(b)];
      if (!(batch.flags & kHeadGroup) || batch.triangles.empty()) continue;
      const int32_t most = *std::max_element(batch.triangles.begin(), batch.triangles.end());
      if (black.size() <= size_t(most)) black.resize(size_t(most) + 1);
      for (const int32_t index : batch.triangles) {
        black[size_t(index)] = screen[index];
        black[size_t(index)].colour = 0xFF000000;
        black[size_t(index)].specular = 0;
      }
      bind(b, true);
      if (clip) {
        CLIP_drawtrianglelist(batch.TriangleCount(), black.data(), batch.triangles.data(),
                              g_work.codes.data());
      } else {
        GEOM_drawtrimesh(batch.TriangleCount(), black.data(), batch.triangles.data());
      }
    }
    RENDER_SetState(kAdditive, 0);
  }
  RENDER_SetState(kPerspective, 0);
  RENDER_SetState(kDepthWrite, 1);
}

namespace {

// The head that the slot wears at this head level: his own, or until it is loaded the default.
HEADMODEL* HeadOf(const PLAYERSLOT& slot, int headlevel) {
  if (headlevel < 0 || headlevel >= kHeadRuns) return nullptr;
  return slot.heads[headlevel] ? slot.heads[headlevel]
                               : g_playerModels.defaultheads[headlevel].get();
}

// The front end draws its figures with the finest body, whose head a figure keeps in his first
// place; until he has one, the default of that level.
// The hands of the pose of the moment were copied in with colours of their own, which the body's
// baked colours would replace.
void RestoreHandColours(const HANDS* hands, int set, std::vector<BRAXELVERTEX>* screen) {
  if (!hands) return;
  for (int hand = 0; hand < 2; ++hand) {
    const int pose = hands->current[hand];
    if (pose < 0) continue;
    const HANDPOSE& block = hands->poses[hand][pose];
    const std::vector<BRAXELVERTEX>& run = block.runs[set];
    for (size_t v = 0; v < run.size() && size_t(block.firstvertex) + v < screen->size(); ++v)
      (*screen)[size_t(block.firstvertex) + v].colour = run[v].colour;
  }
}

HEADMODEL* FrontEndHeadOf(const PLAYERSLOT& slot) {
  return slot.heads[0] ? slot.heads[0] : g_playerModels.defaultheads[kHeadRuns - 1].get();
}

template <typename T>
bool SameSizes(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size();
}

VECTOR3 Between(const VECTOR3& a, const VECTOR3& b, float w) {
  return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w};
}

void Blend(const std::vector<VECTOR3>& from, const std::vector<VECTOR3>& to, float w,
           std::vector<VECTOR3>* out) {
  out->resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) (*out)[i] = Between(from[i], to[i], w);
}

// The head of a front-end figure that cross-fades into the player of the viewer's second slot:
// his own head moved toward the incoming one's by the share of the fade that has gone, positions,
// normals, seam and texture coordinates alike. His own when the two heads differ in their counts.
const HEADMODEL* MorphedHead(const HEADMODEL* head, int slot) {
  constexpr int kIncomingSlot = 9;
  if (!head || g_bInMatch || slot == kIncomingSlot || !g_figureEffects.state ||
      !g_figureEffects.fade || g_figureEffects.state(slot) != kCrossFadeState)
    return head;
  const HEADMODEL* incoming = FrontEndHeadOf(g_playerSlots[kIncomingSlot]);
  if (!incoming || incoming == head || !SameSizes(head->positions, incoming->positions) ||
      !SameSizes(head->normals, incoming->normals) ||
      !SameSizes(head->weighted, incoming->weighted) || !SameSizes(head->joints, incoming->joints))
    return head;
  for (int run = 0; run < kHeadRuns; ++run)
    if (!SameSizes(head->runs[run], incoming->runs[run])) return head;
  const float w = 1 - std::clamp(g_figureEffects.fade(slot), 0.f, 1.f);
  HEADMODEL& morph = g_work.morph;
  Blend(head->positions, incoming->positions, w, &morph.positions);
  Blend(head->normals, incoming->normals, w, &morph.normals);
  Blend(head->weighted, incoming->weighted, w, &morph.weighted);
  Blend(head->joints, incoming->joints, w, &morph.joints);
  for (int run = 0; run < kHeadRuns; ++run) {
    morph.runs[run] = head->runs[run];
    for (size_t v = 0; v < morph.runs[run].size(); ++v) {
      BRAXELVERTEX& to = morph.runs[run][v];
      const BRAXELVERTEX& other = incoming->runs[run][v];
      to.u += (other.u - to.u) * w;
      to.v += (other.v - to.v) * w;
    }
  }
  for (int m = 0; m < 3; ++m)
    morph.measures[m] = head->measures[m] + (incoming->measures[m] - head->measures[m]) * w;
  return &morph;
}

}  // namespace

void draw3dplayerbraxd(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  PLAYERSLOT& player = g_playerSlots[slot];
  if (!player.actor || !player.skeleton) return;
  const ACTOR& actor = *player.actor;
  const int object = ObjectOf(slot);
  int drawslot = slot;
  int distance = PLRDRAW_DistanceClass(actor, &drawslot);
  const bool seethrough =
      g_portraitMode || (g_bInMatch && !g_bSoftDriver && object < kPlayersOnCourt &&
                         (g_pickColours[0] == 0) && false);
  int level = 0, near = 0;
  PLRDRAW_ChooseLevel(&level, &near, distance, object);
  PLAYERMODEL* model = PLRMODEL_SelectModel(slot, &level, near);
  if (!model) return;
  int headlevel = level - 2;
  if (near) {
    headlevel = 2;
    distance = 0;
  }
  if (!g_bInMatch) distance = 0;
  if (player.referee && headlevel != 1 && headlevel != 2) headlevel = -1;
  const HEADMODEL* head = nullptr;
  // A portrait's figure, and over a match every near one, wears his look record's head; the
  // front end's other near figures (the viewer's) show players whom no record holds.
  const PLAYERLOOK* look =
      near && (g_bInMatch || g_portraitMode) && headlevel >= 0 ? NearLook(slot) : nullptr;
  if (headlevel >= 0) {
    head = look         ? look->head.get()
           : g_bInMatch ? HeadOf(player, headlevel)
                        : FrontEndHeadOf(player);
    if (!head) return;
    head = MorphedHead(head, slot);
  }
  int set = distance;
  // A near figure over a match wears his atlas of the match, as every other does.
  if ((!near || g_bInMatch) && SecondTexture(player)) set += 3;
  set = std::clamp(set, 0, kArrays - 1);

  if (!PlayerModel_SetupView(slot, kNormal)) return;
  if (!g_portraitMode)
    for (VECTOR3& joint : player.joints)
      joint = joint + VECTOR3{static_cast<float>(actor.renderpos[0] >> 5),
                              static_cast<float>(actor.renderpos[1] >> 5),
                              static_cast<float>(actor.renderpos[2] >> 5)};

  // His own head into the body, and its texture coordinates into the array drawn.
  if (head) {
    const std::vector<int32_t>* neck =
        player.referee ? nullptr : &g_playerModels.necks[std::clamp(headlevel, 0, kNecks - 1)];
    if (model->facepoints.empty()) {
      PLRFACE_CopyHead(*head, model, neck);
    } else {
      PLRFACE_Build(*head, model, actor, neck);
    }
    const std::vector<BRAXELVERTEX>& run = head->runs[headlevel];
    for (size_t v = 0; v < run.size(); ++v) {
      BRAXELVERTEX& to = model->arrays[set][size_t(model->firstheadvertex) + v];
      to.u = run[v].u;
      to.v = run[v].v;
    }
  }
  if (level > 2 && !player.referee)
    PLRDRAW_SwapHands(model, actor, g_playerModels.hands[level].get());

  const uint32_t pick = object < kPickableObjects ? g_pickColours[object] : 0;
  std::vector<BRAXELVERTEX>& screen = model->arrays[set];
  // A portrait is lit by its own lights wherever it is drawn: the colours the body was baked with
  // under the court's lights leave a dark face darker still in a small card.
  const bool framelit = DETAILSVARS.rtplayerlighting || g_portraitMode;
  const int lighting =
      !g_bInMatch || (pick == 0 && framelit) ? (pick == 0 ? 1 : 0) + (level != 0 ? 1 : 0) : 0;
  if (lighting > 0 && framelit)
    PlayerModel_TransformNormals(slot, *model, &g_work.normals, head ? &head->normals : nullptr);
  // The batch centres go to the camera's space with the vertices; they are put back after.
  std::vector<VECTOR3>& centres = g_work.centres;
  centres.clear();
  for (const PLAYERBATCH& batch : model->batches) centres.push_back(batch.centre);
  const int count = PlayerModel_TransformVerts(slot, model, &g_work.positions, screen.data(),
                                               &g_work.codes, lighting);
  const auto restore = [&] {
    for (size_t b = 0; b < model->batches.size(); ++b) model->batches[b].centre = centres[b];
  };
  if (count == 0) return restore();
  const bool clip = GEOM_orcodes != 0;

  const uint32_t bit = 1u << set;
  if (pick) {
    for (BRAXELVERTEX& v : screen) v.colour = pick;
    model->litarrays |= bit;
  } else if (lighting > 0 && framelit && g_work.normals.size() >= size_t(count) &&
             g_work.positions.size() >= size_t(count)) {
    // The lights of this frame, in the camera's space as the vertices are; the finer levels get
    // the highlight of a face turned to the eye.
    KOVLIGHT_LightVertices(count, screen.data(), &g_work.normals[0].x, &g_work.positions[0].x,
                           lighting > 1);
    model->litarrays |= bit;
  } else if (g_bInMatch && framelit) {
    model->litarrays |= bit;
  } else if (model->litarrays & bit) {
    for (size_t v = 0; v < screen.size(); ++v)
      screen[v].colour =
          g_bSoftDriver || model->bakedcolours.empty() ? 0xFFFFFFFFu : model->bakedcolours[v];
    if (level > 2 && !player.referee)
      RestoreHandColours(g_playerModels.hands[level].get(), set, &screen);
    model->litarrays &= ~bit;
  }

  g_blendFigure =
      !g_bInMatch && !pick && g_figureEffects.translucent && g_figureEffects.translucent(slot);
  if (!g_bInMatch && !pick && g_figureEffects.setalpha) {
    g_figureEffects.setalpha(count, screen.data(), slot);
    model->litarrays |= bit;  // so that the next draw puts the colours back
  }

  const int ball = g_portraitMode ? -1 : HeldBall(actor);
  const int ballat = PLRDRAW_OrderBatches(model, screen.data(), ball >= 0 ? 10 + ball : 0);
  if (g_bSoftDriver && g_bInMatch) RENDER_SetState(kSoftClip, 0);
  if (pick) {
    RENDER_BindTexture(nullptr);
  } else {
    BindFirst(player, set);
  }
  CLIP_setmode(clip::kColour);
  g_nearHeadTexture = look && !pick ? look->headtexture : nullptr;
  g_figureDraw = pick ? kPlainDraw : FigureDrawOf(slot);
  if (g_figureDraw == kBadDraw) {
    ERROR_report(kBadTransition);
  } else {
    PLRDRAW_DrawBatches({.model = model,
                         .screen = screen.data(),
                         .slot = &player,
                         .set = set,
                         .ball = ball >= 0 ? kFirstBallObject + ball : -1,
                         .ballat = ballat,
                         .figure = slot,
                         .clip = clip,
                         .seethrough = seethrough,
                         .pick = pick != 0});
  }
  g_figureDraw = kPlainDraw;
  g_nearHeadTexture = nullptr;
  if (g_bSoftDriver && g_bInMatch) RENDER_SetState(kSoftClip, 1);
  g_blendFigure = false;
  restore();
}
