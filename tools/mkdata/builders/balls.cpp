// The ball: three levels of the sphere, each in two halves that take the pebbled leather, a shell
// a hair larger with the seams, and a highlight; their pictures; the net that hangs under each
// ring with its seven animations; and the shadows of "common.fsh".
//
// Space is the renderer's: 64 units a foot, y up. The ball and the net are built round their own
// centre, the net's at the ring's, and placed by the match.

#include "mkdata/builders/balls.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "game/render/arena/ball.h"
#include "mkdata/draw/canvas.h"
#include "mkdata/formats/model_file.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/mesh/shapes.h"
#include "mkdata/mesh/surface.h"

namespace mkdata {
namespace {

constexpr float kFoot = 64;
constexpr float kInch = kFoot / 12;
constexpr float kBallRadius = 26.5f;  // 9.9 inches across
constexpr double kPi = std::numbers::pi;

// The brand on the match ball, and the colours of its leather.
constexpr const char* kBrand = "VANTREL";
constexpr Colour kLeather = Rgb(0xD86A1E);
constexpr Colour kSeam = Rgb(0x1A1008);
// The shoot-out's money ball: cream and royal blue panels.
constexpr Colour kMoneyCream = Rgb(0xF2E6C8);
constexpr Colour kMoneyBlue = Rgb(0x2146A8);

// Sides round and steps from pole to equator of each level; the nearest is the roundest.
struct Level {
  int sides;
  int steps;
};
constexpr Level kLevels[3] = {{16, 6}, {10, 4}, {6, 2}};

// A half of the sphere from a pole to the equator: v runs from the pole (0) to the equator (1).
Surface Hemisphere(float radius, const Level& level, bool upper) {
  std::vector<Point2> profile;
  for (int step = 0; step <= level.steps; ++step) {
    const double angle = kPi / 2 * step / level.steps;  // from the pole
    const float x = static_cast<float>(radius * std::sin(angle));
    const float y = static_cast<float>(radius * std::cos(angle));
    profile.push_back({x, upper ? y : -y});
  }
  // Turned, the profile's outside must face out: the lower half runs bottom to top as it is, the
  // upper one is run from the equator to the pole.
  if (upper) std::reverse(profile.begin(), profile.end());
  Surface surface = Lathe(profile, level.sides, true);
  // Seen from outside, u runs the other way round from the lathe's.
  for (Vertex& vertex : surface.vertices) {
    vertex.u = 1 - vertex.u;
    if (upper) vertex.v = 1 - vertex.v;
  }
  return surface;
}

// The two halves as one piece, each half a part of its own: "ob1a" and "ob2a" (the fourth letter
// lets the floor's reflection shade them).
Piece BallPiece(const char* name, float radius, const Level& level, const char* lower,
                const char* upper) {
  Piece piece{.name = name, .tags = {"lit"}};
  Part& low = piece.parts.emplace_back();
  low.material = lower;
  AddSurface(piece, low, Hemisphere(radius, level, false));
  Part& high = piece.parts.emplace_back();
  high.material = upper;
  AddSurface(piece, high, Hemisphere(radius, level, true));
  return piece;
}

Bytes BallModel(int level) {
  Mesh mesh;
  mesh.pieces.push_back(BallPiece("aaoaball", kBallRadius, kLevels[level], "ob1a", "ob2a"));
  return WriteModel(ModelFromMesh(mesh));
}

// The seams, on a shell that stands a little off the leather, blended.
Bytes SeamModel(int level) {
  Mesh mesh;
  mesh.pieces.push_back(BallPiece("aaoaline", kBallRadius * 1.01f, kLevels[level], "alin", "alin"));
  for (Part& part : mesh.pieces.back().parts) part.tags = {"bothsides"};
  return WriteModel(ModelFromMesh(mesh));
}

// The highlight: a shell just outside the seams, added to the picture.
Bytes HighlightModel() {
  Mesh mesh;
  mesh.pieces.push_back(BallPiece("aaoabump", kBallRadius * 1.02f, kLevels[0], "lblt", "lblt"));
  return WriteModel(ModelFromMesh(mesh));
}

// A half's leather as the level's picture shows it: u round the ball, v from the pole to the
// equator. The seams run along four meridians and the equator; the nearest level has the pebbles
// and, on the upper half, the brand.
Canvas Leather(int size, Colour leather, Colour panel, bool pebbles, bool brand) {
  Canvas canvas(size, size);
  canvas.Rect(0, 0, size, size).Fill(leather);
  if (panel.red != leather.red || panel.blue != leather.blue)
    for (int quarter : {1, 3}) canvas.Rect(quarter * size / 4.0, 0, size / 4.0, size).Fill(panel);
  if (pebbles) {
    uint32_t seed = 0x2F6E2B1u;
    for (int i = 0; i < size * size / 6; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const double x = (seed >> 8) % size, y = (seed >> 20) % size;
      canvas.Circle(x, y, 0.6).Fill(leather.Darker(0.18));
    }
  }
  const double seam = std::max(1.0, size / 40.0);
  for (int meridian = 0; meridian <= 4; ++meridian)
    canvas.Rect(meridian * size / 4.0 - seam / 2, 0, seam, size).Fill(kSeam);
  canvas.Rect(0, size - seam, size, seam).Fill(kSeam);
  if (brand) {
    const double letters = size / 9.0;
    canvas.Text(kBrand, size * 0.625, size * 0.75, {.size = letters, .align = kCentre})
        .Fill(kSeam.Alpha(0.85));
  }
  return canvas;
}

// The seams alone, for the shell: dark lines on nothing.
Canvas Seams(int size) {
  Canvas canvas(size, size);
  const double seam = size / 32.0;
  for (int meridian = 0; meridian <= 4; ++meridian)
    canvas.Rect(meridian * size / 4.0 - seam / 2, 0, seam, size).Fill(kSeam);
  canvas.Rect(0, size - seam, size, seam).Fill(kSeam);
  return canvas;
}

// Light on a ball from above the camera: a soft spot on the upper half, seen from any side.
Canvas Highlight(int size, double strength) {
  Canvas canvas(size, size);
  canvas.Rect(0, 0, size, size)
      .Fill(Radial({size / 2.0, size * 0.15}, size * 0.6,
                   {kWhite.Alpha(strength), kWhite.Alpha(strength * 0.25), kWhite.Alpha(0)}));
  return canvas;
}

// The shading laid over a ball that no light reaches: light above left, a dark rim below right.
Canvas Shading(int size, double darkness) {
  Canvas canvas(size, size);
  const double r = size / 2.0;
  canvas.Circle(r, r, r - 0.5)
      .Fill(Radial({r * 0.7, r * 0.6}, r * 1.45,
                   {kWhite.Alpha(0.25), kBlack.Alpha(0), kBlack.Alpha(darkness * 0.5),
                    kBlack.Alpha(darkness)}));
  return canvas;
}

// A soft round shadow.
Canvas Shadow(int size) {
  Canvas canvas(size, size);
  const double r = size / 2.0;
  canvas.Rect(0, 0, size, size)
      .Fill(Radial({r, r}, r, {kBlack, kBlack.Alpha(0.7), kBlack.Alpha(0)}));
  return canvas;
}

// A net's mesh: cord or chain in diamonds on nothing.
Canvas Diamonds(int size, Colour colour, double thickness) {
  Canvas canvas(size, size);
  for (int i = -1; i <= 4; ++i) {
    const double x = i * size / 4.0;
    canvas.Line({{x, 0}, {x + size / 4.0, static_cast<double>(size)}}).Stroke(colour, thickness);
    canvas.Line({{x + size / 4.0, 0}, {x, static_cast<double>(size)}}).Stroke(colour, thickness);
  }
  return canvas;
}
Canvas NetCord(int size) { return Diamonds(size, kWhite.Darker(0.05), size / 20.0); }
// The playgrounds' nets are galvanised chain, heavier than cord.
Canvas NetChain(int size) { return Diamonds(size, Rgb(0xA8ACB0), size / 12.0); }

// The software driver's shade of a bar laid on the floor: every other texel, so that the court
// shows through a bar's shadow as through a fine screen.
Canvas BarShade(int size) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = (y & 1); x < size; x += 2) canvas.Rect(x, y, 1, 1).Fill(kBlack);
  return canvas;
}

