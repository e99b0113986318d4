// The indoor arenas: for every team with a home court, the neutral and the all-star arena, the
// court, walls and roof ("<code>crt.bin"), and the basket that the match draws at both ends; the
// old hall of the historic teams, with its basket and the shot clocks on the floor; and the two
// outdoor playgrounds of one-on-one with the baskets of their own that stand at either end.
//
// Space is the renderer's: 64 units a foot, x across the court, y up, z along it, the baskets at
// -z and +z. The basket is built for the end at +z; the match mirrors it for the other.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "game/state/court.h"
#include "mkdata/builders/backboard.h"
#include "mkdata/builders/balls.h"
#include "mkdata/builders/looks.h"
#include "mkdata/builders/overlay_art.h"
#include "mkdata/builders/scoreboard.h"
#include "mkdata/builders/stands.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/formats/archive.h"
#include "mkdata/formats/model_file.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/league/teams.h"
#include "mkdata/mesh/fields.h"
#include "mkdata/mesh/shapes.h"
#include "mkdata/mesh/surface.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr float kUnitsPerCourtUnit = 8;  // a court unit is an eighth of a foot
constexpr float kFoot = 64;
constexpr float kInch = kFoot / 12;
constexpr float kLineWidth = 2 * kInch;
constexpr float kHalfLength = kCourtHalfLength * kUnitsPerCourtUnit;  // 3008
constexpr float kHalfWidth = kCourtHalfWidth * kUnitsPerCourtUnit;    // 1600
constexpr float kRimZ = kRimX * kUnitsPerCourtUnit;
constexpr float kBoardZ = kBackboardX * kUnitsPerCourtUnit;
constexpr int kArcSteps = 48;
constexpr uint32_t kArenaPadding = 0xFF0000FF;

float Units(int32_t court_units) { return static_cast<float>(court_units) * kUnitsPerCourtUnit; }

struct Look {
  std::map<std::string, uint32_t> colours;
  float falloff = 0;        // indoors
  float night = 1;          // how bright the night court is under its lamps
  float night_falloff = 0;  // and how much darker its corners are

  uint32_t operator[](const std::string& name) const {
    const auto found = colours.find(name);
    if (found == colours.end()) throw std::runtime_error("arena/courts.txt: no colour " + name);
    return found->second;
  }
};

Look ReadLook() {
  Look look;
  const std::map<std::string, float Look::*> shares = {{"falloff", &Look::falloff},
                                                       {"night", &Look::night},
                                                       {"night_falloff", &Look::night_falloff}};
  for (const Row& row : ReadRows("arena/courts.txt", Split::kBars)) {
    row.ExpectSize(2);
    if (const auto share = shares.find(row[0]); share != shares.end()) {
      look.*(share->second) = static_cast<float>(row.Int(1, 0, 100)) / 100;
    } else {
      look.colours[row[0]] = Colour(row, 1);
    }
  }
  return look;
}

// The old hall of the historic teams: each colour that has an "old_" namesake takes it.
Look OldHall(const Look& look) {
  Look old = look;
  for (auto& [name, colour] : old.colours)
    if (const auto found = look.colours.find("old_" + name); found != look.colours.end())
      colour = found->second;
  return old;
}

uint32_t Packed(const struct Colour& colour) {
  const auto byte = [](double share) {
    return static_cast<uint32_t>(std::clamp(std::lround(share * 255), 0L, 255L));
  };
  return 0xFF000000u | byte(colour.red) << 16 | byte(colour.green) << 8 | byte(colour.blue);
}

// The colour at a share of its brightness, its alpha kept.
uint32_t Shaded(uint32_t colour, float share) {
  uint32_t out = colour & 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const float channel = static_cast<float>((colour >> shift) & 0xFF) * share;
    out |= static_cast<uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
  }
  return out;
}

// The colour as the roof lights leave it at a place on the floor: brightest at centre court.
uint32_t Lit(uint32_t colour, float x, float z, float falloff) {
  const float reach = std::hypot(x / (kHalfWidth * 1.6f), z / (kHalfLength * 1.3f));
  return Shaded(colour, 1 - falloff * std::min(1.0f, reach * reach));
}

// A flat face at a height, facing up, in the order given or the other way round.
void AddFlat(Piece& piece, Part& part, std::array<VECTOR3, 4> corners, uint32_t colour,
             float falloff) {
  VECTOR3 normal;
  VECTOR_cross(corners[2] - corners[0], corners[1] - corners[0], &normal);
  if (normal.y < 0) std::reverse(corners.begin(), corners.end());
  Quad quad;
  for (int i = 0; i < 4; ++i) {
    Vertex vertex;
    vertex.position = corners[i];
    vertex.colour = Lit(colour, corners[i].x, corners[i].z, falloff);
    quad[i] = static_cast<int>(piece.vertices.size());
    piece.vertices.push_back(vertex);
  }
  part.quads.push_back(quad);
}

void AddRectangle(Piece& piece, Part& part, float x0, float z0, float x1, float z1, float y,
                  uint32_t colour, float falloff) {
  AddFlat(piece, part, {{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}}, colour, falloff);
}

