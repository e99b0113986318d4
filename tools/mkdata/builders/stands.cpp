// Four banks of seats rise from the floor round the court to the walls. On their steps sit the
// people, one quad each: pieces of class 3 whose quads are put in groups of neighbours, so that
// the crowd's code can give neighbours other people. Courtside, people stand on the floor. Under
// them the steps come twice: textured with a painted crowd, and plain, for the lower details. The
// two sides' benches stand on the sideline across from the cameras.
//
// Space is the renderer's: 64 units a foot, x across the court, y up, z along it.

#include "mkdata/builders/stands.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/render/model/model.h"
#include "mkdata/draw/spectators.h"
#include "mkdata/formats/model_file.h"
#include "mkdata/formats/palette.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/mesh/mesh.h"
#include "mkdata/mesh/shapes.h"
#include "mkdata/mesh/surface.h"

namespace mkdata {
namespace {

constexpr float kFoot = 64;
constexpr float kCourtHalfWidth = 1600, kCourtHalfLength = 3008;
// How a hall's stands are built: how many rows rise to the walls, and the colour of the plain
// steps.
struct Hall {
  int rows;
  uint32_t steps;
};
constexpr Hall kModernHall = {18, 0xFF2A3358};
constexpr Hall kOldHall = {11, 0xFF5A3C26};  // wooden bleachers under a lower roof
constexpr float kRowDepth = 160, kRowRise = 112;
constexpr float kPersonWidth = 92, kPersonHeight = 184;  // a cell's shape, 1 by 2
constexpr float kSeatSpacing = 110;
// People in the seats are given other people in groups of neighbours; on the floor a group shares
// one person, so there each stands alone.
constexpr int kGroupSize = 6, kFloorGroupSize = 1;
constexpr int kSheetCells = 8;
constexpr float kCellU = 1.0f / kSheetCells, kCellV = 0.25f;
// A cell's top and bottom lie this far inside it, as the crowd's code places them: a floor
// person's v is taken within the first row of cells, so one at the row's bottom edge would stand
// for its top.
constexpr float kCellEdge = 3.0f / 512;

// A bank of rows: the front row's left end, the way along the rows, the way out and up from the
// court, and its length.
struct Bank {
  const char* name;  // the descriptor after the class
  VECTOR3 front;
  VECTOR3 along;  // a unit vector
  VECTOR3 out;    // a unit vector, level
  float length;
};

// The banks make one bowl round the court: each row runs on round the corners, where a side's row
// meets the end's of the same height on the diagonal, so that a camera that looks past a basket
// into a corner finds rows of people there and no gap between the banks. A row `out` from the
// front reaches that far further at both ends.
constexpr float kSideFront = kCourtHalfWidth + 10 * kFoot,
                kEndFront = kCourtHalfLength + 12 * kFoot;
float HallHalfWidth(const Hall& hall) { return kSideFront + hall.rows * kRowDepth; }
float HallHalfLength(const Hall& hall) { return kEndFront + hall.rows * kRowDepth; }

std::vector<Bank> Banks() {
  return {{"east", {kSideFront, 0, -kEndFront}, {0, 0, 1}, {1, 0, 0}, 2 * kEndFront},
          {"west", {-kSideFront, 0, kEndFront}, {0, 0, -1}, {-1, 0, 0}, 2 * kEndFront},
          {"north", {kSideFront, 0, kEndFront}, {-1, 0, 0}, {0, 0, 1}, 2 * kSideFront},
          {"south", {-kSideFront, 0, -kEndFront}, {1, 0, 0}, {0, 0, -1}, 2 * kSideFront}};
}

// A point of the bank `out` from its front row's foot and `along` its row from the row's start.
VECTOR3 RowPoint(const Bank& bank, float out, float along) {
  return bank.front + bank.out * out + bank.along * (along - out);
}
float RowLength(const Bank& bank, float out) { return bank.length + 2 * out; }

Vertex At(VECTOR3 position, float u, float v, uint32_t colour = 0xFFFFFFFF) {
  Vertex vertex;
  vertex.position = position;
  vertex.u = u;
  vertex.v = v;
  vertex.colour = colour;
  return vertex;
}

// A quad of four new vertices, in the order given.
void AddQuad(Piece& piece, Part& part, const std::array<Vertex, 4>& corners) {
  Quad quad;
  for (int i = 0; i < 4; ++i) {
    quad[i] = static_cast<int>(piece.vertices.size());
    piece.vertices.push_back(corners[i]);
  }
  part.quads.push_back(quad);
}

uint32_t Shade(uint32_t colour, float light) {
  uint32_t out = colour & 0xFF000000u;
  for (int shift : {16, 8, 0})
    out |= static_cast<uint32_t>(std::clamp(((colour >> shift) & 0xFF) * light, 0.0f, 255.0f))
           << shift;
  return out;
}

// The lights hang over the court: the rows further back lie darker.
float RowLight(int row, int rows) { return 1.0f - 0.45f * static_cast<float>(row) / rows; }

// The steps of a bank: each row's tread and the riser behind it, mitred at the corners. The
// painting runs along the hall's axes, so that it goes on unbroken round a corner.
Piece Steps(const Bank& bank, bool textured, const Hall& hall) {
  Piece piece{.name = std::string("aann2") + (textured ? "crowdtex" : "crowdcol") + bank.name};
  Part& part = piece.parts.emplace_back();
  part.material = textured ? "ocrd" : "oset";
  part.tags = {"bothsides"};
  const uint32_t plain = hall.steps;
  const auto u = [&bank](VECTOR3 point) {
    return (point.x * bank.along.x + point.z * bank.along.z) / (8 * kFoot);
  };
  for (int row = 0; row < hall.rows; ++row) {
    const float out = row * kRowDepth;
    const VECTOR3 rise = {0, row * kRowRise, 0}, up = {0, kRowRise, 0};
    const VECTOR3 front[2] = {RowPoint(bank, out, 0) + rise,
                              RowPoint(bank, out, RowLength(bank, out)) + rise};
    const VECTOR3 back[2] = {
        RowPoint(bank, out + kRowDepth, 0) + rise,
        RowPoint(bank, out + kRowDepth, RowLength(bank, out + kRowDepth)) + rise};
    const float light = RowLight(row, hall.rows);
    const uint32_t tread = textured ? Shade(0xFFFFFFFF, light) : Shade(plain, light * 0.8f);
    const uint32_t riser = textured ? Shade(0xFFFFFFFF, light) : Shade(plain, light);
    AddQuad(piece, part,
            {At(front[0], u(front[0]), 0.9f, tread), At(front[1], u(front[1]), 0.9f, tread),
             At(back[1], u(back[1]), 1, tread), At(back[0], u(back[0]), 1, tread)});
    AddQuad(piece, part,
            {At(back[0] + up, u(back[0]), 0, riser), At(back[1] + up, u(back[1]), 0, riser),
             At(back[1], u(back[1]), 0.9f, riser), At(back[0], u(back[0]), 0.9f, riser)});
  }
  return piece;
}

// Above the top rows the hall's wall rises to its roof, painted with what a camera sees there:
// the upper rows under the balcony's lit fascia, the banners hung on the wall, and the lamps along
// the roof's edge. The roof closes the hall over the court, its trusses lit by the lamps.
constexpr float kWallHigh = 34 * kFoot;
constexpr float kWallPicture = 32 * kFoot;  // along the wall, one picture
Piece HallWalls(const Hall& hall) {
  Piece piece{.name = "aann2hallwalls"};
  piece.parts.resize(2);
  Part& wall = piece.parts[0];
  Part& roof = piece.parts[1];
  wall.material = "owal";
  roof.material = "orof";
  wall.tags = roof.tags = {"bothsides"};
  const float x = HallHalfWidth(hall), z = HallHalfLength(hall);
  const float top = hall.rows * kRowRise, high = top + kWallHigh;
  const uint32_t lit = Shade(0xFFFFFFFF, 0.9f);
  const VECTOR3 corners[] = {{x, 0, -z}, {x, 0, z}, {-x, 0, z}, {-x, 0, -z}};
  const VECTOR3 up = {0, 1, 0};
  for (int side = 0; side < 4; ++side) {
    const VECTOR3 a = corners[side], b = corners[(side + 1) % 4];
    const float repeat = std::round(std::hypot(b.x - a.x, b.z - a.z) / kWallPicture);
    AddQuad(piece, wall,
            {At(a + up * high, 0, 0, lit), At(b + up * high, repeat, 0, lit),
             At(b + up * top, repeat, 1, lit), At(a + up * top, 0, 1, lit)});
  }
  const float across = std::round(2 * x / kWallPicture), along = std::round(2 * z / kWallPicture);
  AddQuad(piece, roof,
          {At({-x, high, -z}, 0, 0, lit), At({x, high, -z}, across, 0, lit),
           At({x, high, z}, across, along, lit), At({-x, high, z}, 0, along, lit)});
  return piece;
}

// One person's quad, upright and facing the court, its top edge first.
std::array<Vertex, 4> PersonQuad(VECTOR3 foot, VECTOR3 along, float width, float height) {
  const VECTOR3 up = {0, height, 0};
  const VECTOR3 half = along * (width / 2);
  return {At(foot - half + up, 0, kCellEdge), At(foot + half + up, kCellU, kCellEdge),
          At(foot + half, kCellU, kCellV - kCellEdge), At(foot - half, 0, kCellV - kCellEdge)};
}

// Puts each run of neighbours into groups of `size`.
void Group(int first, int last, int size, std::vector<std::vector<int>>& groups) {
  for (int start = first; start < last; start += size) {
    std::vector<int>& group = groups.emplace_back();
    for (int quad = start; quad < std::min(start + size, last); ++quad) group.push_back(quad);
  }
}

struct CrowdPiece {
  Piece piece;
  std::vector<std::vector<int>> groups;
};

// A row's people keep a seat clear of each corner's diagonal, where the next bank's row begins.
CrowdPiece Seats(const Bank& bank, int rows) {
  CrowdPiece crowd{.piece = {.name = std::string("aann3seats") + bank.name}};
  Part& part = crowd.piece.parts.emplace_back();
  part.material = "tset";
  part.tags = {"bothsides"};
  for (int row = 0; row < rows; ++row) {
    const int first = static_cast<int>(part.quads.size());
    const float out = row * kRowDepth + kRowDepth * 0.45f;
    const VECTOR3 rise = {0, row * kRowRise, 0};
    const int seats = static_cast<int>(RowLength(bank, out) / kSeatSpacing);
    for (int seat = 1; seat < seats - 1; ++seat) {
      const VECTOR3 foot = RowPoint(bank, out, (seat + 0.5f) * kSeatSpacing) + rise;
      AddQuad(crowd.piece, part, PersonQuad(foot, bank.along, kPersonWidth, kPersonHeight));
    }
    Group(first, static_cast<int>(part.quads.size()), kGroupSize, crowd.groups);
  }
  return crowd;
}

// People standing along a sideline, between the baseline and the benches.
CrowdPiece Courtside(const char* name, float x, VECTOR3 along) {
  CrowdPiece crowd{.piece = {.name = std::string("aann3floor") + name}};
  Part& part = crowd.piece.parts.emplace_back();
  part.material = "tfld";
  part.tags = {"bothsides"};
  for (float z0 : {-kCourtHalfLength + 2 * kFoot, 12 * kFoot}) {
    const int first = static_cast<int>(part.quads.size());
    for (float z = z0; z < z0 + kCourtHalfLength - 16 * kFoot; z += kSeatSpacing * 1.3f)
      AddQuad(crowd.piece, part,
              PersonQuad({x, 0, z}, along, kPersonWidth * 1.15f, kPersonHeight * 1.15f));
    Group(first, static_cast<int>(part.quads.size()), kFloorGroupSize, crowd.groups);
  }
  return crowd;
}

// The boards along the cameras' sideline and behind both baselines, a quad each facing the court,
// with the art's first panel on it until the boards take their own. Each board's art runs along
// `along`, which turns the same way round the court on every side, so that all read alike. The
// cameras see the sideline's boards from behind, so those carry the art on their backs too, laid
// the other way so that it reads right from there; each face shows only from its own side.
Piece Boards() {
  Piece piece{.name = "aann1boards"};
  Part& part = piece.parts.emplace_back();
  part.material = "oads";
  constexpr float kHigh = 1.6f * kFoot, kWide = 10 * kFoot, kGap = 8;
  const auto add = [&](VECTOR3 left, VECTOR3 along, bool backed) {
    const VECTOR3 right = left + along * (kWide - kGap);
    const VECTOR3 up = {0, kHigh, 0};
    AddQuad(piece, part,
            {At(left + up, 0, 0), At(left, 0, 0.125f), At(right, 0.5f, 0.125f),
             At(right + up, 0.5f, 0)});
    if (backed)
      AddQuad(piece, part,
              {At(right + up, 0, 0), At(right, 0, 0.125f), At(left, 0.5f, 0.125f),
               At(left + up, 0.5f, 0)});
  };
  constexpr float kSide = kCourtHalfWidth + 3 * kFoot;
  for (float z = -4 * kWide; z < 4 * kWide - 1; z += kWide) add({kSide, 0, z}, {0, 0, 1}, true);
  constexpr float kEnd = kCourtHalfLength + 5 * kFoot;
  for (float x = -2 * kWide; x < 2 * kWide - 1; x += kWide) {
    add({-x, 0, kEnd}, {-1, 0, 0}, false);
    add({x, 0, -kEnd}, {1, 0, 0}, false);
  }
  return piece;
}

// The benches on the sideline across from the cameras, the home side's at -z and the away side's
// at +z: each an empty bench, and the same bench with the side's players sitting on it, whose
// picture ("tpba" for the home side, "tpbb" for the away side) wears palette entries 1-4 or 5-8,
// which the game fills with the colours of each side's uniform; and the players' image that the
// floor shows with the far reflections. Over the bench's back hang the side's jerseys, and a pair
// of shorts lies on the seat before each, from the bench's picture ("oben"), into which the game
// paints both sides' kit.
constexpr float kBenchX = -(kCourtHalfWidth + 4 * kFoot);
constexpr float kBenchLength = 20 * kFoot;
constexpr float kBenchFrom = 6 * kFoot;  // from half court
constexpr float kPlayersV = 0.25f;       // of the players' picture, the part that they fill
constexpr uint32_t kBenchBack = 0xFF2A2E36;

// The bench's picture, 256 pixels square. The game paints the home side's jersey and shorts
// along its top and the away side's below them; until it does, they are a grey warm-up. The rest
// is the bench's own: the seat's padding at the bottom left, the back's at the bottom right.
constexpr float kBenchPicture = 256;
struct PictureBox {
  float x, y, width, height;  // in pixels
};
struct KitBoxes {
  PictureBox jersey, shorts;
};
constexpr KitBoxes kKitBoxes[2] = {{{0, 0, 127, 71}, {127, 0, 129, 48}},
                                   {{0, 71, 127, 71}, {127, 48, 129, 48}}};
constexpr PictureBox kSeatLook = {8, 150, 111, 98}, kBackLook = {135, 104, 113, 144};
constexpr uint32_t kSeatPadding = 0xFF3C4048;
// Of a jersey's picture, the front between the flanks' stripes.
constexpr float kJerseyFront = 0.22f;

struct Bench {
  const char* side;  // "west" or "east"
  float end;         // -1 or 1
  const char* picture;
  const KitBoxes& kit;
};
const Bench kBenches[] = {{"west", -1, "tpba", kKitBoxes[0]}, {"east", 1, "tpbb", kKitBoxes[1]}};

// The bench's back and seat: the back stands behind the seat, both along the sideline.
constexpr float kBackRear = kBenchX - 2 * kFoot, kBackFront = kBenchX - 1.5f * kFoot;
constexpr float kSeatFront = kBenchX + 0.5f * kFoot;
constexpr float kBackTop = 5 * kFoot, kSeatTop = 1.5f * kFoot;
// The kit: a jersey hung from the back's top edge at each of five places between the six players'
// seats, and the shorts on the seat before it, their legs over the seat's front edge.
constexpr int kKits = 5;
constexpr float kJerseyWidth = 2.2f * kFoot, kJerseyLength = 2.4f * kFoot;
constexpr float kShortsWidth = 1.8f * kFoot, kShortsHang = 0.7f * kFoot;

// A panel with the part of `box` between `top` and `bottom` (shares of its height) on it.
Surface Pictured(Surface surface, const PictureBox& box, float top = 0, float bottom = 1) {
  for (Vertex& vertex : surface.vertices) {
    vertex.u = (box.x + vertex.u * box.width) / kBenchPicture;
    vertex.v = (box.y + (top + vertex.v * (bottom - top)) * box.height) / kBenchPicture;
  }
  return surface;
}

// Lit from above the court: the tops brightest, the faces to the court next, the rear darkest.
// The stands' model shows a face from the side where its corners run clockwise, as the boards'
// faces do, so each triangle is turned round to be seen from outside.
Surface Lit(Surface surface) {
  for (Vertex& vertex : surface.vertices) {
    const VECTOR3 n = vertex.normal;
    const float light = n.y > 0.5f ? 1 : n.x > 0.5f ? 0.9f : n.x < -0.5f ? 0.6f : 0.75f;
    vertex.colour = Shade(0xFFFFFFFF, light);
  }
  for (Triangle& triangle : surface.triangles) std::swap(triangle[1], triangle[2]);
  return surface;
}

// The faces of a box with the given numbers (front, back, left, right, top, bottom).
Surface Faces(const Surface& box, std::initializer_list<int> faces) {
  Surface out;
  for (int face : faces) {
    const int first = static_cast<int>(out.vertices.size());
    for (int corner = 0; corner < 4; ++corner)
      out.vertices.push_back(box.vertices[face * 4 + corner]);
    out.triangles.push_back({first, first + 1, first + 2});
    out.triangles.push_back({first, first + 2, first + 3});
  }
  return out;
}

// The stretches of the bench from z0 to z1, each bare or under a piece of kit `width` wide.
struct Stretch {
  float from, to;
  bool kit;
};
std::vector<Stretch> Stretches(float z0, float z1, float width) {
  std::vector<Stretch> stretches;
  float at = z0;
  for (int kit = 1; kit <= kKits; ++kit) {
    const float middle = z0 + (z1 - z0) * kit / (kKits + 1);
    stretches.push_back({at, middle - width / 2, false});
    stretches.push_back({middle - width / 2, middle + width / 2, true});
    at = middle + width / 2;
  }
  stretches.push_back({at, z1, false});
  return stretches;
}

// A face to the court (+x) at `x`, from `bottom` to `top` along a stretch.
Surface Facing(float x, float bottom, float top, const Stretch& stretch) {
  return Panel({x, bottom, stretch.from}, {0, 0, stretch.to - stretch.from}, {0, top - bottom, 0});
}

// The bench's seat and back, along the sideline between two depths, with the side's kit on them.
void AddSeat(Piece& piece, float z0, float z1, const KitBoxes& kit) {
  Part& part = piece.parts.emplace_back();
  part.material = "oben";
  const auto add = [&](const Surface& surface) { AddSurface(piece, part, Lit(surface)); };
  // What the kit leaves bare: the back's ends, rear and top, and the seat's ends.
  add(Pictured(Faces(Box({kBackRear, 0, z0}, {kBackFront, kBackTop, z1}), {0, 1, 2, 4}),
               kBackLook));
  add(Pictured(Faces(Box({kBackFront, 0, z0}, {kSeatFront, kSeatTop, z1}), {0, 1}), kSeatLook));
  // The back's face above the seat, a jersey hanging at each place; the back's look follows the
  // height, so that bare stretches and those under a jersey meet.
  const float hem = kBackTop - kJerseyLength;
  const auto back = [](float y) { return (kBackTop - y) / kBackTop; };
  const PictureBox front = {kit.jersey.x + kJerseyFront * kit.jersey.width, kit.jersey.y,
                            (1 - 2 * kJerseyFront) * kit.jersey.width, kit.jersey.height};
  for (const Stretch& stretch : Stretches(z0, z1, kJerseyWidth)) {
    const float bare_top = stretch.kit ? hem : kBackTop;
    add(Pictured(Facing(kBackFront, kSeatTop, bare_top, stretch), kBackLook, back(bare_top),
                 back(kSeatTop)));
    if (stretch.kit) add(Pictured(Facing(kBackFront, hem, kBackTop, stretch), front));
  }
  // The seat's top and its front, the shorts lying from the back over the front edge.
  const float depth = kSeatFront - kBackFront, fold = depth / (depth + kShortsHang);
  for (const Stretch& stretch : Stretches(z0, z1, kShortsWidth)) {
    const Surface top = Panel({kSeatFront, kSeatTop, stretch.from},
                              {0, 0, stretch.to - stretch.from}, {-depth, 0, 0});
    if (!stretch.kit) {
      add(Pictured(top, kSeatLook));
      add(Pictured(Facing(kSeatFront, 0, kSeatTop, stretch), kSeatLook));
      continue;
    }
    const float lap = kSeatTop - kShortsHang;
    add(Pictured(top, kit.shorts, 0, fold));
    add(Pictured(Facing(kSeatFront, lap, kSeatTop, stretch), kit.shorts, fold, 1));
    add(Pictured(Facing(kSeatFront, 0, lap, stretch), kSeatLook, 1 - lap / kSeatTop, 1));
  }
}

// The players' image in the floor with the far reflections: their picture again, in bands from
// their feet up, so that the floor's fade darkens it smoothly with height. The game draws it only
// mirrored, on its own, in the players' picture; its tag is an opaque one, which the floor adds.
constexpr int kReflectionBands = 8;
Piece PlayersReflection(const std::string& side, const char* picture, float x, float z0, float z1,
                        float high) {
  Piece piece{.name = "aana0" + side + "plrrefl"};
  Part& part = piece.parts.emplace_back();
  part.material = "o" + std::string(picture + 1);
  part.tags = {"bothsides"};
  for (int band = 0; band < kReflectionBands; ++band) {
    const float bottom = high * band / kReflectionBands, top = high * (band + 1) / kReflectionBands;
    const float v_bottom = kPlayersV * (1 - static_cast<float>(band) / kReflectionBands);
    const float v_top = kPlayersV * (1 - static_cast<float>(band + 1) / kReflectionBands);
    AddQuad(piece, part,
            {At({x, top, z1}, 0, v_top), At({x, top, z0}, 1, v_top),
             At({x, bottom, z0}, 1, v_bottom), At({x, bottom, z1}, 0, v_bottom)});
  }
  return piece;
}

std::vector<Piece> Benches() {
  std::vector<Piece> pieces;
  for (const Bench& bench : kBenches) {
    const float near_z = bench.end * kBenchFrom, far_z = bench.end * (kBenchFrom + kBenchLength);
    const float z0 = std::min(near_z, far_z), z1 = std::max(near_z, far_z);
    const std::string side = bench.side;
    Piece empty{.name = "aana0" + side.substr(0, 1) + "benchonly"};
    AddSeat(empty, z0, z1, bench.kit);
    Piece seat{.name = "aana0" + side + "bench"};
    AddSeat(seat, z0, z1, bench.kit);
    // The players, one picture on the seat's front edge, facing the court.
    Piece players{.name = "aana0" + side + "player"};
    Part& part = players.parts.emplace_back();
    part.material = bench.picture;
    part.tags = {"bothsides"};
    const float x = kBenchX + 0.6f * kFoot, high = 5 * kFoot;
    AddQuad(players, part,
            {At({x, high, z1}, 0, 0), At({x, high, z0}, 1, 0), At({x, 0, z0}, 1, kPlayersV),
             At({x, 0, z1}, 0, kPlayersV)});
    Piece reflection = PlayersReflection(side, bench.picture, x, z0, z1, high);
    for (Piece* piece : {&empty, &seat, &players, &reflection}) {
      piece->second = piece->vertices;  // the floor mirrors them
      pieces.push_back(std::move(*piece));
    }
  }
  return pieces;
}

// The players on a bench, seated side by side in their warm-ups: in palette entries first to
// first + 3 (body, trim, number), with skin, hair and shoes of their own. They fill the top
// quarter of a square picture; round them it is clear, so that the bench behind, with the kit
// hung on its back and laid on its seat, shows between them.
Bytes BenchPlayers(int first) {
  constexpr int kWidth = 256, kHeight = 64, kPlayers = 6;
  constexpr uint8_t kSkins = 9, kHair = 13, kShoe = 14;
  std::vector<uint8_t> indices(kWidth * kWidth, kTransparentIndex);
  const auto fill = [&](int x0, int y0, int x1, int y1, uint8_t index) {
    for (int y = std::max(0, y0); y < std::min(kHeight, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(kWidth, x1); ++x) indices[y * kWidth + x] = index;
  };
  const auto body = static_cast<uint8_t>(first), trim = static_cast<uint8_t>(first + 1),
             number = static_cast<uint8_t>(first + 2);
  for (int i = 0; i < kPlayers; ++i) {
    const int left = i * (kWidth / kPlayers) + 6, mid = left + 15;
    const auto skin = static_cast<uint8_t>(kSkins + (i * 3 + first) % 4);
    fill(mid - 6, 2, mid + 6, 5, kHair);
    fill(mid - 6, 5, mid + 6, 16, skin);      // head
    fill(mid - 3, 16, mid + 3, 19, skin);     // neck
    fill(left + 2, 19, left + 28, 40, body);  // shoulders and chest
    fill(left + 2, 19, left + 28, 21, trim);
    fill(mid - 4, 25, mid + 4, 33, number);
    fill(left - 2, 21, left + 3, 38, body);  // arms resting on the knees
    fill(left + 27, 21, left + 32, 38, body);
    fill(left + 2, 40, left + 28, 47, body);  // lap
    fill(left + 4, 47, left + 12, 58, skin);  // shins
    fill(left + 18, 47, left + 26, 58, skin);
    fill(left + 2, 58, left + 13, 63, kShoe);
    fill(left + 17, 58, left + 28, 63, kShoe);
  }
  // Until the game copies in the sides' colours, a grey warm-up.
  // Entry 0 is not drawn.
  const uint32_t palette[] = {0,          0xFF707880, 0xFF505860, 0xFFE0E0E0, 0xFF404040,
                              0xFF707880, 0xFF505860, 0xFFE0E0E0, 0xFF404040, 0xFFE8C4A0,
                              0xFFC89470, 0xFF9A6A48, 0xFF6A4630, 0xFF201814, 0xFFF0F0F0};
  return IndexedShape(kWidth, kWidth, indices, palette);
}

// The bench's picture: the grey warm-up in the kit's boxes, the padding of the seat and of the
// back, each lit from above.
Canvas BenchPicture() {
  Canvas canvas(256, 256);
  canvas.Rect(0, 0, 256, 256).Fill(Rgb(0x707880));
  const auto look = [&](const PictureBox& box, uint32_t colour) {
    const Colour padding = Rgb(colour & 0xFFFFFF);
    canvas.Rect(box.x - 8, box.y - 8, box.width + 16, box.height + 16)
        .Fill(Vertical(box.y, box.y + box.height, {padding.Lighter(0.12), padding.Darker(0.15)}));
  };
  look(kSeatLook, kSeatPadding);
  look(kBackLook, kBenchBack);
  return canvas;
}

// Drawn in order where nothing sorts them: the steps, the people on them and round the court, the
// benches, and last the boards, which stand before them all. The painted steps alone come after
// the people: only the card draws the two together, through its depth buffer, and as the people's
// texels are either clear or solid it gets the same picture while leaving out the steps behind
// them instead of painting those and the people over them.
MODEL StandsModel(const Hall& hall) {
  Mesh mesh;
  std::vector<std::vector<std::vector<int>>> groups;
  const std::vector<Bank> banks = Banks();
  mesh.pieces.push_back(HallWalls(hall));
  for (const Bank& bank : banks) mesh.pieces.push_back(Steps(bank, false, hall));
  std::vector<CrowdPiece> crowds;
  for (const Bank& bank : banks) crowds.push_back(Seats(bank, hall.rows));
  crowds.push_back(Courtside("east", kCourtHalfWidth + 5 * kFoot, {0, 0, 1}));
  for (CrowdPiece& crowd : crowds) {
    mesh.pieces.push_back(crowd.piece);
    groups.push_back(crowd.groups);
  }
  const size_t first_crowd = mesh.pieces.size() - crowds.size();
  for (const Bank& bank : banks) mesh.pieces.push_back(Steps(bank, true, hall));
  for (Piece& bench : Benches()) mesh.pieces.push_back(std::move(bench));
  mesh.pieces.push_back(Boards());
  MODEL model = ModelFromMesh(mesh);
  // The groups name quads by their place in the part's list of indices, four a quad.
  for (size_t i = 0; i < crowds.size(); ++i) {
    MODELPART& part = model.pieces[first_crowd + i].parts[0];
    for (const std::vector<int>& group : groups[i]) {
      MODELSUBENTRY& entry = part.subentries.emplace_back();
      std::fill(std::begin(entry.head), std::end(entry.head), 0);
      for (int quad : group) entry.second.push_back(static_cast<uint32_t>(quad * 4));
    }
  }
  return model;
}

// The steps' painted crowd: rows of small people, seen from the court.
Canvas PaintedCrowd() {
  constexpr int kSide = 256;
  Canvas canvas(kSide, kSide);
  canvas.Rect(0, 0, kSide, kSide).Fill(Rgb(0x1A2040));
  Canvas person(kCellWidth, kCellHeight);
  int who = 200;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 16; ++column) {
      Canvas one(kCellWidth, kCellHeight);
      DrawSeat(one, 0, 0);
      DrawSpectator(one, 0, 0, who++, (column + row) % 3 == 0 ? 1 : 0, column % 15);
      canvas.Save().Translate(column * 16 + (row % 2) * 8, row * 64 - 8).Scale(0.5, 1.1);
      canvas.Draw(one, 0, 0).Restore();
    }
  return canvas;
}

// The hall's wall over the top rows, one picture for 32 feet of it, the roof's edge at the top: a
// row of lamps under the roof, the banners of the league's champions and retired numbers hung on
// the wall, the balcony's fascia with its ribbon of light, and the upper rows' people under it,
// darker the further up they sit.
Canvas WallPicture() {
  constexpr int kSide = 256;
  Canvas canvas(kSide, kSide);
  canvas.Rect(0, 0, kSide, kSide)
      .Fill(Vertical(0, 150, {Rgb(0x2A3048), Rgb(0x323A58), Rgb(0x3A4466)}));
  // The roof's edge: a truss and its lamps, each with its glow on the wall.
  canvas.Rect(0, 0, kSide, 14).Fill(Rgb(0x30343F));
  for (int x = 0; x < kSide; x += 16) {
    canvas.Line({{double(x), 2}, {x + 8.0, 13}, {x + 16.0, 2}}).Stroke(Rgb(0x5A6070), 1.5);
  }
  canvas.Rect(0, 12, kSide, 3).Fill(Rgb(0x70788A));
  for (int x = 16; x < kSide; x += 32) {
    canvas.Circle(x, 22, 16).Fill(
        Radial({double(x), 22}, 16, {Rgb(0xFFF2C8).Alpha(0.55), Rgb(0xFFF2C8).Alpha(0)}));
    canvas.RoundRect(x - 5, 15, 10, 7, 2).Fill(Rgb(0x3A3E48));
    canvas.Ellipse(x, 21, 4, 2).Fill(Rgb(0xFFFBEA));
  }
  // The banners: each hangs from a rod, in its colours, with a stripe and a number or a star.
  struct Banner {
    uint32_t ground, stripe;
    const char* mark;
  };
  static constexpr Banner kBanners[] = {
      {0x8C1C22, 0xE8C24A, "97"}, {0x14407A, 0xFFFFFF, "32"}, {0xE8C24A, 0x5A1A10, "1"},
      {0x1F5C34, 0xE9E2C8, "11"}, {0x4A1F7A, 0xFFD23F, "88"}, {0xE9E2C8, 0x8C1C22, "45"},
      {0x0E5C8A, 0xF28C1E, "23"}, {0x5A2A12, 0xF2D7A0, "6"},
  };
  for (int i = 0; i < 8; ++i) {
    const Banner& banner = kBanners[i];
    const double x = 6 + i * 32, top = 34, width = 20, length = 58 + (i % 3) * 8;
    canvas.Rect(x - 2, top - 2, width + 4, 2).Fill(Rgb(0x8A8F9A));
    canvas
        .Polygon({{x, top},
                  {x + width, top},
                  {x + width, top + length},
                  {x + width / 2, top + length + 7},
                  {x, top + length}})
        .Fill(Horizontal(
            x, x + width,
            {Rgb(banner.ground).Darker(0.25), Rgb(banner.ground), Rgb(banner.ground).Darker(0.3)}));
    canvas.Rect(x, top + 6, width, 3).Fill(Rgb(banner.stripe));
    canvas.Rect(x, top + length - 12, width, 2).Fill(Rgb(banner.stripe));
    canvas
        .Text(banner.mark, x + width / 2, top + 30, {.face = "bold", .size = 13, .align = kCentre})
        .Fill(Rgb(banner.stripe));
  }
  // The balcony's fascia: a dark band with its ribbon of light and the lamps under its lip.
  constexpr double kFascia = 150;
  canvas.Rect(0, kFascia, kSide, 20)
      .Fill(Vertical(kFascia, kFascia + 20, {Rgb(0x262C3E), Rgb(0x323A50)}));
  canvas.Rect(0, kFascia + 6, kSide, 6)
      .Fill(Horizontal(
          0, kSide, {Rgb(0x2A7FC9), Rgb(0x9AD8FF), Rgb(0x2A7FC9), Rgb(0x9AD8FF), Rgb(0x2A7FC9)}));
  for (int x = 8; x < kSide; x += 16) canvas.Circle(x, kFascia + 17, 1.6).Fill(Rgb(0xFFF6D8));
  // The upper rows: small people in their seats, row on row, the higher in the lamps' shadow.
  canvas.Rect(0, kFascia + 20, kSide, kSide - kFascia - 20).Fill(Rgb(0x222840));
  int who = 300;
  for (int row = 0; row < 6; ++row) {
    const double y = kFascia + 22 + row * 14;
    canvas.Rect(0, y + 10, kSide, 4).Fill(Rgb(0x2A3358).Darker(0.15 * (5 - row) / 5));
    for (int column = 0; column < 32; ++column) {
      Canvas one(kCellWidth, kCellHeight);
      DrawSpectator(one, 0, 0, who++, (column + row) % 4 == 0 ? 1 : 0, (column * 7 + row) % 15);
      canvas.Save().Translate(column * 8 + (row % 2) * 4, y - 2).Scale(0.25, 0.22);
      canvas.Draw(one, 0, 0, 0.55 + 0.45 * row / 5).Restore();
    }
  }
  return canvas;
}

// The roof over the court, one picture for 32 feet square: its panels between lit trusses, and a
// cluster of lamps where the trusses cross.
Canvas RoofPicture() {
  constexpr int kSide = 128;
  Canvas canvas(kSide, kSide);
  canvas.Rect(0, 0, kSide, kSide).Fill(Radial({64, 64}, 90, {Rgb(0x3E486A), Rgb(0x2C3452)}));
  for (const double at : {2.0, 124.0}) {
    canvas.Rect(at, 0, 4, kSide).Fill(Rgb(0x5A6070));
    canvas.Rect(0, at, kSide, 4).Fill(Rgb(0x5A6070));
  }
  for (int i = 0; i < 8; ++i) {
    const double at = 8 + i * 16;
    canvas.Line({{at, 0}, {at + 8, 8}}).Stroke(Rgb(0x464C5C), 1);
  }
  canvas.Circle(64, 64, 20)
      .Fill(Radial({64, 64}, 20, {Rgb(0xFFF2C8).Alpha(0.5), Rgb(0xFFF2C8).Alpha(0)}));
  for (const double dx : {-6.0, 6.0})
    for (const double dy : {-6.0, 6.0}) canvas.Circle(64 + dx, 64 + dy, 3).Fill(Rgb(0xFFFBEA));
  return canvas;
}

// The base sheets of the crowd's cells: empty seats, and the floor's nothing.
Canvas EmptySeats() {
  Canvas sheet(256, 256);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < kSheetCells; ++column)
      DrawSeat(sheet, column * kCellWidth, row * kCellHeight);
  return sheet;
}

}  // namespace

