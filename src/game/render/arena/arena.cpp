#include "game/render/arena/arena.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/render/arena/crowd.h"
#include "game/render/effects/flash.h"
#include "game/render/effects/uvanim.h"
#include "game/render/model/model.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/startup/bench_texture.h"
#include "game/render/startup/resources.h"
#include "game/render/textures/texture_table.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace model;

constexpr int kDescriptorChar = 5;
constexpr uint32_t kBoardFlags = kPerspectiveHint;
constexpr uint32_t kCrowdFlags = kPerspectiveHint | kSoftShade;
constexpr uint32_t kNoNamePartFlag = 0x10;

std::string_view Name(const MODELPIECE* piece) {
  return {piece->name, strnlen(piece->name, kNameBytes)};
}

std::string_view From(const MODELPIECE* piece, size_t at) {
  const std::string_view name = Name(piece);
  return at < name.size() ? name.substr(at) : std::string_view();
}

bool Starts(std::string_view text, std::string_view start) { return text.starts_with(start); }

bool PartNamed(const MODELPART& part, const char* tag) {
  return std::strncmp(part.tag, tag, kTagBytes) == 0;
}

// Every three positions make a glow: at the middle of the triangle's shortest edge, pointing to
// the third corner.
void MakeGlows(MODELPIECE* piece) {
  piece->flags |= kGlowPiece | kNoDepthTest | kLightPiece;
  const int count = piece->vertexcount / 3;
  if (std::ssize(piece->positions) < 3 * count) return;
  std::vector<GLOWRECORD> glows;
  for (int i = 0; i < count; ++i) {
    const VECTOR3 a = piece->positions[3 * i], b = piece->positions[3 * i + 1],
                  c = piece->positions[3 * i + 2];
    const auto squared = [](const VECTOR3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
    const float ab = squared(b - a), bc = squared(c - b), ca = squared(a - c);
    // The edge and the corner across from it.
    VECTOR3 p = c, q = a, far = b;  // CA
    if (ab >= bc ? bc < ca : ab < ca) {
      if (ab >= bc) {
        p = b, q = c, far = a;  // BC
      } else {
        p = a, q = b, far = c;  // AB
      }
    }
    const VECTOR3 centre = (p + q) * 0.5f;
    VECTOR3 direction = far - centre;
    const float length = std::sqrt(squared(direction));
    if (length > 0) direction = direction * (1 / length);
    glows.push_back({centre, {direction.x, direction.y, direction.z}});
  }
  piece->glows = std::move(glows);
  piece->vertexcount = count;
}

// Finds the part-less rules' piece roles; whether a later rule may still apply.
bool ClassifyByKind(MODELPIECE* piece) {
  const char kind = piece->Class();
  const std::string_view descriptor = From(piece, kDescriptorChar);
  const std::string_view kind_and_descriptor = From(piece, kClassChar);
  if (kind == '7' && piece->parts.size() == 1 && piece->parts[0].tag[0] == 0) {
    piece->flags |= kAntialias;
  } else if (kind == '1' || Starts(descriptor, "drn")) {
    if (kind == '1') g_arena.boards = piece;
    piece->flags |= kBoardFlags;
  } else if (kind == '8' && !RENDER_IsFrontEnd()) {
  } else if (Starts(From(piece, kSortKindChar), "nn5lit")) {
    MakeGlows(piece);
  } else if (Starts(descriptor, "light") || Starts(kind_and_descriptor, "5cne")) {
    piece->flags |= kLightPiece;
  } else if (Starts(kind_and_descriptor, "5rig")) {
  } else if (kind == '3') {
    if (!RENDER_IsFrontEnd()) CRDANIM_PreparePiece(piece);
    for (MODELPART& part : piece->parts) {
      if (!DETAILSVARS.crowdanim) {
        part.tag[0] = 0;
      } else if (DETAILSVARS.texturedetail == 0 && Starts(descriptor, "floor") &&
                 PartNamed(part, "tfld")) {
        std::memcpy(part.tag, "tset", kTagBytes);
      }
    }
    piece->flags |= kCrowdFlags;
  } else if (kind == '6') {
    g_arena.courtfloor = piece;
  } else {
    return true;
  }
  return false;
}

// The outdoor court is lit by the sun, or on the night court by its two lamp posts.
void FindOutdoorLight(const MODELPIECE* piece) {
  if (strncasecmp(MATCHSETUP.court_code, "nt", 2) != 0) {
    VECTOR3 sun = {1, -2, 3};
    g_arena.sun = sun * (1 / std::sqrt(14.0f));
    g_arena.sunon = true;
    return;
  }
  const std::string_view descriptor = From(piece, kDescriptorChar);
  const int lamp = Starts(descriptor, "lamppost1") ? 1 : Starts(descriptor, "lamppost") ? 0 : -1;
  if (lamp < 0) return;
  g_arena.lamps[lamp] = piece->box[0];
  g_arena.lampon[lamp] = true;
  g_arena.sunon = false;
}

void Unlink(MODELPIECE* piece, MODELPIECE* previous) {
  if (previous && previous->next == piece) previous->next = piece->next;
}

// 0 for a piece of the west end, 1 for the east; -1 for neither.
int BenchSide(const MODELPIECE* piece) {
  const std::string_view side = From(piece, kDescriptorChar);
  if (side.size() < 4) return -1;
  if (strncasecmp(side.data(), "west", 4) == 0) return 0;
  return strncasecmp(side.data(), "east", 4) == 0 ? 1 : -1;
}

// The benches and their people: in the shoot-out nobody sits there, and the players' reflection
// is drawn only by the floor's own pass.
bool ClassifyBench(MODELPIECE* piece, MODELPIECE* previous) {
  if (Starts(From(piece, 6), "benchonly")) {
    const char end = piece->name[kDescriptorChar];
    if (end == 'w' || end == 'e') g_arena.benches[end == 'w' ? 0 : 1][kBenchEmpty] = piece;
    return true;
  }
  static constexpr struct {
    const char* name;
    BenchPiece role;
  } kRoles[] = {
      {"bench", kBenchWithPlayers}, {"playe", kBenchPlayers}, {"plrre", kBenchReflection}};
  for (const auto& [name, role] : kRoles) {
    if (!Starts(From(piece, 9), name)) continue;
    const int side = BenchSide(piece);
    if (!GAMESETUP.threepoint && side >= 0) g_arena.benches[side][role] = piece;
    if (GAMESETUP.threepoint || role == kBenchReflection) Unlink(piece, previous);
    return true;
  }
  return false;
}

void ClassifyByName(MODELPIECE* piece, MODELPIECE* previous) {
  if (GAMESETUP.courtflag) return FindOutdoorLight(piece);
  if (ClassifyBench(piece, previous)) return;
  const std::string_view kind_and_descriptor = From(piece, kClassChar);
  const bool detailed = DETAILSVARS.texturedetail > 0;
  if (Starts(kind_and_descriptor, "mediapeople")) {
    piece->flags = detailed ? piece->flags & ~kHidden : piece->flags | kHidden;
  } else if (Starts(kind_and_descriptor, "mediastatic")) {
    piece->flags = detailed ? piece->flags | kHidden : piece->flags & ~kHidden;
  }
}

// What each driver draws of its own.
void ApplyDriver(MODELPIECE* piece) {
  const std::string_view name = Name(piece);
  const std::string_view descriptor = From(piece, kDescriptorChar);
  if (!g_bSoftDriver) {
    if (Starts(descriptor, "sft")) piece->flags |= kHidden;
    return;
  }
  const bool first_part_ofta = !piece->parts.empty() && PartNamed(piece->parts[0], "ofta");
  if ((piece->Class() == '2' && name.find("stair") == std::string_view::npos) || first_part_ofta ||
      name == "bonnnfloor")
    piece->flags |= kExactDepth;
  if (Starts(descriptor, "hrd")) piece->flags |= kHidden;
  if (piece->Class() != '3')
    for (MODELPART& part : piece->parts)
      if (part.tag[0] == 0) part.flags |= kNoNamePartFlag;
}

// A lamp or stand that reaches below the court's floor lowers the floor's box to it.
void LowerFloorBox(const MODELPIECE* piece) {
  if (!g_arena.courtfloor || piece->Class() != '5') return;
  VECTOR3& corner = g_arena.courtfloor->box[4];
  corner.y = std::min(corner.y, piece->box[4].y);
}

void ClassifyChain(MODELPIECE* chain) {
  MODELPIECE* previous = nullptr;
  for (MODELPIECE* piece = chain; piece;) {
    MODELPIECE* const next = piece->next;
    ARENA_ClassifyPiece(piece, previous);
    if (previous ? previous->next == piece : true) previous = piece;
    piece = next;
  }
}

MODELPIECE* FirstPiece(MODEL* model) { return model ? model->First() : nullptr; }

// The courtside camera crews: a first piece "flashes" whose every fourth position is a point
// where the stands' cameras flash, then the four crews that the scene tree draws.
void SetupCourtsideCameras() {
  std::fill(std::begin(g_courtsideCameras), std::end(g_courtsideCameras), nullptr);
  FLASH_SetStandPoints(nullptr, 0);
  MODELPIECE* chain = FirstPiece(RENDINIT_Model(kSlotCourtsideCameras));
  if (!chain) return;
  if (strncasecmp(chain->name, "flashes", 7) == 0 && strnlen(chain->name, kNameBytes) == 7) {
    VECTOR3 points[kFlashStandPoints];
    int count = 0;
    for (int i = 0; i < kFlashStandPoints; ++i) {
      const size_t at = static_cast<size_t>(i) * 4;
      if (at < chain->positions.size()) points[count++] = chain->positions[at];
    }
    FLASH_SetStandPoints(points, count);
    g_arena.flashes = chain;
    chain = chain->next;
  }
  for (int i = 0; i < kExtraPieces && chain; ++i, chain = chain->next) {
    g_courtsideCameras[i] = chain;
    ARENA_ClassifyPiece(chain, nullptr);
  }
  if (g_courtsideCameras[0]) ARENA_FadeReflections(g_courtsideCameras[0]);
}

// The boards show the art of the match's kind: the season's, the playoffs' or the finals'.
void PaintBoards() {
  if (!g_arena.boards || g_arena.boards->parts.empty()) return;
  const auto* art = static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotAdBoards));
  SHAPE* shape = art ? SHAPE_entry(art, 0) : nullptr;
  if (!shape) return;
  MODELPART& part = g_arena.boards->parts[0];
  char name[kTagBytes + 1] = {};
  std::memcpy(name, part.tag, kTagBytes);
  part.texture = TEXTURES_Create(shape, name);
}