// A painted band round a centre from one angle to another (0 along +z, turning to +x), between
// two radii.
void AddArc(Piece& piece, Part& part, float cx, float cz, float inner, float outer, float from,
            float to, uint32_t colour, float falloff) {
  const auto at = [&](float radius, float angle) {
    return VECTOR3{cx + radius * std::sin(angle), 0, cz + radius * std::cos(angle)};
  };
  const int steps =
      std::max(4, static_cast<int>(kArcSteps * std::abs(to - from) / std::numbers::pi));
  for (int i = 0; i < steps; ++i) {
    const float a = from + (to - from) * i / steps, b = from + (to - from) * (i + 1) / steps;
    AddFlat(piece, part, {at(inner, a), at(inner, b), at(outer, b), at(outer, a)}, colour, falloff);
  }
}

Part& NewPart(Piece& piece, const char* material) {
  Part& part = piece.parts.emplace_back();
  part.material = material;
  return part;
}

// The arena's background is drawn first, in order, without the depth buffer.
Part& NewBackgroundPart(Piece& piece, const char* material) {
  Part& part = NewPart(piece, material);
  part.tags = {"bothsides"};
  return part;
}

// The floor round the court, which runs under the stands. A square that lies wholly on the court
// keeps its corners, from which a card's floor takes its box and its colour, but draws nothing:
// the court's boards, opaque and drawn after it in the same plane, cover every pixel of it.
Piece Surround(const Look& look) {
  Piece piece{.name = "aann8surround"};
  Part& part = NewBackgroundPart(piece, "oapr");
  constexpr float kX = kHalfWidth + 12 * kFoot, kZ = kHalfLength + 14 * kFoot;
  constexpr float kStep = 8 * kFoot;
  for (float x = -kX; x < kX; x += kStep)
    for (float z = -kZ; z < kZ; z += kStep) {
      const float x1 = std::min(x + kStep, kX), z1 = std::min(z + kStep, kZ);
      AddRectangle(piece, part, x, z, x1, z1, 0, look["apron"], look.falloff);
      if (x >= -kHalfWidth && x1 <= kHalfWidth && z >= -kHalfLength && z1 <= kHalfLength)
        part.quads.pop_back();
    }
  return piece;
}

// What the court is laid in: boards of two shades along it, and how much darker the far corners
// are.
struct Floor {
  uint32_t light, dark;
  float falloff;
};

// The floor, the key in the home colour, the logo's circle and the painted lines.
Piece Court(const Look& look, const Floor& floor, uint32_t home, uint32_t trim) {
  Piece piece{.name = "aann6court"};
  const float falloff = floor.falloff;
  Part& wood = NewBackgroundPart(piece, "ocrt");
  constexpr int kPlanks = 25;  // two feet each, along the court
  constexpr float kSection = 8 * kFoot;
  const float key_x = Units(kKeyHalfWidth), free_throw_z = Units(kFreeThrowX);
  // A section that lies wholly in a key is not laid: the key's paint, opaque and drawn after the
  // wood in the same plane, covers every pixel of it.
  const auto in_key = [&](float x0, float z0, float x1, float z1) {
    return x0 >= -key_x && x1 <= key_x &&
           ((z0 >= free_throw_z && z1 <= kHalfLength) ||
            (z0 >= -kHalfLength && z1 <= -free_throw_z));
  };
  for (int plank = 0; plank < kPlanks; ++plank) {
    const float x0 = -kHalfWidth + plank * 2 * kFoot, x1 = x0 + 2 * kFoot;
    const uint32_t colour = plank % 2 ? floor.light : floor.dark;
    for (float z = -kHalfLength; z < kHalfLength; z += kSection) {
      const float z1 = std::min(z + kSection, kHalfLength);
      if (!in_key(x0, z, x1, z1)) AddRectangle(piece, wood, x0, z, x1, z1, 0, colour, falloff);
    }
  }
  Part& paint = NewBackgroundPart(piece, "okey");
  for (float end : {1.0f, -1.0f}) {
    AddRectangle(piece, paint, -key_x, end * free_throw_z, key_x, end * kHalfLength, 0, home,
                 falloff);
  }
  constexpr float kCircle = 6 * kFoot;
  AddArc(piece, paint, 0, 0, 0, kCircle, 0, 2 * std::numbers::pi, home, falloff);
  AddArc(piece, paint, 0, 0, 0, 3 * kFoot, 0, 2 * std::numbers::pi, trim, falloff);

  Part& lines = NewBackgroundPart(piece, "olin");
  const uint32_t white = look["line"];
  const float w = kLineWidth;
  // Sidelines, baselines and the half-court line.
  AddRectangle(piece, lines, -kHalfWidth, -kHalfLength, -kHalfWidth + w, kHalfLength, 0, white,
               falloff);
  AddRectangle(piece, lines, kHalfWidth - w, -kHalfLength, kHalfWidth, kHalfLength, 0, white,
               falloff);
  AddRectangle(piece, lines, -w / 2, 0, w / 2, 0, 0, white, falloff);
  AddRectangle(piece, lines, -kHalfWidth, -w / 2, kHalfWidth, w / 2, 0, white, falloff);
  AddArc(piece, lines, 0, 0, kCircle - w, kCircle, 0, 2 * std::numbers::pi, white, falloff);
  const float three = Units(kThreePointRadius), corner = Units(kThreePointCorner);
  const float restricted = Units(kRestrictedRadius);
  for (float end : {1.0f, -1.0f}) {
    const float rim_z = end * kRimZ, base_z = end * kHalfLength, line_z = end * free_throw_z;
    AddRectangle(piece, lines, -kHalfWidth, base_z, kHalfWidth, base_z - end * w, 0, white,
                 falloff);
    // The key's sides and its free-throw line, and the circle above it.
    for (float side : {-1.0f, 1.0f})
      AddRectangle(piece, lines, side * key_x, line_z, side * (key_x - w), base_z, 0, white,
                   falloff);
    AddRectangle(piece, lines, -key_x, line_z, key_x, line_z + end * w, 0, white, falloff);
    const float facing = end > 0 ? std::numbers::pi : 0;  // towards half court
    AddArc(piece, lines, 0, line_z, kCircle - w, kCircle, facing - std::numbers::pi / 2,
           facing + std::numbers::pi / 2, white, falloff);
    AddArc(piece, lines, 0, rim_z, restricted - w, restricted, facing - std::numbers::pi / 2,
           facing + std::numbers::pi / 2, white, falloff);
    // The arc meets the corner lines where it is 22 feet from the rim's line.
    const float spread = std::asin(std::min(1.0f, corner / three));
    AddArc(piece, lines, 0, rim_z, three - w, three, facing - spread, facing + spread, white,
           falloff);
    const float meet = rim_z - end * three * std::cos(spread);
    for (float side : {-1.0f, 1.0f})
      AddRectangle(piece, lines, side * corner, meet, side * (corner + w), base_z, 0, white,
                   falloff);
  }
  return piece;
}

