// What lies behind the front end: a picture for the software driver, moving light for the others.

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "game/state/game_files.h"
#include "mkdata/draw/arena.h"
#include "mkdata/formats/shape_file.h"
#include "mkdata/output.h"
#include "mkdata/source.h"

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

// One row a screen. A screen of player_stage.txt shows the 3D player at its places; every other
// has no scene, but its camera and lights are read regardless.
Bytes ScreenTable() {
  constexpr int kScreens = 120;
  constexpr int kPlaces = 5;
  enum Column {
    kLastPosition = 0,
    kHold = 1,
    kClip = 6,
    kKey = 11,
    kFraction = 21,
    kPose = 31,
    kFacing = 41,
    kFaceKey = 51,
    kTurns = 61,
    kCamera = 66,
    kZoom = 116,
    kGlide = 126,
    kLights = 131,
    kColumns = 181
  };
  constexpr int kPoseClips = 62;  // the entries of the viewer's pose clip table
  constexpr double kFixedOne = 0x10000;
  using ScreenRow = std::array<int32_t, kColumns>;
  ScreenRow plain{};
  plain[kLastPosition] = -1;
  std::fill(&plain[kZoom], &plain[kGlide], int32_t{0x10000});
  std::fill(plain.begin() + kLights, plain.end(), std::bit_cast<int32_t>(1.0f));
  std::vector<ScreenRow> rows(kScreens, plain);

  ScreenRow* row = nullptr;
  int place = -1, variant = 2;
  std::vector<bool> given(kScreens);
  const auto finish = [&](const Row& at) {
    if (place >= 0 && variant != 2) at.Fail("a place needs its two variants");
  };
  const std::vector<Row> lines = ReadRows("player_stage.txt", Split::kBlanksToComment);
  for (const Row& line : lines) {
    if (line[0] == "screen") {
      line.ExpectSize(2);
      finish(line);
      if (row && place < 0) line.Fail("the screen before has no place");
      const int screen = line.Int(1, 0, kScreens - 1);
      if (given[size_t(screen)]) line.Fail("screen " + line[1] + " is given twice");
      given[size_t(screen)] = true;
      row = &rows[size_t(screen)];
      *row = plain;
      place = -1;
      variant = 2;
    } else if (line[0] == "place") {
      line.ExpectSize(5);
      if (!row) line.Fail("a place before its screen");
      finish(line);
      if (++place == kPlaces) line.Fail("a screen has five places at most");
      (*row)[kLastPosition] = place;
      (*row)[kHold + place] = line.Int(1, 0, 3600);
      (*row)[kClip + place] = line.Int(2, 0, kPoseClips - 1);
      (*row)[kTurns + place] = line.Int(3, 0, 1);
      (*row)[kGlide + place] = line.Int(4, 0, 1);
      variant = 0;
    } else if (line[0] == "variant") {
      line.ExpectSize(18);
      if (place < 0 || variant == 2) line.Fail("a variant follows its place, two at most");
      ScreenRow& r = *row;
      const int at = 2 * place + variant;
      const auto halves = [&](int column, size_t field) {
        const auto value = static_cast<uint16_t>(line.Int(field, -32768, 32767));
        auto& both = reinterpret_cast<uint32_t&>(r[size_t(column + place)]);
        both = variant ? (both & 0xFFFFu) | uint32_t{value} << 16 : (both & ~0xFFFFu) | value;
      };
      r[size_t(kKey + at)] = line.Int(1, 0, 0xFFFF);
      r[size_t(kFraction + at)] = line.Int(2, 0, 255);
      halves(kPose, 3);
      halves(kPose + kPlaces, 4);
      halves(kFacing, 5);
      r[size_t(kFaceKey + at)] = line.Int(6, 0, 0xFFFF);
      for (size_t field = 0; field < 6; ++field) {
        const double value = line.Real(7 + field);
        if (std::abs(value) >= 32768) line.Fail("a camera value lies within 32767 of 0");
        r[size_t(kCamera + 10 * int(field) + at)] =
            static_cast<int32_t>(std::lrint(value * kFixedOne));
      }
      for (size_t light = 0; light < 5; ++light) {
        const double value = line.Real(13 + light);
        if (value < 0 || value > 4) line.Fail("a light's intensity is 0 to 4");
        r[size_t(kLights + 10 * int(light) + at)] = std::bit_cast<int32_t>(float(value));
      }
      ++variant;
    } else {
      line.Fail("no such line: " + line[0]);
    }
  }
  if (!lines.empty()) finish(lines.back());
  if (row && place < 0) lines.back().Fail("the screen has no place");

  Bytes table;
  for (const ScreenRow& r : rows) Put<ScreenRow>(table, r);
  return table;
}

}  // namespace

void BuildBackground() {
  WriteData(gamefile::kBackdrop, PictureFile(Backdrop(), Format::kHighColour));
  WriteData(gamefile::kBackdropWave, Wave());
  WriteData(gamefile::kSceneTable, ScreenTable());
}

}  // namespace mkdata