Bytes BallShapes(Colour leather, Colour panel, bool money) {
  ShapeFile file;
  constexpr int kSizes[4] = {128, 64, 32, 16};
  for (int level = 0; level < 4; ++level) {
    const std::string digit = std::to_string(level);
    file.Add("obl" + digit, Leather(kSizes[level], leather, panel, level == 0, level < 2));
    // The money ball's second half takes the other colours.
    if (money) file.Add("ob2" + digit, Leather(kSizes[level], panel, leather, level == 0, false));
  }
  if (!money) {
    file.Add("alin", Seams(128), Format::kTrueColour);
    file.Add("lblt", Highlight(64, 0.55), Format::kTrueColour);
    file.Add("blit", Highlight(32, 0.55), Format::kTrueColour);
    file.Add("bl64", Highlight(64, 0.55), Format::kTrueColour);
    file.Add("obcl", Leather(128, leather, panel, true, true));
    file.Add("abnr", Shading(64, 0.55), Format::kTrueColour);
    file.Add("abfr", Shading(32, 0.55), Format::kTrueColour);
  } else {
    file.Add("mblt", Highlight(32, 0.45), Format::kTrueColour);
    file.Add("mb64", Highlight(64, 0.45), Format::kTrueColour);
    file.Add("amnr", Shading(64, 0.45), Format::kTrueColour);
    file.Add("amfr", Shading(32, 0.45), Format::kTrueColour);
  }
  return file.Finish();
}