// The walls round the floor and the roof over it, facing in.
Piece Walls(const Look& look) {
  Piece piece{.name = "aann5walls"};
  Part& part = NewBackgroundPart(piece, "owal");
  constexpr float kX = kHalfWidth + 60 * kFoot, kZ = kHalfLength + 60 * kFoot;
  constexpr float kHigh = 70 * kFoot;
  const VECTOR3 corners[4] = {{-kX, 0, -kZ}, {kX, 0, -kZ}, {kX, 0, kZ}, {-kX, 0, kZ}};
  for (int i = 0; i < 4; ++i) {
    const VECTOR3& a = corners[i];
    const VECTOR3& b = corners[(i + 1) % 4];
    AddSurface(piece, part, Painted(Panel(b, a - b, {0, kHigh, 0}), look["wall"]));
  }
  Part& roof = NewBackgroundPart(piece, "orof");
  AddSurface(piece, roof,
             Painted(Panel({-kX, kHigh, kZ}, {2 * kX, 0, 0}, {0, 0, -2 * kZ}), look["roof"]));
  return piece;
}

Piece BoxPiece(const char* name, const char* material, const VECTOR3& low, const VECTOR3& high,
               uint32_t colour) {
  Piece piece{.name = name};
  AddSurface(piece, NewPart(piece, material), Painted(Box(low, high), colour));
  return piece;
}

// A shot clock whose foot stands at `base`, its face towards the court's middle from the end at
// +z (`end` 1) or -z (-1).
constexpr float kClockHalf = 10 * kInch, kClockHigh = 16 * kInch, kClockDeep = 8 * kInch;
void AddShotClock(Piece& piece, const Look& look, const VECTOR3& base, float end) {
  const float x = base.x, y = base.y, z = base.z;
  AddSurface(piece, NewPart(piece, "obbc"),
             Painted(Box({x - kClockHalf, y, z - kClockDeep / 2},
                         {x + kClockHalf, y + kClockHigh, z + kClockDeep / 2}),
                     look["clock"]));
  // The face stands an inch proud of the box, or the two would fight for the same depth. At +z
  // it is laid from +x, as the renderer's mirrored view sees the court's side: so it faces the
  // court and its picture reads from left to right; at -z the other way round.
  const float face_z = z - end * (kClockDeep / 2 + kInch);
  AddSurface(piece, NewPart(piece, "shot"),
             Painted(Panel({x + end * (kClockHalf - 2), y + 2, face_z},
                           {-end * (2 * kClockHalf - 4), 0, 0}, {0, kClockHigh - 4, 0}),
                     0xFFFFFFFF));
}