// The boards' art: two columns of eight panels, each a sponsor of the league, a panel 32 high.
Canvas BoardArt(const char* banner) {
  struct Sponsor {
    const char* name;
    uint32_t ground, ink;
  };
  static constexpr Sponsor kSponsors[] = {
      {"VORANO SPORTS", 0x0B2A6B, 0xFFFFFF},  {"BRIXEL COLA", 0xC21A1A, 0xFFFFFF},
      {"HALDEN MOTORS", 0x1A1A1A, 0xE8C24A},  {"ZEPHRA AIR", 0x2A7FC9, 0xFFFFFF},
      {"NORTHQUAY BANK", 0x12533A, 0xFFFFFF}, {"PELLIX SHOES", 0xF2F2F2, 0xC21A1A},
      {"ORBITA TV", 0x4A1F7A, 0xFFD23F},      {"KESTRAL WATCHES", 0x202830, 0xD0D6DC},
      {"SOLVANE", 0xF28C1E, 0x1A1A1A},        {"MARRIK FOODS", 0xE9E2C8, 0x7A1F0F},
      {"QUENTO PIZZA", 0x1F7A2E, 0xFFFFFF},   {"DRAVO TYRES", 0xFFD23F, 0x1A1A1A},
      {"LUMINEX", 0x101010, 0x4AD0FF},        {"TORVA ENERGY", 0x0E5C8A, 0xB8F04A},
      {"CALDER BREW", 0x5A2A12, 0xF2D7A0},    {"", 0x0B0F2A, 0xFFB000},
  };
  Canvas art(256, 256);
  for (int panel = 0; panel < 16; ++panel) {
    const Sponsor& sponsor = kSponsors[panel];
    const double x = panel < 8 ? 0 : 128, y = (panel % 8) * 32;
    art.Rect(x, y, 128, 32)
        .Fill(Vertical(y, y + 32,
                       {Rgb(sponsor.ground).Lighter(0.15), Rgb(sponsor.ground).Darker(0.2)}));
    const char* name = sponsor.name[0] ? sponsor.name : banner;
    art.Text(name, x + 64, y + 21, {.face = "bold", .size = 13, .align = kCentre})
        .Fill(Rgb(sponsor.ink));
  }
  return art;
}