// ---- The net ----

constexpr float kRingRadius = 9 * kInch;
constexpr float kNetBottomRadius = 5.5f * kInch;
constexpr float kNetDepth = 17 * kInch;
constexpr int kNetSides = 12;
constexpr int kNetRows = 4;

// A cone of cord (or chain) from the ring down, open at both ends and seen from both sides, and the
// hooks round the ring's top that hold it.
Mesh NetMesh(const char* mesh_picture) {
  Mesh mesh;
  Piece piece{.name = "aaoanet"};
  std::vector<Point2> profile;
  for (int row = kNetRows; row >= 0; --row) {
    const float share = static_cast<float>(row) / kNetRows;
    // The cord pulls in towards the bottom.
    const float radius = kNetBottomRadius + (kRingRadius - kNetBottomRadius) * (1 - share * share);
    profile.push_back({radius, -kNetDepth * share});
  }
  Part& cord = piece.parts.emplace_back();
  cord.material = mesh_picture;
  cord.tags = {"bothsides"};
  AddSurface(piece, cord, Lathe(profile, kNetSides, true));
  Part& hooks = piece.parts.emplace_back();
  hooks.material = "orim";
  AddSurface(
      piece, hooks,
      Painted(Lathe({{kRingRadius + 0.8f, -1.5f}, {kRingRadius + 0.8f, 0.5f}}, kNetSides, false),
              0xFFB8B8C0));
  for (Part& part : piece.parts) part.tags.push_back("bothsides");
  mesh.pieces.push_back(piece);
  return mesh;
}

// How an animation moves the cord at a point of the rest net at a moment: `t` runs from 0 to 1
// over the clip, `depth` from 0 at the ring to 1 at the bottom, `angle` round the net.
using NetMotion = VECTOR3 (*)(float t, float depth, float angle);

