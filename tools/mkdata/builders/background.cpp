// What lies behind the front end: a picture for the software driver, moving light for the others.

#include <algorithm>
#include <array>
#include <bit>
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

// Where the player behind a screen stands: his pose, the camera that looks at him and the lights,
// for the pose itself (variant 0) and for the one that he cross-fades into in place (variant 1).
struct Place {
  int seconds;       // held before he goes on to the next place
  int pose;          // of the front end's pose clips
  int key;           // of the pose's clip
  int facing[2];     // 1024 to a turn; 768 faces the camera
  bool turns;        // he turns slowly on the spot
  int camera[2][3];  // the eye: toward him, across (positive puts him right), up
  int pitch;         // 65536 to a turn
  bool glides;       // the camera and lights move to and from here while he changes
  float light[2];    // the five lights' grey level
};

// He stands left of the screen's middle, then right of it, then turns slowly in the middle a
// little nearer, and looks up on the left; the poses are those without a ball. The camera looks
// down the stage's length, a quarter turn from its heading 0.
constexpr int kArmsFolded = 12, kHandsOnHips = 21, kWeightOnOneLeg = 0, kLookingUp = 11;
constexpr int kHeading = -16384;
// clang-format off
constexpr Place kStage[] = {
  {9, kArmsFolded, 10, {748, 768}, false, {{250, -22, 25}, {238, -21, 25}}, -500, false, {1, .95f}},
  {9, kHandsOnHips, 10, {708, 688}, false, {{250, 22, 25}, {238, 21, 25}}, -500, false, {1, .95f}},
  {7, kWeightOnOneLeg, 20, {728, 728}, true, {{240, 0, 27}, {230, 0, 27}}, -546, true, {0.9f, 1}},
  {9, kLookingUp, 10, {748, 728}, false, {{250, -22, 28}, {238, -21, 28}}, -420, true, {1, 0.9f}},
};
// clang-format on

// The screens that show their own player, those over a match, and those on which the front end
// hides him have no stage; every other screen has the one above.
constexpr int kWithoutStage[] = {0,  1,  2,  3,  4,  6,  7,  20, 27, 28, 33,  41,
                                 42, 43, 45, 46, 54, 58, 59, 61, 62, 63, 64,  65,
                                 66, 68, 70, 71, 80, 81, 82, 83, 90, 91, 116, 118};

Bytes ScreenTable() {
  constexpr int kScreens = 120;
  enum Column {
    kLastPosition = 0,
    kHold = 1,
    kPose = 6,
    kBodyKey = 11,
    kBodyFraction = 21,
    kPoseValues = 31,
    kFacing = 41,
    kFaceKey = 51,
    kTurns = 61,
    kCamera = 66,
    kCameraHeading = 96,
    kPitch = 106,
    kZoom = 116,
    kGlide = 126,
    kLights = 131,
    kColumns = 181
  };
  constexpr int32_t kFixedOne = 0x10000;
  constexpr int kPlaces = 5, kVariants = 2, kLightCount = 5;
  const auto pair = [](int low, int high) {
    return static_cast<int32_t>(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16);
  };

  std::array<int32_t, kColumns> bare{};
  bare[kLastPosition] = -1;
  std::fill(&bare[kZoom], &bare[kGlide], kFixedOne);
  std::fill(bare.begin() + kLights, bare.end(), std::bit_cast<int32_t>(1.0f));

  std::array<int32_t, kColumns> staged = bare;
  staged[kLastPosition] = int32_t(std::size(kStage)) - 1;
  static_assert(std::size(kStage) <= kPlaces);
  for (int p = 0; p < int(std::size(kStage)); ++p) {
    const Place& place = kStage[p];
    staged[kHold + p] = place.seconds;
    staged[kPose + p] = place.pose;
    staged[kPoseValues + p] = staged[kPoseValues + kPlaces + p] = pair(512, 512);
    staged[kFacing + p] = pair(place.facing[0], place.facing[1]);
    staged[kTurns + p] = place.turns;
    staged[kGlide + p] = place.glides;
    for (int v = 0; v < kVariants; ++v) {
      const int at = 2 * p + v;
      staged[kBodyKey + at] = place.key;
      staged[kBodyFraction + at] = 0;
      staged[kFaceKey + at] = 10 * v;
      for (int axis = 0; axis < 3; ++axis)
        staged[kCamera + 10 * axis + at] = place.camera[v][axis] * kFixedOne;
      staged[kCameraHeading + at] = kHeading * kFixedOne;
      staged[kPitch + at] = place.pitch * kFixedOne;
      for (int light = 0; light < kLightCount; ++light)
        staged[kLights + 10 * light + at] = std::bit_cast<int32_t>(place.light[v]);
    }
  }

  Bytes table;
  for (int screen = 0; screen < kScreens; ++screen) {
    const bool bare_screen = std::ranges::find(kWithoutStage, screen) != std::end(kWithoutStage);
    Put<decltype(bare)>(table, bare_screen ? bare : staged);
  }
  return table;
}

}  // namespace

void BuildBackground() {
  WriteData(gamefile::kBackdrop, PictureFile(Backdrop(), Format::kHighColour));
  WriteData(gamefile::kBackdropWave, Wave());
  WriteData(gamefile::kSceneTable, ScreenTable());
}

}  // namespace mkdata