// The ring round its centre over the court, a tube of sixteen sides.
void AddRing(Piece& piece, Part& part, float z, uint32_t colour) {
  const float rim_y = Units(kRimHeight), radius = Units(kRimRadius);
  constexpr int kRingSides = 16;
  constexpr float kTube = kInch * 0.6f;
  for (int i = 0; i < kRingSides; ++i) {
    const float a = 2 * std::numbers::pi * i / kRingSides;
    const float b = 2 * std::numbers::pi * (i + 1) / kRingSides;
    const VECTOR3 centre = {0, rim_y, z};
    const auto at = [&](float angle, float r, float y) {
      return centre + VECTOR3{r * std::sin(angle), y, r * std::cos(angle)};
    };
    for (const auto& [r0, y0, r1, y1] :
         std::vector<std::array<float, 4>>{{radius + kTube, kTube, radius - kTube, kTube},
                                           {radius + kTube, -kTube, radius + kTube, kTube},
                                           {radius - kTube, -kTube, radius + kTube, -kTube},
                                           {radius - kTube, kTube, radius - kTube, -kTube}}) {
      Surface face;
      for (const VECTOR3& p : {at(a, r0, y0), at(b, r0, y0), at(b, r1, y1), at(a, r1, y1)}) {
        Vertex vertex;
        vertex.position = p;
        vertex.colour = colour;
        face.vertices.push_back(vertex);
      }
      face.triangles = {{0, 2, 1}, {0, 3, 2}};
      AddSurface(piece, part, face);
    }
  }
}

// Where the shot clocks stand: on the board's top edge, or, in the old hall, on the floor.
enum class Clocks { kOnTheBoard, kOnTheFloor };

// The basket at +z: stanchion, padding, arm, the glass with its frame and the ring.
Mesh Basket(const Look& look, Clocks clocks) {
  Mesh mesh;
  const float board_z = kBoardZ;
  const float half = Units(kBackboardHalfWidth);
  const float bottom = Units(kBackboardBottom), top = Units(kBackboardTop);
  constexpr float kPost = 6 * kInch;
  constexpr float kFrame = 2 * kInch;
  const float post_z = kHalfLength + 6 * kFoot;
  // The padded base off the court, the upright and the arm out to the board.
  // The padding is pure blue, which each arena paints in its own colour.
  mesh.pieces.push_back(BoxPiece("aanafbar", "obbc", {-2 * kFoot, 0, post_z - kFoot},
                                 {2 * kFoot, 4 * kFoot, post_z + 3 * kFoot}, kArenaPadding));
  mesh.pieces.push_back(BoxPiece("abnafbar", "obbc", {-kPost, 4 * kFoot, post_z - kPost},
                                 {kPost, top + kFoot, post_z + kPost}, look["steel"]));
  mesh.pieces.push_back(BoxPiece("acnafbar", "obbc", {-kPost, bottom + kFoot, board_z + kInch},
                                 {kPost, bottom + kFoot + 2 * kPost, post_z}, look["steel"]));
  // The frame round the glass.
  Piece frame{.name = "ddnarbar"};
  Part& bars = NewPart(frame, "obbc");
  const uint32_t white = look["frame"];
  for (const auto& [low, high] : std::vector<std::pair<VECTOR3, VECTOR3>>{
           {{-half, bottom, board_z}, {half, bottom + kFrame, board_z + kInch}},
           {{-half, top - kFrame, board_z}, {half, top, board_z + kInch}},
           {{-half, bottom, board_z}, {-half + kFrame, top, board_z + kInch}},
           {{half - kFrame, bottom, board_z}, {half, top, board_z + kInch}},
           // the shooter's square over the ring
           {{-12 * kInch, bottom + 6 * kInch, board_z - 1},
            {12 * kInch, bottom + 8 * kInch, board_z}},
           {{-12 * kInch, bottom + 6 * kInch, board_z - 1},
            {-10 * kInch, bottom + 24 * kInch, board_z}},
           {{10 * kInch, bottom + 6 * kInch, board_z - 1},
            {12 * kInch, bottom + 24 * kInch, board_z}},
           {{-12 * kInch, bottom + 22 * kInch, board_z - 1},
            {12 * kInch, bottom + 24 * kInch, board_z}}})
    AddSurface(frame, bars, Painted(Box(low, high), white));
  mesh.pieces.push_back(frame);
  // The glass, seen through.
  Piece glass{.name = "ccnaglas", .tags = {"sorted"}};
  AddSurface(glass, NewPart(glass, "ogls"),
             Painted(Box({-half, bottom, board_z}, {half, top, board_z + kInch / 2}),
                     (look["glass"] & 0xFFFFFF) | 0x60000000u));
  mesh.pieces.push_back(glass);
  // Its glint, just before it: the glare picture and the flash, each laid from +x so that they
  // face the court, in the colours that a card without blending keeps: a dim glare, no flash.
  Piece glint{.name = "special"};
  for (const auto& [tag, lift, colour] :
       {std::tuple{"emap", 1.0f, 0xFF404040u}, std::tuple{"aglw", 2.0f, 0x00FFFFFFu}})
    AddSurface(
        glint, NewPart(glint, tag),
        Painted(Panel({half, bottom, board_z - lift}, {-2 * half, 0, 0}, {0, top - bottom, 0}),
                colour));
  mesh.pieces.push_back(glint);
  // The ring, and the plate that holds it to the board.
  const float rim_y = Units(kRimHeight), radius = Units(kRimRadius);
  Piece ring{.name = "ffnathre"};
  AddRing(ring, NewPart(ring, "orim"), kRimZ, look["rim"]);
  if (clocks == Clocks::kOnTheBoard) AddShotClock(ring, look, {0, top + kInch, board_z}, 1);
  mesh.pieces.push_back(ring);
  mesh.pieces.push_back(BoxPiece("hhnatrig", "orim",
                                 {-4 * kInch, rim_y - 3 * kInch, kRimZ + radius},
                                 {4 * kInch, rim_y + kInch, board_z}, look["rim"]));
  // The pieces that the floor mirrors carry the second look that its fade darkens.
  for (Piece& piece : mesh.pieces)
    if (piece.name.size() > 3 && piece.name[3] == 'a') piece.second = piece.vertices;
  return mesh;
}

