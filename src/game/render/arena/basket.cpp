#include "game/render/arena/basket.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/effects/shake.h"
#include "game/render/model/model.h"
#include "game/render/model/model_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/replay.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kEnds = 2;

struct EndView {
  MATRIX3 matrix;
  VECTOR3 translation;
  VECTOR3 raised;  // for the glass and ring while the board shakes
  bool mirrored;
};
EndView g_ends[kEnds];

struct Named {
  const char* name;
  int slot;
};

// The ring of the court's basket style; the match set-up names no other style yet.
constexpr const char* kRingName = "ffnathre";

int SlotOfName(const char* name) {
  static constexpr Named kNames[] = {{"ccnaglas", kBasketGlass}, {"abnafbar", kBasketPole},
                                     {"aanafbar", kBasketBase},  {"acnafbar", kBasketArm},
                                     {"ddnarbar", kBasketFrame}, {kRingName, kBasketRing}};
  for (const Named& named : kNames)
    if (strncasecmp(name, named.name, model::kNameBytes) == 0) return named.slot;
  return -1;
}

constexpr float kLowCamera = 1920;
constexpr float kBeyondBaseline = 2880;
constexpr float kNearCentreLine = 640;

// The stanchion and frame would fill the view of a camera low behind the basket or following
// play there, close to the court's middle line.
bool FrameHidden(int end) {
  if (!DETAILSVARS.BB_stands) return true;
  const VECTOR3 eye = RENDER_CameraEye();
  const bool low = eye.y < kLowCamera || g_currentCamera->id == kCameraFollow;
  const bool beyond = end == 0 ? eye.z > kBeyondBaseline : eye.z < -kBeyondBaseline;
  return low && beyond && std::fabs(eye.x) < kNearCentreLine;
}

int32_t DepthKey(const EndView& end, const VECTOR3& point) {
  const VECTOR3 seen = point * end.matrix + end.translation;
  return static_cast<int32_t>(std::lround(seen.z));
}

// The bars bend for the shaking end's draw and stand straight for the other's (indoors both ends
// share one model), and straight again whenever a replay may have left them bent.
void BendFor(int end, bool bends) {
  if (bends && Shake_IsRunning()) {
    if (end == Shake_End()) {
      Shake_Apply();
    } else {
      Shake_Restore();
    }
  } else if (REPLAYDATA.transport != 0) {
    Shake_Restore();
  }
}

void BendBars(int end, int slot, int pass) {
  BendFor(end, pass == 0 && slot >= kBasketPole && slot <= kBasketArm);
}

// The arena's own colours for the basket: the "!PAL" palette of its backboard pictures gives five.
// Pure blue vertices of the stand take the first two (full and half blue); in the arenas whose
// name begins "ll" the greys take the other three.
constexpr int kArenaColours = 5;

bool ArenaColours(uint32_t (&colours)[kArenaColours]) {
  const auto* file = static_cast<const SHAPEFILE*>(RENDINIT_SideBlock(kSideBackboardShapes));
  SHAPE* shape = file ? SHAPE_findentry(file, "!PAL") : nullptr;
  const SHAPE* palette = SHAPE_clut(shape);
  constexpr size_t kEntryBytes = 4;
  if (!palette || palette->width < kArenaColours ||
      SHAPE_recordsize(palette) < sizeof(SHAPE) + kEntryBytes * palette->width)
    return false;
  std::memcpy(colours, palette->pixels(), sizeof colours);
  return true;
}

uint32_t FixedColour(uint32_t colour, const uint32_t (&colours)[kArenaColours], bool greys) {
  const uint32_t alpha = colour & 0xFF000000u;
  const uint32_t red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
  const auto take = [&](int entry) { return alpha | (colours[entry] & 0xFFFFFF); };
  if (red == 0 && green == 0) {
    if (blue == 255) return take(0);
    if (blue == 128) return take(1);
    return colour;
  }
  if (!greys || red != green || green != blue) return colour;
  return take(blue == 255 ? 2 : blue == 128 ? 4 : 3);
}

void FixColours(MODELPIECE& piece, const uint32_t (&colours)[kArenaColours], bool greys) {
  BRAXELVERTEX* first = piece.VertexSet(0);
  const int total = piece.VertexTotal();
  for (MODELPART& part : piece.parts) {
    if (part.tag[0] != 0 && std::strncmp(part.tag, "obbc", model::kTagBytes) != 0) continue;
    for (const std::vector<int32_t>* list : {&part.triangles, &part.quads})
      for (int32_t index : *list) {
        if (index < 0 || index >= total) continue;
        BRAXELVERTEX& vertex = first[index];
        vertex.specular = 0;
        vertex.colour = FixedColour(vertex.colour, colours, greys);
        if (size_t(index) < piece.basecolours.size())
          piece.basecolours[size_t(index)] =
              FixedColour(piece.basecolours[size_t(index)], colours, greys);
      }
  }
  if (piece.vertexsets > 1 && std::ssize(piece.vertices) >= 2 * total)
    std::copy_n(first, total, piece.VertexSet(1));
}