// The media people behind the baselines work their cameras: four frames up the strip.
void AnimateMediaPeople() {
  if (DETAILSVARS.texturedetail == 0) return;
  UVANIM_SetParams({.frames = 4,
                    .randomdirection = true,
                    .speed = 100,
                    .startdelay = 100,
                    .stepu = 0,
                    .stepv = 0.1254902f,
                    .backup = true});
  const UVANIMFILTER filter = {.firstpart = "tmed"};
  UVANIM_SetFilter(&filter);
  UVANIM_RegisterChain(g_arena.stands);
  UVANIM_SetFilter(nullptr);
}

}  // namespace

void ARENA_ExpandPositions(MODELPIECE* piece) {
  const int total = piece->VertexTotal();
  if (std::ssize(piece->vertices) < total || std::ssize(piece->positions) < piece->vertexcount)
    return;
  int copy = piece->vertexcount;
  for (int i = 0; i < piece->vertexcount; ++i) {
    const VECTOR3& p = piece->positions[i];
    const int copies = i < std::ssize(piece->duplicates) ? piece->duplicates[i] : 0;
    for (int k = -1; k < copies; ++k) {
      const int at = k < 0 ? i : copy++;
      if (at >= total) break;
      piece->vertices[at].x = p.x;
      piece->vertices[at].y = p.y;
      piece->vertices[at].z = p.z;
    }
  }
}