float Fade(float t) { return (1 - t) * (1 - t); }

// The ball drops through the middle: the cord swells round it as it passes down, then swings.
VECTOR3 Swish(float t, float depth, float) {
  const float ball_at = t * 2.2f;  // the ball's depth in net lengths
  const float near = std::exp(-8 * (depth - ball_at) * (depth - ball_at));
  return {1.0f + 0.35f * near * depth, -0.25f * near * depth * kNetDepth,
          std::sin(t * 14) * 0.06f * depth * Fade(t) * kNetDepth};
}
// The ball drops slowly and the net stretches long before it lets go.
VECTOR3 Plunk(float t, float depth, float angle) {
  const float ball_at = t * 1.6f;
  const float near = std::exp(-6 * (depth - ball_at) * (depth - ball_at));
  return {1.0f + 0.25f * near * depth, -0.45f * near * depth * kNetDepth,
          std::cos(angle) * std::sin(t * 10) * 0.05f * depth * Fade(t) * kNetDepth};
}
// A dunk drives the net down and forward, from the side or the front.
VECTOR3 SideDunk(float t, float depth, float) {
  const float pull = std::sin(std::min(1.0f, t * 3) * std::numbers::pi_v<float>) * Fade(t);
  return {1.0f - 0.1f * pull, -0.5f * pull * depth * kNetDepth,
          std::sin(t * 12) * 0.25f * depth * Fade(t) * kNetDepth};
}
VECTOR3 FrontDunk(float t, float depth, float) {
  const float pull = std::sin(std::min(1.0f, t * 3) * std::numbers::pi_v<float>) * Fade(t);
  return {1.0f - 0.15f * pull, -0.6f * pull * depth * kNetDepth, -0.3f * pull * depth * kNetDepth};
}
// The ball hits the rim: the cord shivers.
VECTOR3 Check(float t, float depth, float angle) {
  const float shiver = std::sin(t * 30) * Fade(t);
  return {1.0f + 0.04f * shiver * depth, 0.02f * shiver * depth * kNetDepth,
          std::sin(angle * 2) * 0.03f * shiver * depth * kNetDepth};
}
// The ball bends the net on its way through, gently or hard.
VECTOR3 GentleBend(float t, float depth, float) {
  const float bend = std::sin(t * std::numbers::pi_v<float>) * Fade(t * 0.5f);
  return {1.0f, -0.1f * bend * depth * kNetDepth, 0.3f * bend * depth * depth * kNetDepth};
}
VECTOR3 HardBend(float t, float depth, float) {
  const float bend = std::sin(t * std::numbers::pi_v<float>) * Fade(t * 0.5f);
  return {1.0f + 0.1f * bend, -0.2f * bend * depth * kNetDepth,
          0.55f * bend * depth * depth * kNetDepth};
}

struct Clip {
  const char* file;
  int frames;
  NetMotion motion;
};
// In the order of the sets that the renderer numbers 1 to 7.
constexpr Clip kNetClips[] = {{"plunk.bin", 24, Plunk},    {"swish.bin", 18, Swish},
                              {"sdunk.bin", 28, SideDunk}, {"fdunk.bin", 28, FrontDunk},
                              {"check.bin", 12, Check},    {"gbend.bin", 16, GentleBend},
                              {"rbend.bin", 20, HardBend}};

void PutWord(Bytes& out, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(word >> shift));
}
void PutFloat(Bytes& out, float value) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  PutWord(out, word);
}