// The glass and the ring keep the colours that they were made with.
void FixArenaColours() {
  uint32_t colours[kArenaColours];
  if (!ArenaColours(colours)) return;
  const bool greys = strncasecmp(MATCHSETUP.arena_code, "ll", 2) == 0;
  for (int slot = kBasketPole; slot < kBasketRing; ++slot)
    if (MODELPIECE* piece = g_basketSlots[slot]) FixColours(*piece, colours, greys);
}

// The piece that lies over the glass and makes its glint, with the glare part's own texture
// coordinates, which the glint's box is laid over.
struct Glint {
  MODELPIECE* piece = nullptr;
  std::vector<float> u, v;
};
Glint g_glint;

void FindGlint(MODEL& model) {
  g_glint = {};
  for (MODELPIECE& piece : model.pieces) {
    if (strncasecmp(piece.name, "special", model::kNameBytes) != 0) continue;
    if (g_bSoftDriver) piece.flags |= model::kExactDepth;
    // The glare adds to what lies behind the glass; the flash is blended.
    for (MODELPART& part : piece.parts) {
      if (std::strncmp(part.tag, "emap", model::kTagBytes) == 0) {
        part.flags |= model::kLightPiece;
      } else {
        part.flags &= ~model::kLightPiece;
      }
    }
    g_glint.piece = &piece;
    const BRAXELVERTEX* vertices = piece.VertexSet(0);
    for (int i = 0; i < piece.VertexTotal(); ++i) {
      g_glint.u.push_back(vertices[i].u);
      g_glint.v.push_back(vertices[i].v);
    }
    return;
  }
}

void DrawEntry(MODELPIECE* piece, int pass, bool mirrored) {
  MODEL_DrawEntry({.piece = piece,
                   .reflection = pass == 1,
                   .cull = mirrored ? kCullAlwaysReversed : kCullAlwaysNormal});
}

bool Outdoor() { return GAMESETUP.courtflag != 0; }

// ---- The outdoor court's three pieces an end ----

constexpr int kOutdoorNameChar = 3;  // the piece's kind is named from here
constexpr int kOutdoorEndChar = 2;   // 'e' for the end at -z
constexpr float kBoardPlane = 2752;  // where the boards stand, either side of half court
constexpr float kFadeByDistance = 0.0015625f;

int OutdoorSlotOfName(const char* name) {
  static constexpr std::pair<const char*, int> kNames[] = {
      {"back", kOutdoorBoard}, {"strut", kOutdoorStrut}, {"pole", kOutdoorPole}};
  if (strnlen(name, model::kNameBytes) <= kOutdoorNameChar) return -1;
  const int end = name[kOutdoorEndChar] == 'e' ? 1 : 0;
  for (const auto& [kind, slot] : kNames)
    if (strncasecmp(name + kOutdoorNameChar, kind, std::strlen(kind)) == 0)
      return end * kOutdoorSlotsAnEnd + slot;
  return -1;
}

void SplitOutdoor() {
  MODEL* model = RENDINIT_Model(kSlotOutdoorBackboard);
  if (!model) return;
  TEXTURES_AssignModel(model, static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotCourtShapes)),
                       nullptr);
  for (MODELPIECE& piece : model->pieces) {
    const int slot = OutdoorSlotOfName(piece.name);
    if (slot < 0) continue;
    const bool far_end = slot >= kOutdoorSlotsAnEnd;
    switch (slot % kOutdoorSlotsAnEnd) {
      case kOutdoorBoard:
        // The scene tree splits at the board's face towards the court: the box's low-z corners
        // at +z, its high-z ones at -z.
        for (int corner = far_end ? 4 : 0, last = corner + 4; corner < last; ++corner)
          piece.box[corner].z = far_end ? -kBoardPlane : kBoardPlane;
        break;
      case kOutdoorStrut: piece.flags |= model::kDeferred; break;
      default: break;
    }
    if (g_bSoftDriver) piece.flags |= model::kExactDepth;
    g_basketSlots[slot] = &piece;
  }
  for (MODELPIECE& piece : model->pieces) piece.next = nullptr;
}

