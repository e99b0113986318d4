// What lies behind the front end: a picture for the software driver, moving light for the others.

#include <array>
#include <cmath>
#include <numbers>

#include "mkdata/draw/arena.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"

namespace mkdata {
namespace {

constexpr int kWaveFrames = 200;
constexpr int kWaveColumns = 20;
constexpr int kWaveRows = 15;

// A glow from above, and broad slanting bands that drift through it. All arguments run from 0 to 1.
double Brightness(double x, double y, double time) {
  constexpr double kTurn = 2 * std::numbers::pi;
  const double glow = std::exp(-2.6 * (std::pow(x - 0.5, 2) + std::pow(y - 0.25, 2)));
  const double sway = 0.06 * std::sin(kTurn * (time + 0.5 * y));
  const double bands = std::sin(kTurn * (2.2 * (x + 0.4 * y) + sway));
  const double ripple = std::sin(kTurn * (0.9 * x - 0.5 * y - time));
  return 0.3 + glow * (0.72 + 0.09 * bands + 0.04 * ripple);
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
  WriteData("febgs", "FEBG.fsh", PictureFile(Backdrop(), Format::kHighColour));
  WriteData("anims", "FEBGWave.bin", Wave());
  WriteData("anims", "FEBGInfo.bin", ScreenTable());
}

}  // namespace mkdata
