// The court's floor as the arena's set-up leaves it: the faded colours of what it mirrors, the
// pieces that stand inside its box, and the single quad drawn under everything.

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/render/arena/arena.h"
#include "game/render/model/model_draw.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace model;

constexpr float kHighFade = 900, kLowFade = 200;
constexpr uint8_t kSoftReflectionAlpha = 0x80;
constexpr uint32_t kFloorQuadFlags = kSingleQuad | kPerspectiveHint;
constexpr uint32_t kWhite = 0xFFFFFFFF;

float g_fadeHeight = kLowFade;

// How quickly a piece's reflection darkens with height: the boards' faster than most, the basket
// stand's slower.
float Divisor(const MODELPIECE& piece) {
  if (std::strncmp(piece.name + kClassChar, "1drn", 4) == 0) return 2;
  if (std::strncmp(piece.name + kClassChar, "hoop", 4) == 0) return 8;
  return 4;
}

uint32_t Faded(uint32_t colour, float share) {
  uint32_t out = colour & 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const float channel = static_cast<float>(colour >> shift & 0xFF) * share;
    out |= static_cast<uint32_t>(std::clamp(std::lround(channel), 0L, 255L)) << shift;
  }
  return out;
}

void FadePiece(MODELPIECE& piece) {
  ARENA_ExpandPositions(&piece);
  if (piece.vertexsets < 2 || std::ssize(piece.vertices) < 2 * piece.VertexTotal()) return;
  const float h = g_fadeHeight, k = Divisor(piece);
  BRAXELVERTEX* first = piece.VertexSet(0);
  BRAXELVERTEX* copy = piece.VertexSet(1);
  for (int i = 0; i < piece.VertexTotal(); ++i) {
    const float y = first[i].y;
    if (g_bSoftDriver) {
      // The software driver draws the image from the first set, seen through by the copy's
      // alpha; as the card's image fades with height so does its: from half strength on the
      // floor to nothing at the fade height. At one strength whatever the height, the white
      // frame round a board lay on the floor far before the basket, where nothing stood over it.
      const float share = y < h ? (h - y) / h : 0;
      const auto alpha = static_cast<uint32_t>(std::lround(kSoftReflectionAlpha * share));
      copy[i].colour = (copy[i].colour & 0xFFFFFF) | alpha << 24;
      continue;
    }
    const float share = y < h ? (h - y) / (k * h) : 0;
    copy[i].colour = (copy[i].colour & 0xFF000000u) | (Faded(first[i].colour, share) & 0xFFFFFF);
  }
}

struct Extent {
  VECTOR3 low, high;
};
Extent ExtentOf(const VECTOR3* box) {
  Extent e{box[0], box[0]};
  for (int i = 1; i < 8; ++i) {
    e.low = {std::min(e.low.x, box[i].x), std::min(e.low.y, box[i].y), std::min(e.low.z, box[i].z)};
    e.high = {std::max(e.high.x, box[i].x), std::max(e.high.y, box[i].y),
              std::max(e.high.z, box[i].z)};
  }
  return e;
}

// Within the floor's box across, along and in height.
bool Inside(const MODELPIECE& piece, const Extent& floor) {
  const Extent p = ExtentOf(piece.box);
  return p.low.x >= floor.low.x && p.high.x <= floor.high.x && p.low.y >= floor.low.y &&
         p.high.y <= floor.high.y && p.low.z >= floor.low.z && p.high.z <= floor.high.z;
}

uint32_t MeanColour(const MODELPIECE& piece) {
  const int count = std::min<int>(piece.VertexTotal(), std::ssize(piece.vertices));
  if (count <= 0) return kWhite;
  uint64_t sum[3] = {};
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += piece.vertices[i].colour >> (8 * c) & 0xFF;
  uint32_t out = 0xFF000000u;
  for (int c = 0; c < 3; ++c) out |= static_cast<uint32_t>(sum[c] / count) << (8 * c);
  return out;
}

struct FloorQuad {
  std::unique_ptr<MODELPIECE> piece;
};
FloorQuad g_floorQuad;

}  // namespace