// A camera low behind the end, or following play there, close to the court's middle line, has
// that end's basket before it.
bool InTheWay(int end, const VECTOR3& eye) {
  const bool low = eye.y < kLowCamera || g_currentCamera->id == kCameraFollow;
  const bool beyond = end == 0 ? eye.z > kBoardPlane : eye.z < -kBoardPlane;
  return low && beyond && std::fabs(eye.x) < kNearCentreLine;
}

void SetAlpha(MODELPIECE& piece, uint32_t alpha) {
  BRAXELVERTEX* vertices = piece.VertexSet(0);
  for (int i = 0; i < piece.VertexTotal(); ++i)
    vertices[i].colour = (vertices[i].colour & 0xFFFFFF) | alpha << 24;
  for (uint32_t& colour : piece.basecolours) colour = (colour & 0xFFFFFF) | alpha << 24;
}

// The software driver paints the board's own part and what lies on its court side in the order
// that the camera sees them: the far one first.
void DrawBoardInHalves(MODELPIECE* piece, bool from_behind, ModelCull cull) {
  BRAXELVERTEX* vertices = MODEL_TransformPiece({.piece = piece, .cull = cull});
  if (!vertices) return;
  const int parts = static_cast<int>(piece->parts.size());
  for (int i = 0; i < parts; ++i) {
    MODELPART& part = piece->parts[from_behind ? (i + 1) % parts : i];
    MODEL_DrawPart(piece, &part, cull, false, vertices);
  }
}

// A historic arena's shot clocks stand on the floor by the court's corners: the first four pieces
// of a model of their own, which the scene tree draws as its extra pieces. The chain, for the
// clock's digits; null elsewhere.
MODELPIECE* SetupShotClockStands() {
  std::fill(std::begin(g_shotClockStands), std::end(g_shotClockStands), nullptr);
  MODEL* model = GAMESETUP.historicarena ? RENDINIT_Model(kSlotShotClocks) : nullptr;
  if (!model || !model->First()) return nullptr;
  ARENA_SetFadeHeight(DETAILSVARS.refother);
  ARENA_FadeReflections(model->First());
  ARENA_SetFadeHeight();
  int stand = 0;
  for (MODELPIECE* piece = model->First(); piece && stand < kExtraPieces; piece = piece->next) {
    ARENA_ClassifyPiece(piece, nullptr);
    g_shotClockStands[stand++] = piece;
  }
  TEXTURES_AssignModel(model,
                       static_cast<const SHAPEFILE*>(RENDINIT_SideBlock(kSideBackboardShapes)),
                       static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotBackboardShapes)));
  return model->First();
}

}  // namespace

void BASKET_Split() {
  std::fill(g_basketSlots, g_basketSlots + kBasketSlots, nullptr);
  BASKET_FreeShotClock();
  if (Outdoor()) return SplitOutdoor();
  MODEL* model = RENDINIT_Model(kSlotBackboard);
  if (!model) return;
  for (MODELPIECE& piece : model->pieces) {
    piece.flags |= model::kDeferred;
    const int slot = SlotOfName(piece.name);
    if (slot < 0) continue;
    if (slot == kBasketGlass) piece.flags |= model::kAntialias;
    g_basketSlots[slot] = g_basketSlots[slot + kBasketSlotsAnEnd] = &piece;
  }
  // Each slot is drawn alone, with the end's matrix; its image in the floor fades as the boards'.
  for (MODELPIECE& piece : model->pieces) piece.next = nullptr;
  TEXTURES_AssignModel(
      model, static_cast<const SHAPEFILE*>(RENDINIT_SideBlock(kSideBackboardShapes)), nullptr);
  FindGlint(*model);
  FixArenaColours();
  ARENA_SetFadeHeight(DETAILSVARS.refboard);
  for (int slot = 0; slot < kBasketSlotsAnEnd; ++slot)
    if (g_basketSlots[slot]) ARENA_FadeReflections(g_basketSlots[slot]);
  ARENA_SetFadeHeight();
  MODELPIECE* stands = SetupShotClockStands();
  BASKET_SetupShotClock(stands ? stands : g_basketSlots[kBasketRing]);
}