// A frame table of the net's positions: the count of positions, of frames, then each frame. The
// cord moves; the hooks at the ring stay where they are.
Bytes NetClip(const MODELPIECE& net, const Clip& clip) {
  Bytes out;
  PutWord(out, static_cast<uint32_t>(net.positions.size()));
  PutWord(out, static_cast<uint32_t>(clip.frames));
  for (int frame = 0; frame < clip.frames; ++frame) {
    const float t = static_cast<float>(frame) / static_cast<float>(clip.frames - 1);
    for (const VECTOR3& rest : net.positions) {
      const float depth = std::clamp(-rest.y / kNetDepth, 0.0f, 1.0f);
      const float angle = std::atan2(rest.z, rest.x);
      const VECTOR3 move = depth > 0.05f ? clip.motion(t, depth, angle) : VECTOR3{1, 0, 0};
      PutFloat(out, rest.x * move.x);
      PutFloat(out, rest.y + move.y);
      PutFloat(out, rest.z * move.x + move.z);
    }
  }
  return out;
}

}  // namespace

void AddBallShapes(ShapeFile& common) {
  common.Add("3bsh", Shadow(32), Format::kTrueColour);
  common.Add("amsh", NetCord(64), Format::kTrueColour);
  common.Add("achn", NetChain(64), Format::kTrueColour);
  // The shadows of the chain and of the bars with the software driver, keyed.
  common.Add("achs", Diamonds(64, kBlack, 64 / 12.0));
  common.Add("tbrs", BarShade(16));
}

// The shoot-out's cart, which a rack's five balls lie on: its length along +z from the first
// ball, the rail under the balls ("zznaball", after which the game draws them) and a frame at
// each end down to the floor.
Mesh CartMesh() {
  constexpr float kStep = ball::kRackSpacing, kRadius = kBallRadius;
  constexpr float kRailTop = 2 * kRadius, kRail = 4, kHalfWidth = 0.55f * kRadius;
  constexpr float kFirst = -kStep / 2, kLast = 4 * kStep + kStep / 2;
  constexpr uint32_t kSteel = 0xFF9AA0A8, kFrame = 0xFF30343C;
  Mesh mesh;
  for (const auto& [name, z] : {std::pair{"aannfrnt", kFirst}, std::pair{"aannback", kLast}}) {
    Piece end{.name = name};
    AddSurface(end, end.parts.emplace_back(Part{.material = "obbc"}),
               Painted(Box({-kHalfWidth - kRail, 0, z - kRail}, {kHalfWidth + kRail, kRailTop, z}),
                       kFrame));
    mesh.pieces.push_back(end);
  }
  Piece rail{.name = "zznaball"};
  Part& bars = rail.parts.emplace_back(Part{.material = "obbc"});
  for (float side : {-1.0f, 1.0f})
    AddSurface(rail, bars,
               Painted(Box({side * kHalfWidth - kRail / 2, kRailTop - kRail, kFirst},
                           {side * kHalfWidth + kRail / 2, kRailTop, kLast}),
                       kSteel));
  rail.second = rail.vertices;  // the floor mirrors it
  mesh.pieces.push_back(rail);
  return mesh;
}

std::vector<ArchiveEntry> BallFiles() {
  std::vector<ArchiveEntry> files = {{"polyball.bin", BallModel(0)},
                                     {"polybal2.bin", BallModel(1)},
                                     {"polybal3.bin", BallModel(2)},
                                     {"decal.bin", SeamModel(0)},
                                     {"decal2.bin", SeamModel(1)},
                                     {"decal3.bin", SeamModel(2)},
                                     {"bumps.bin", HighlightModel()},
                                     {"polyball.fsh", BallShapes(kLeather, kLeather, false)},
                                     {"monyball.fsh", BallShapes(kMoneyCream, kMoneyBlue, true)}};
  const MODEL net = ModelFromMesh(NetMesh("amsh"));
  files.push_back({"hoop.bin", WriteModel(net)});
  files.push_back({"ohoop.bin", WriteModel(ModelFromMesh(NetMesh("achn")))});
  for (const Clip& clip : kNetClips) files.push_back({clip.file, NetClip(net.pieces[0], clip)});
  files.push_back({"3ptcart.bin", WriteModel(ModelFromMesh(CartMesh()))});
  return files;
}

}  // namespace mkdata