// The old hall's four shot clocks, each on a post by a corner of the court, beyond the baseline:
// the two at +z first. The floor mirrors them.
Mesh ShotClockStands(const Look& look) {
  Mesh mesh;
  constexpr float kPost = 2 * kInch, kHigh = 7 * kFoot;
  const float x = kHalfWidth - 2 * kFoot, z = kHalfLength + 3 * kFoot;
  int stand = 0;
  for (float end : {1.0f, -1.0f})
    for (float side : {1.0f, -1.0f}) {
      Piece piece{.name = "aana0shotclock" + std::to_string(stand++)};
      const VECTOR3 foot = {side * x, 0, end * z};
      AddSurface(piece, NewPart(piece, "obbc"),
                 Painted(Box(foot - VECTOR3{kPost, 0, kPost}, foot + VECTOR3{kPost, kHigh, kPost}),
                         look["steel"]));
      AddShotClock(piece, look, foot + VECTOR3{0, kHigh, 0}, end);
      piece.second = piece.vertices;
      mesh.pieces.push_back(std::move(piece));
    }
  return mesh;
}

// The playgrounds: one by day under the sun ("rd"), one at night under two lamp posts ("nt").
// Their model is drawn in order, what lies behind first: the sky, the asphalt, the houses round
// the block, the court with its run-off and the lamp posts; the baskets are the game's outdoor
// layout.
constexpr float kSkyX = kHalfWidth + 150 * kFoot, kSkyZ = kHalfLength + 150 * kFoot;
constexpr float kSkyHigh = 240 * kFoot;
constexpr float kRunOff = 6 * kFoot;
constexpr float kYardX = kHalfWidth + 20 * kFoot, kYardZ = kHalfLength + 22 * kFoot;
// Where the night court's lights hang, on the side of -x, where the cameras are not, high over the
// run-off near each basket, so that the baskets' shadows fall on the court.
constexpr float kLampX = 2400, kLampY = 2000, kLampZ = 2200;

struct Outdoors {
  const Look& look;
  bool night;

  // By day everything keeps its colour; at night it is darker, and darker still away from the
  // lamps at half court.
  uint32_t At(uint32_t colour, float x, float z) const {
    if (!night) return colour;
    const float reach = std::min(1.0f, std::hypot(x / (kYardX * 1.3f), z / (kYardZ * 0.9f)));
    return Shaded(colour, look.night * (1 - look.night_falloff * reach * reach));
  }
  uint32_t operator[](const std::string& name) const { return At(look[name], 0, 0); }
};

// A piece with its parts made at once, so that all of them may be filled together.
Piece WithParts(const char* name, std::initializer_list<const char*> materials) {
  Piece piece{.name = name};
  for (const char* material : materials) NewPart(piece, material);
  return piece;
}

// Every vertex from one colour at the bottom to the other at the top.
Surface Graded(Surface surface, uint32_t low, uint32_t high) {
  for (Vertex& vertex : surface.vertices)
    vertex.colour = vertex.position.y > kSkyHigh / 2 ? high : low;
  return surface;
}

// Four walls facing in round the middle, from corner to corner anticlockwise seen from above.
std::array<std::pair<VECTOR3, VECTOR3>, 4> Sides(float x, float z) {
  const VECTOR3 corners[4] = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
  std::array<std::pair<VECTOR3, VECTOR3>, 4> sides;
  for (int i = 0; i < 4; ++i) sides[i] = {corners[i], corners[(i + 1) % 4]};
  return sides;
}

Piece Sky(const Outdoors& out) {
  Piece piece{.name = "aann8sky"};
  Part& part = NewBackgroundPart(piece, "osky");
  const uint32_t low = out.look[out.night ? "sky_night_low" : "sky_day_low"];
  const uint32_t high = out.look[out.night ? "sky_night" : "sky_day"];
  for (const auto& [a, b] : Sides(kSkyX, kSkyZ))
    AddSurface(piece, part, Graded(Panel(b, a - b, {0, kSkyHigh, 0}), low, high));
  AddSurface(
      piece, part,
      Painted(Panel({-kSkyX, kSkyHigh, kSkyZ}, {2 * kSkyX, 0, 0}, {0, 0, -2 * kSkyZ}), high));
  return piece;
}

