// What lies behind the front end: a picture for the software driver, moving light for the others.

#include <array>
#include <cmath>
#include <numbers>

#include "game/state/game_files.h"
#include "mkdata/draw/arena.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"

namespace mkdata {
namespace {

constexpr int kWaveFrames = 200;
constexpr int kWaveColumns = 20;
constexpr int kWaveRows = 15;

// A spotlight that hangs above the screen at `lamp` and shines at `aim` on its lower edge.
double Beam(double x, double y, double lamp, double aim) {
  const double off_axis = (x - (lamp + (aim - lamp) * y)) / (0.07 + 0.17 * y);
  return std::exp(-off_axis * off_axis) * (1 - 0.75 * y);
}

// Two spotlights that sway over a dark hall. All arguments run from 0 to 1.
double Brightness(double x, double y, double time) {
  constexpr double kTurn = 2 * std::numbers::pi;
  const double left = Beam(x, y, 0.1, 0.42 + 0.04 * std::sin(kTurn * time));
  const double right = Beam(x, y, 0.9, 0.58 + 0.04 * std::cos(kTurn * time));
  return 0.68 - 0.28 * y + 0.95 * (left + right);
}

Bytes Wave() {
  Bytes wave;
  for (double frame = 0; frame < kWaveFrames; ++frame)
    for (double column = 0; column < kWaveColumns; ++column)
      for (double row = 0; row < kWaveRows; ++row)
        Put<float>(wave, Brightness(column / (kWaveColumns - 1), row / (kWaveRows - 1),
                                    frame / kWaveFrames));
  return wave;
}

// One row a screen. No screen shows the 3D player, but the camera and lights are read regardless.
Bytes ScreenTable() {
  constexpr int kScreens = 120;
  enum Column { kLastPosition = 0, kZoom = 116, kGlide = 126, kLights = 131, kColumns = 181 };
  constexpr int32_t kFixedOne = 0x10000;
  std::array<int32_t, kColumns> row{};
  row[kLastPosition] = -1;
  std::fill(&row[kZoom], &row[kGlide], kFixedOne);
  std::fill(row.begin() + kLights, row.end(), std::bit_cast<int32_t>(1.0f));

  Bytes table;
  for (int screen = 0; screen < kScreens; ++screen) Put<decltype(row)>(table, row);
  return table;
}

}  // namespace

void BuildBackground() {
  WriteData(gamefile::kBackdrop, PictureFile(Backdrop(), Format::kHighColour));
  WriteData(gamefile::kBackdropWave, Wave());
  WriteData(gamefile::kSceneTable, ScreenTable());
}

}  // namespace mkdata