void ARENA_ClassifyPiece(MODELPIECE* piece, MODELPIECE* previous) {
  if (ClassifyByKind(piece)) ClassifyByName(piece, previous);
  LowerFloorBox(piece);
  ApplyDriver(piece);
}

void ARENA_Setup(bool indoor) {
  g_arena = {};
  // The arena's own pictures first, then those of the court record.
  const auto* court_shapes = static_cast<const SHAPEFILE*>(RENDINIT_SideBlock(kSideCourtShapes));
  const auto* record_shapes = static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotCourtShapes));
  ARENA_SetFadeHeight();
  if (indoor) {
    g_arena.background = FirstPiece(RENDINIT_SideModel(kSideCourtModel));
    ARENA_FadeReflections(g_arena.background);
    ClassifyChain(g_arena.background);
  }
  MODEL* stands = RENDINIT_Model(kSlotCourt);
  g_arena.stands = FirstPiece(stands);
  ARENA_FadeReflections(g_arena.stands);
  ClassifyChain(g_arena.stands);
  if (stands) TEXTURES_AssignModel(stands, court_shapes, record_shapes);
  // The players' reflections, taken out of the chain, are drawn on their own, in the picture of
  // their bench's players; the letter of their own tag has the floor add them.
  for (auto& side : g_arena.benches) {
    MODELPIECE* reflection = side[kBenchReflection];
    if (!reflection) continue;
    reflection->next = nullptr;
    const MODELPIECE* players = side[kBenchPlayers];
    if (!players || players->parts.empty()) continue;
    for (MODELPART& part : reflection->parts)
      if (!part.texture) part.texture = players->parts[0].texture;
  }
  RENDINIT_BuildBenchTexture();
  PaintBoards();
  SetupCourtsideCameras();
  if (MODEL* cameras = RENDINIT_Model(kSlotCourtsideCameras))
    TEXTURES_AssignModel(cameras, court_shapes, record_shapes);
  AnimateMediaPeople();
  if (indoor && RENDINIT_SideModel(kSideCourtModel))
    TEXTURES_AssignModelPacked(RENDINIT_SideModel(kSideCourtModel), court_shapes, record_shapes);
  if (g_arena.courtfloor) {
    VECTOR3* box = g_arena.courtfloor->box;
    for (int corner = 5; corner < 8; ++corner) box[corner].y = box[4].y;
  }
  // The floor's box decides what lies on it: out of view, so is all that it contains. On the
  // outdoor court the floor is drawn first, on its own.
  g_arena.playground = g_arena.courtfloor;
  ARENA_ContainInCourt(g_arena.stands);
  if (indoor) g_arena.floorquad = ARENA_MakeFloorPiece(g_arena.background);
}