// The asphalt from the court's run-off out to the sky, in squares of two shades.
Piece Ground(const Outdoors& out) {
  Piece piece{.name = "aann4ground"};
  Part& part = NewBackgroundPart(piece, "oasp");
  constexpr float kStep = 24 * kFoot;
  constexpr float kInnerX = kHalfWidth + kRunOff, kInnerZ = kHalfLength + kRunOff;
  int cell = 0;
  for (float x = -kSkyX; x < kSkyX; x += kStep)
    for (float z = -kSkyZ; z < kSkyZ; z += kStep, ++cell) {
      const float x1 = std::min(x + kStep, kSkyX), z1 = std::min(z + kStep, kSkyZ);
      const uint32_t colour = out.look[cell % 3 ? "asphalt" : "asphalt_dark"];
      // The court's own piece covers its middle; the cells round it are cut to its edge.
      const auto add = [&](float a0, float c0, float a1, float c1) {
        if (a1 <= a0 || c1 <= c0) return;
        const float mx = (a0 + a1) / 2, mz = (c0 + c1) / 2;
        AddRectangle(piece, part, a0, c0, a1, c1, 0, out.At(colour, mx, mz), 0);
      };
      if (x1 <= -kInnerX || x >= kInnerX || z1 <= -kInnerZ || z >= kInnerZ) {
        add(x, z, x1, z1);
        continue;
      }
      add(x, z, x1, -kInnerZ);
      add(x, kInnerZ, x1, z1);
      add(x, std::max(z, -kInnerZ), -kInnerX, std::min(z1, kInnerZ));
      add(kInnerX, std::max(z, -kInnerZ), x1, std::min(z1, kInnerZ));
    }
  return piece;
}

// The houses round the block, a row beyond each side of the yard, their windows towards the
// court: dark by day, lit at night.
Piece Houses(const Outdoors& out) {
  Piece piece = WithParts("aann8houses", {"ohse", "ownd"});
  Part &walls = piece.parts[0], &windows = piece.parts[1];
  const char* const kWalls[] = {"brick", "stucco", "slate", "brick", "slate", "stucco", "stucco"};
  const VECTOR3 up = {0, 1, 0};
  int house = 0;
  // Each row from its first corner along to its next, its front that far out from the court.
  for (const auto& [a, b] : Sides(kYardX + 60 * kFoot, kYardZ + 60 * kFoot)) {
    const VECTOR3 run = b - a;
    const float length = std::hypot(run.x, run.z);
    const VECTOR3 along = run * (1 / length);
    VECTOR3 outward;
    VECTOR_cross(up, along, &outward);
    for (float start = 0; start < length;) {
      const float width = (40 + 9 * (house * 7 % 5)) * kFoot;
      const float high = (24 + 11 * (house * 3 % 4)) * kFoot;
      const float used = std::min(width, length - start);
      const VECTOR3 front = a + along * start;
      const VECTOR3 corners[2] = {front, front + along * used + outward * (40 * kFoot)};
      const VECTOR3 low = {std::min(corners[0].x, corners[1].x), 0,
                           std::min(corners[0].z, corners[1].z)};
      const VECTOR3 top = {std::max(corners[0].x, corners[1].x), high,
                           std::max(corners[0].z, corners[1].z)};
      const VECTOR3 middle = (low + top) * 0.5f;
      AddSurface(piece, walls,
                 Painted(Box(low, top), out.At(out.look[kWalls[house % 7]], middle.x, middle.z)));
      // Rows of windows a foot before the front; seen from the court, `along` runs to the left.
      const uint32_t glass = out.look[out.night ? "window_night" : "window_day"];
      for (float y = 6 * kFoot; y + 6 * kFoot < high; y += 11 * kFoot)
        for (float x = 5 * kFoot; x + 9 * kFoot < used; x += 10 * kFoot) {
          const bool lit = !out.night || (house + static_cast<int>(x + y)) % 3 != 0;
          const VECTOR3 corner = front + along * x - outward * kFoot;
          AddSurface(
              piece, windows,
              Painted(Panel(corner + VECTOR3{0, y, 0}, along * (4 * kFoot), {0, 5 * kFoot, 0}),
                      lit ? glass : out.look["window_day"]));
        }
      start += used + 3 * kFoot;
      ++house;
    }
  }
  return piece;
}

// A lamp post on the far side of the court from the cameras, its arm out over the sideline and
// its lamp at `z` along the court, where the night court's light hangs: the lamp itself is the
// piece that the game takes the light's place from (the low corner of its box), the post and arm
// another, named so that both go with the lamp where a camera would see them in its way.
std::vector<Piece> LampPost(const Outdoors& out, float z, const char* name, const char* post_name) {
  Piece steel = WithParts(post_name, {"olmp"});
  Piece lamp = WithParts(name, {"olit"});
  const float post = kLampX + 4 * kFoot;
  const auto box = [&](Piece& piece, float x0, float y0, float x1, float y1, float half_z,
                       uint32_t colour) {
    AddSurface(piece, piece.parts[0],
               Painted(Box({-x1, y0, z - half_z}, {-x0, y1, z + half_z}), colour));
  };
  box(steel, post - 5 * kInch, 0, post + 5 * kInch, kLampY + 2 * kFoot, 5 * kInch,
      out["lamp_post"]);
  box(steel, kLampX, kLampY + kFoot, post, kLampY + 18 * kInch, 3 * kInch, out["lamp_post"]);
  box(lamp, kLampX - 14 * kInch, kLampY, kLampX + 14 * kInch, kLampY + kFoot, 10 * kInch,
      out.look[out.night ? "lamp_on" : "lamp_off"]);
  std::vector<Piece> pieces;
  pieces.push_back(std::move(steel));
  pieces.push_back(std::move(lamp));
  return pieces;
}