void BASKET_UpdateMatrices() {
  const VIEW& view = View_Current();
  for (int end = 0; end < kEnds; ++end) {
    EndView& out = g_ends[end];
    // The model stands at +z: as it is for the end there, turned half round for the other. A
    // mirror would show the shot clock's digits backwards; only the outdoor court, whose ends
    // have pieces of their own and no clock, is drawn through one.
    out.mirrored = GAMESETUP.courtflag != 0;
    out.matrix = view.matrix;
    if (out.mirrored) out.matrix.row[0] = out.matrix.row[0] * -1.0f;
    if (end == 1 && !out.mirrored) {
      out.matrix.row[0] = out.matrix.row[0] * -1.0f;
      out.matrix.row[2] = out.matrix.row[2] * -1.0f;
    }
    out.translation = view.translation;
    out.raised = out.translation + VECTOR3{0, Shake_Displacement(end), 0} * view.matrix;
    const int slots = BASKET_SlotsAnEnd();
    for (int slot = 0; slot < slots; ++slot) {
      const int item = kItemFirstBasket + end * slots + slot;
      const MODELPIECE* piece = g_basketSlots[end * slots + slot];
      g_itemKeys[item] = piece ? DepthKey(out, piece->centre) : kHiddenKey;
    }
  }
}

int BASKET_SlotsAnEnd() { return Outdoor() ? int{kOutdoorSlotsAnEnd} : int{kBasketSlotsAnEnd}; }

void BASKET_DrawPiece(int end, int slot, int pass) {
  if (Outdoor() || end < 0 || end >= kEnds || slot < 0 || slot >= kBasketSlotsAnEnd) return;
  MODELPIECE* piece = g_basketSlots[end * kBasketSlotsAnEnd + slot];
  if (!piece || (piece->flags & model::kHidden)) return;
  if (slot >= kBasketPole && slot <= kBasketFrame && FrameHidden(end)) return;
  BendBars(end, slot, pass);
  const EndView& view = g_ends[end];
  const bool moves_whole = pass != 1 && (slot == kBasketGlass || slot == kBasketRing);
  const VECTOR3& translation = moves_whole ? view.raised : view.translation;
  MATRIX3 matrix = view.matrix;
  bool mirrored = view.mirrored;
  if (pass == 1) {
    matrix.row[1] = matrix.row[1] * -1.0f;
    mirrored = !mirrored;
  }
  GEOM_setrotation(&matrix);
  GEOM_settranslation(&translation);
  // The glint over the glass, where the sorted drawing leaves it to its own pass; that pass draws
  // nothing else.
  if (slot == kBasketGlass && g_glint.piece && DETAILSVARS.glassreflect &&
      (!StateSort_IsOn() || pass == 2)) {
    BASKET_PrepareGlint(*g_glint.piece, end, g_glint.u, g_glint.v);
    if (pass != 1) DrawEntry(g_glint.piece, pass, mirrored);
  }
  if (pass != 2 || slot != kBasketGlass) DrawEntry(piece, pass, mirrored);
  DEFER_Flush();
  RENDER_LoadViewMatrix();
}

void BASKET_DrawOutdoorPiece(int end, int slot) {
  if (!Outdoor() || end < 0 || end >= kEnds || slot < 0 || slot >= kOutdoorSlotsAnEnd) return;
  MODELPIECE* piece = g_basketSlots[end * kOutdoorSlotsAnEnd + slot];
  if (!piece || (slot != kOutdoorBoard && !DETAILSVARS.BB_stands)) return;
  // Each end has a strut of its own, bent only while its own end shakes.
  BendFor(end, slot == kOutdoorStrut);
  const VECTOR3 eye = RENDER_CameraEye();
  const bool in_the_way = InTheWay(end, eye);
  const float seen = std::fabs(eye.x) * kFadeByDistance * 127 + 128;
  SetAlpha(*piece, in_the_way ? static_cast<uint32_t>(std::min(seen, 255.0f)) : 0xFFu);
  const EndView& view = g_ends[end];
  GEOM_setrotation(&view.matrix);
  GEOM_settranslation(slot == kOutdoorBoard ? &view.raised : &view.translation);
  const bool keeps_depth = !(in_the_way && StateSort_IsOn());
  if (!keeps_depth) RENDER_SetState(braxel::kDepthWrite, 0);
  const ModelCull cull = view.mirrored ? kCullAlwaysReversed : kCullAlwaysNormal;
  if (g_bSoftDriver && slot == kOutdoorBoard) {
    DrawBoardInHalves(piece, end == 0 ? eye.z > kBoardPlane : eye.z < -kBoardPlane, cull);
  } else {
    MODEL_DrawEntry({.piece = piece, .cull = cull});
  }
  DEFER_Flush();
  if (!keeps_depth) RENDER_SetState(braxel::kDepthWrite, 1);
  RENDER_LoadViewMatrix();
}
