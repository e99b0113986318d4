#include "figure.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "game/animation/animation.h"
#include "mkdata/skeleton_source.h"
#include "mkdata/source.h"
#include "support/png.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

Matrix Axis(int axis, double turns) {
  const double c = std::cos(turns * 2 * std::numbers::pi),
               s = std::sin(turns * 2 * std::numbers::pi);
  switch (axis) {
    case 0: return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    case 1: return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    default: return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
  }
}

const mkdata::Skeleton& Skeleton() {
  static const mkdata::Skeleton skeleton = [] {
    mkdata::SetSourceFolder(KOV_DATA_DIR);
    return mkdata::ReadSkeleton("skeletons/player.txt");
  }();
  return skeleton;
}

}  // namespace

int FIGURE_Parent(int bone) { return Skeleton().bones[bone].parent; }

Figure FIGURE_Pose(const ACTOR& actor) {
  // In the skeleton's space x is his right, y up, z ahead.
  std::array<Matrix, kBones> world{};
  std::array<std::array<double, 3>, kBones> place{};
  const Matrix identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  for (int bone = 0; bone < kBones; ++bone) {
    uint32_t word = actor.joint[bone];
    // The upper-body layer replaces the arms, as the renderer does.
    if (actor.layercount > 0 && bone >= 14) {
      const bool first = bone < 18;
      const bool takes =
          actor.sidemode == 0 || (actor.sidemode == -1) == (first == !(actor.side & 1));
      if (takes) word = actor.layer[bone - 14];
    }
    float x, y, z;
    CLIP_JointAngles(word, x, y, z);
    const Matrix local = Multiply(Axis(0, x), Multiply(Axis(1, y), Axis(2, z)));
    const int parent = Skeleton().bones[bone].parent;
    world[bone] = Multiply(parent < 0 ? identity : world[parent], local);
    const VECTOR3& o = Skeleton().bones[bone].offset;
    for (int i = 0; i < 3; ++i)
      place[bone][i] = (parent < 0 ? 0 : place[parent][i]) + world[bone][i][0] * o.x +
                       world[bone][i][1] * o.y + world[bone][i][2] * o.z;
  }
  const double f = FacingTurns(actor.angle[0]) * 2 * std::numbers::pi;
  const double ax = std::cos(f), ay = std::sin(f);   // ahead
  const double rx = std::sin(f), ry = -std::cos(f);  // his right
  Figure figure;
  const double unit = clipbank::kActorUnits;
  figure.root = {actor.renderpos[0] / unit, actor.renderpos[1] / unit,
                 actor.renderpos[2] / unit + clipbank::kRootRestHeight};
  for (int bone = 0; bone < kBones; ++bone) {
    const auto& p = place[bone];
    figure.joint[bone] = {figure.root.x + rx * p[0] + ax * p[2],
                          figure.root.y + ry * p[0] + ay * p[2], figure.root.z + p[1]};
  }
  return figure;
}

ACTOR FIGURE_Actor(int facing) {
  ACTOR actor{};
  ANIM_Reset(&actor);
  actor.angle[0] = static_cast<int16_t>((facing + kFacingAlongCourt) & 1023);
  actor.cliprate = 256;
  return actor;
}

void FIGURE_SavePng(const std::string& path, const std::vector<Figure>& figures) {
  // A cell a figure, each about its own root: side on above (the floor's x across), from the
  // front below (the floor's y across). A foot is 25.6 pixels.
  constexpr int kCell = 120, kRow = 300, kFloor = 280;
  constexpr double kScale = 0.4;
  const int width = kCell * std::max<int>(static_cast<int>(figures.size()), 1);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * kRow * 2, 0xFF1A2338);
  const auto plot = [&](double x, double y, uint32_t colour) {
    const int px = static_cast<int>(std::lrint(x)), py = static_cast<int>(std::lrint(y));
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        if (px + dx >= 0 && px + dx < width && py + dy >= 0 && py + dy < kRow * 2)
          pixels[static_cast<size_t>(py + dy) * width + px + dx] = colour;
  };
  const auto line = [&](double x0, double y0, double x1, double y1, uint32_t colour) {
    const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
    for (int i = 0; i <= steps; ++i)
      plot(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, colour);
  };
  for (int row = 0; row < 2; ++row)
    line(0, row * kRow + kFloor, width, row * kRow + kFloor, 0xFF6C7A99);
  for (size_t n = 0; n < figures.size(); ++n) {
    const Figure& fig = figures[n];
    const double cx = kCell * (n + 0.5);
    for (int bone = 0; bone < kBones; ++bone) {
      const int parent = FIGURE_Parent(bone);
      const Point3& a = parent < 0 ? fig.root : fig.joint[parent];
      const Point3& b = fig.joint[bone];
      const bool left = bone <= 4 || (bone >= 14 && bone <= 17);
      const uint32_t colour = left ? 0xFFFFB347 : bone <= 9 || bone >= 18 ? 0xFF7FD4FF : 0xFFF2F2F2;
      line(cx + (a.x - fig.root.x) * kScale, kFloor - a.z * kScale,
           cx + (b.x - fig.root.x) * kScale, kFloor - b.z * kScale, colour);
      line(cx + (a.y - fig.root.y) * kScale, kRow + kFloor - a.z * kScale,
           cx + (b.y - fig.root.y) * kScale, kRow + kFloor - b.z * kScale, colour);
    }
  }
  SavePngArgb(path, pixels.data(), width, kRow * 2);
}

std::vector<uint8_t> ReadStaged(const GameFile& file) {
  std::ifstream in(std::string(KOV_STAGE_DIR) + "/demo/" + file.folder + "/" + file.name,
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