// The playgrounds' baskets, the game's outdoor layout ("obbd.bin"): at each end the board with
// its painted square and the ring, the strut out to it and the pole behind the baseline, three
// pieces named by what they are from their fourth character, the end at -z with 'e' for their
// third. Their colours are their pictures in each court's own file, so that the night court's
// are darker; what they are made with is white. The board's own part comes first: the software
// driver draws the rest of it after it or, from behind, before it.
constexpr const char* kBoardPicture = "abak";
constexpr const char* kLinePicture = "alin";
constexpr const char* kPolePicture = "apol";
constexpr const char* kRimPicture = "arim";

Mesh OutdoorBaskets() {
  Mesh mesh;
  const float half = Units(kBackboardHalfWidth);
  const float bottom = Units(kBackboardBottom), top = Units(kBackboardTop);
  constexpr float kPole = 5 * kInch;
  const float pole_z = kHalfLength + 3 * kFoot;
  const float rim_y = Units(kRimHeight), radius = Units(kRimRadius);
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  for (float end : {1.0f, -1.0f}) {
    const std::string code = end > 0 ? "aan" : "aae";
    Piece board{.name = code + "back"}, strut{.name = code + "strut"}, pole{.name = code + "pole"};
    // A box between two depths along the court, measured towards this end.
    const auto box = [&](Piece& piece, Part& part, float x0, float y0, float z0, float x1, float y1,
                         float z1) {
      AddSurface(piece, part,
                 Painted(Box({x0, y0, std::min(end * z0, end * z1)},
                             {x1, y1, std::max(end * z0, end * z1)}),
                         kWhite));
    };
    box(pole, NewPart(pole, kPolePicture), -kPole, 0, pole_z - kPole, kPole, top + kFoot,
        pole_z + kPole);
    box(strut, NewPart(strut, kPolePicture), -3 * kInch, bottom + kFoot, kBoardZ + kInch, 3 * kInch,
        bottom + kFoot + 6 * kInch, pole_z - kPole);
    box(board, NewPart(board, kBoardPicture), -half, bottom, kBoardZ, half, top, kBoardZ + kInch);
    Part& lines = NewPart(board, kLinePicture);
    constexpr float kMark = 2 * kInch;
    for (const auto& [x0, y0, x1, y1] : std::vector<std::array<float, 4>>{
             {-half, bottom, half, bottom + kMark},
             {-half, top - kMark, half, top},
             {-half, bottom, -half + kMark, top},
             {half - kMark, bottom, half, top},
             {-12 * kInch, bottom + 6 * kInch, 12 * kInch, bottom + 8 * kInch},
             {-12 * kInch, bottom + 6 * kInch, -10 * kInch, bottom + 24 * kInch},
             {10 * kInch, bottom + 6 * kInch, 12 * kInch, bottom + 24 * kInch},
             {-12 * kInch, bottom + 22 * kInch, 12 * kInch, bottom + 24 * kInch}})
      box(board, lines, x0, y0, kBoardZ - 1, x1, y1, kBoardZ);
    Part& rim = NewPart(board, kRimPicture);
    box(board, rim, -4 * kInch, rim_y - 3 * kInch, kRimZ + radius, 4 * kInch, rim_y + kInch,
        kBoardZ);
    AddRing(board, rim, end * kRimZ, kWhite);
    for (Piece* piece : {&board, &strut, &pole}) mesh.pieces.push_back(std::move(*piece));
  }
  return mesh;
}

// Their pictures for one court, each one colour, as the court lights it.
Bytes OutdoorBasketPictures(const Outdoors& out) {
  ShapeFile shapes;
  for (const auto& [picture, colour] :
       {std::pair{kBoardPicture, "board_outdoor"}, std::pair{kLinePicture, "board_line"},
        std::pair{kPolePicture, "pole"}, std::pair{kRimPicture, "rim"}}) {
    Canvas canvas(8, 8);
    canvas.Rect(0, 0, 8, 8).Fill(Rgb(out[colour] & 0xFFFFFF));
    shapes.Add(picture, canvas, Format::kTrueColour);
  }
  return shapes.Finish();
}