std::vector<ArchiveEntry> StandsFiles(const std::vector<std::string>& eras) {
  ShapeFile shapes;
  shapes.Add("tset", EmptySeats());
  shapes.Add("tfld", Canvas(256, 256));
  shapes.Add("ocrd", PaintedCrowd(), Format::kHighColour);
  shapes.Add("owal", WallPicture(), Format::kHighColour);
  shapes.Add("orof", RoofPicture(), Format::kHighColour);
  shapes.AddEncoded("tpba", BenchPlayers(1));
  shapes.AddEncoded("tpbb", BenchPlayers(5));
  shapes.Add("oben", BenchPicture(), Format::kHighColour);
  const auto art = [](const char* banner) {
    ShapeFile file;
    file.Add("oads", BoardArt(banner), Format::kHighColour);
    return file.Finish();
  };
  // The software driver takes the arena's pictures from a file of its own, with the same art.
  const auto pictures = shapes.Finish();
  std::vector<ArchiveEntry> files = {{"staa.bin", WriteModel(StandsModel(kModernHall))},
                                     {"staa.fsh", pictures},
                                     {"sftstaa.fsh", pictures},
                                     {"HSTAD.bin", WriteModel(StandsModel(kOldHall))},
                                     {"xboardr.fsh", art("KOV ZUNO 2000")},
                                     {"yboardp.fsh", art("THE PLAYOFFS")},
                                     {"zboardf.fsh", art("THE FINALS")}};
  for (const std::string& era : eras) {
    files.push_back({era + "stad.fsh", pictures});
    files.push_back({"sft" + era + "stad.fsh", pictures});
  }
  return files;
}

}  // namespace mkdata