void ARENA_SetFadeHeight() { ARENA_SetFadeHeight(DETAILSVARS.refother); }
void ARENA_SetFadeHeight(int detail) { g_fadeHeight = detail == 2 ? kHighFade : kLowFade; }
void ARENA_SetFadeHeightTo(float height) { g_fadeHeight = height; }
float ARENA_FadeHeight() { return g_fadeHeight; }

void ARENA_FadeReflections(MODELPIECE* chain) {
  for (MODELPIECE* piece = chain; piece; piece = piece->next) {
    if ((piece->name[kShadingChar] | 0x20) == 'a') FadePiece(*piece);
    if (g_bSoftDriver) MODEL_FlatFaceColours(piece);
  }
}

void ARENA_ContainInCourt(MODELPIECE* chain) {
  const MODELPIECE* floor = g_arena.courtfloor;
  if (!floor) return;
  const Extent box = ExtentOf(floor->box);
  for (MODELPIECE* piece = chain; piece; piece = piece->next) {
    const char kind = piece->Class();
    if ((kind == '5' || kind == '6') && Inside(*piece, box)) piece->flags |= kPlaygroundPiece;
  }
}

MODELPIECE* ARENA_MakeFloorPiece(MODELPIECE* chain) {
  ARENA_FreeFloorPiece();
  if (RENDER_IsFrontEnd() || GAMESETUP.courtflag) return nullptr;
  MODELPIECE* source = chain;
  while (source && source->Class() != '8') source = source->next;
  if (!source) return nullptr;
  auto piece = std::make_unique<MODELPIECE>();
  std::memcpy(piece->name, "aannflor", 8);
  std::copy(std::begin(source->box), std::end(source->box), piece->box);
  piece->centre = source->centre;
  piece->flags = kFloorQuadFlags;
  piece->vertexcount = 4;
  piece->vertexsets = 1;
  piece->duplicates.assign(4, 0);
  // The floor's top face, whatever the order of its box's corners; the wood repeats 7.5 times
  // along the court and 4.5 times across it.
  const Extent e = ExtentOf(source->box);
  const VECTOR3 &low = e.low, &high = e.high;
  const VECTOR3 corners[4] = {{high.x, high.y, high.z},
                              {high.x, high.y, low.z},
                              {low.x, high.y, low.z},
                              {low.x, high.y, high.z}};
  static constexpr float kUv[4][2] = {{7.5f, 4.5f}, {0, 4.5f}, {0, 0}, {7.5f, 0}};
  DTEX_Texture* texture = source->parts.empty() ? nullptr : source->parts[0].texture;
  // Without a picture the quad keeps the colour of the floor that it stands for.
  const uint32_t colour = texture ? kWhite : MeanColour(*source);
  for (int i = 0; i < 4; ++i) {
    piece->positions.push_back(corners[i]);
    BRAXELVERTEX vertex{};
    vertex.x = corners[i].x;
    vertex.y = corners[i].y;
    vertex.z = corners[i].z;
    vertex.colour = colour;
    vertex.u = kUv[i][0];
    vertex.v = kUv[i][1];
    piece->vertices.push_back(vertex);
  }
  piece->clipflags.assign(4, 0);
  MODELPART part{};
  std::memcpy(part.tag, "oflr", kTagBytes);
  part.quads = {0, 1, 2, 3};
  part.texture = texture;
  piece->parts.push_back(std::move(part));
  g_floorQuad.piece = std::move(piece);
  return g_floorQuad.piece.get();
}

void ARENA_FreeFloorPiece() {
  if (g_arena.floorquad == g_floorQuad.piece.get()) g_arena.floorquad = nullptr;
  g_floorQuad.piece.reset();
}

ARENASTATISTICS ARENA_Statistics(const MODELPIECE* chain) {
  ARENASTATISTICS out{};
  for (const MODELPIECE* piece = chain; piece; piece = piece->next) {
    int primitives = 0;
    for (const MODELPART& part : piece->parts)
      primitives += part.TriangleCount() + part.QuadCount();
    out.largestvertices = std::max(out.largestvertices, piece->VertexTotal());
    out.largestprimitives = std::max(out.largestprimitives, primitives);
    out.vertices += piece->VertexTotal();
    out.primitives += primitives;
  }
  return out;
}