Bytes Playground(const Look& look, bool night) {
  const Outdoors out{look, night};
  Mesh mesh;
  const float falloff = night ? look.night_falloff : 0;
  const Floor paint = {out["playground"], out["playground_dark"], falloff};
  Piece court = Court(look, paint, out["playground_key"], out["playground_trim"]);
  // The run-off round the lines, in a colour of its own, out to the asphalt.
  Part& run_off = NewBackgroundPart(court, "orun");
  constexpr float kX = kHalfWidth + kRunOff, kZ = kHalfLength + kRunOff;
  for (const auto& [x0, z0, x1, z1] :
       std::vector<std::array<float, 4>>{{-kX, -kZ, kX, -kHalfLength},
                                         {-kX, kHalfLength, kX, kZ},
                                         {-kX, -kHalfLength, -kHalfWidth, kHalfLength},
                                         {kHalfWidth, -kHalfLength, kX, kHalfLength}})
    AddRectangle(court, run_off, x0, z0, x1, z1, 0, out["run_off"], falloff);
  mesh.pieces = {Sky(out), Ground(out), Houses(out), std::move(court)};
  for (const auto& [z, lamp, post] : {std::tuple{kLampZ, "aann5lamppost", "aann5stlamppost0"},
                                      std::tuple{-kLampZ, "aann5lamppost1", "aann5stlamppost1"}})
    for (Piece& piece : LampPost(out, z, lamp, post)) mesh.pieces.push_back(std::move(piece));
  return WriteModel(ModelFromMesh(mesh));
}

}  // namespace

void BuildArenas() {
  const Look look = ReadLook();
  std::vector<ArchiveEntry> courts;
  const Look old_hall = OldHall(look);
  const auto add_court = [&](const Look& hall, const std::string& code, uint32_t home,
                             uint32_t trim) {
    Mesh mesh;
    // Drawn in this order without depth: what lies behind first.
    const Floor wood = {hall["wood"], hall["wood_dark"], hall.falloff};
    mesh.pieces = {Walls(hall), Surround(hall), Court(hall, wood, home, trim)};
    courts.push_back({code + "crt.bin", WriteModel(ModelFromMesh(mesh))});
    courts.push_back({code + "bbd.fsh", BackboardShapes(home, trim)});
  };
  std::vector<std::string> eras;
  for (const Team& team : ReadTeams()) {
    if (team.row.TEAMCODE == kHistoricalTeam) {
      // The old hall, in the colours of the decade's team.
      add_court(old_hall, team.FileCode(), Packed(team.primary), Packed(team.secondary));
      eras.push_back(team.FileCode());
    } else if (team.row.location.STADIUM[0]) {
      add_court(look, team.FileCode(), Packed(team.primary), Packed(team.secondary));
    }
  }
  // The neutral arena, which a side without a court of its own also takes, and the all-star.
  add_court(look, "xx", 0xFF7A1F1F, 0xFFE0C060);
  add_court(look, "x1", 0xFF1F3F8A, 0xFFD8D8E0);
  for (ArchiveEntry& entry : UniformFiles()) courts.push_back(std::move(entry));
  for (ArchiveEntry& entry : BoardCrestFiles()) courts.push_back(std::move(entry));
  WriteData("teamdata", "teamdata.viv", Archive(courts));

  const Bytes basket = WriteModel(ModelFromMesh(Basket(look, Clocks::kOnTheBoard)));
  const Bytes old_basket = WriteModel(ModelFromMesh(Basket(old_hall, Clocks::kOnTheFloor)));
  std::vector<ArchiveEntry> common = {
      {"bbdhw.bin", basket},
      {"bbd.bin", basket},
      {"histbbd.bin", old_basket},
      {"hsftbbd.bin", old_basket},
      {"histshot.bin", WriteModel(ModelFromMesh(ShotClockStands(look)))}};
  for (ArchiveEntry& entry : StandsFiles(eras)) common.push_back(std::move(entry));
  for (ArchiveEntry& entry : ScoreboardFiles()) common.push_back(std::move(entry));
  ShapeFile common_shapes;
  AddScoreboardGlyphs(common_shapes);
  AddBallShapes(common_shapes);
  AddPlayerMarkShapes(common_shapes);
  AddAimShapes(common_shapes);
  common.push_back({"common.fsh", common_shapes.Finish()});
  for (ArchiveEntry& entry : BallFiles()) common.push_back(std::move(entry));
  // The playgrounds, the software driver's under names of its own, with their baskets.
  for (const auto& [code, night] : {std::pair{"rd", false}, std::pair{"nt", true}}) {
    const Bytes model = Playground(look, night);
    const Bytes pictures = OutdoorBasketPictures({look, night});
    common.push_back({std::string(code) + "crt.bin", model});
    common.push_back({"sft" + std::string(code) + "crt.bin", model});
    common.push_back({std::string(code) + "crt.fsh", pictures});
    common.push_back({"sft" + std::string(code) + "crt.fsh", pictures});
  }
  common.push_back({"obbd.bin", WriteModel(ModelFromMesh(OutdoorBaskets()))});
  for (ArchiveEntry& entry : PlayerLookFiles()) common.push_back(std::move(entry));
  WriteData("miscgame", "common.viv", Archive(common));
}

}  // namespace mkdata
