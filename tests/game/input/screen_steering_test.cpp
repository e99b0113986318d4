// Steering from the keyboard, sampled into the controllers' queues and played by the match: with
// the `movement` option screen-relative the arrows move the player that way on the screen, from
// every camera, on either side and in either half; absolute, they keep the court's directions.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/animation/cameras/cameras.h"
#include "game/input/controller_queues.h"
#include "game/input/input_service.h"
#include "game/input/user_input.h"
#include "game/match/made_up_teams.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/render/view.h"
#include "game/state/camera.h"
#include "game/state/court.h"
#include "game/state/match_globals.h"
#include "game/state/user_record.h"
#include "platform/player_input.h"
#include "platform/window_messages.h"
#include "support/game_fixture.h"
#include "vaun/display/main_window.h"

using namespace platform;

namespace {

constexpr int kKeyboardUser = 2;  // the first keyboard player's controller
constexpr int kScanUp = 0x48 | kExtendedKey;
constexpr int kScanRight = 0x4D | kExtendedKey;
constexpr int kStepTicks = 6;

struct Camera {
  int id;
  bool reverse;
};

// Where a place on the floor falls in the current camera's picture, as the renderer shows it: x to
// the right and y up, over the depth.
std::array<double, 2> OnScreen(const int32_t pos[3]) {
  const double x = double(pos[0]) / kPositionOne, y = double(pos[1]) / kPositionOne;
  const VECTOR3 world{static_cast<float>(-y * 8), 0, static_cast<float>(x * 8)};
  const VIEW& view = View_Current();
  const VECTOR3 eye = world * view.matrix + view.translation;
  return {eye.x / eye.z, eye.y / eye.z};
}

class ScreenSteering : public GameTest {
 protected:
  ScreenSteering() {
    EXPECT_NE(GRAPH_initwindow(640, 480, false), nullptr);
    EXPECT_TRUE(USERINPUT_Init());
    ControllerInput_SetEnabled(false);
  }
  ~ScreenSteering() override {
    USERINPUT_Shutdown();
    GRAPH_closewindow();
  }

  static void StartMatch(uint8_t side) {
    SetUpMatch();
    GAMESETUP.ctrlside[kKeyboardUser] = side;
    MATCH_Setup();
    ControllerInput_Flush();
  }

  // One tick with the keyboard player's word, by way of the queues.
  static void Tick(uint32_t word) {
    std::vector<uint8_t> packet(kInputPacketBytes);
    packet[0] = kPacketInput;
    std::memcpy(packet.data() + 4 + 4 * kKeyboardUser, &word, sizeof word);
    ASSERT_TRUE(ControllerInput_PushFrames(packet, false));
    std::array<uint32_t, kMatchUsers> input{};
    ASSERT_TRUE(ControllerInput_TakeFrame(input.data()));
    MATCH_Tick(input.data());
  }

  // The match plays on, untouched, until the ball is live.
  static void UntilPlay() {
    for (int t = 0; t < 60 * 60 && (MATCHGLOBALS.stoppage || USERS[kKeyboardUser].controlled < 0);
         ++t)
      Tick(0);
    ASSERT_EQ(MATCHGLOBALS.stoppage, 0) << "the ball never came alive";
  }

  // The keyboard player's man stands in the clear in one half of the court, where no other comes
  // between him and the way he is sent.
  static ACTOR& PlaceHim(int half) {
    ACTOR& actor = Player(USERS[kKeyboardUser].controlled);
    int32_t best = -1;
    for (int along = 10; along <= 40; along += 6) {
      for (int across = -18; across <= 18; across += 6) {
        const int32_t spot[3] = {half * along * kFoot, across * kFoot, 0};
        int32_t nearest = INT32_MAX;
        for (int id = 0; id < kPlayersOnCourt; ++id)
          if (id != actor.id) nearest = std::min(nearest, Dist(Player(id).pos, spot));
        if (nearest <= best) continue;
        best = nearest;
        actor.pos[0] = spot[0];
        actor.pos[1] = spot[1];
      }
    }
    return actor;
  }

  // The camera follows him, and the users steer by its picture as the match's loop has them do
  // after each frame. The free camera is turned towards him, as a user who plays with it would.
  static void LookAtHim(const Camera& camera, const ACTOR& actor) {
    CAM_SetFocusActor(actor.id);
    CAM_SetFlag(0, camera.reverse ? 1 : 0);
    CAM_Set(camera.id, kCameraCut, nullptr);
    CAM_UpdateAll(0, 0);
    if (camera.id == kCameraFree) {
      CAM_ManualSyncAngles();
      CAM_UpdateAll(0, 0);
    }
    const FLOORAXES axes = View_FloorAxes(g_currentCamera->pose);
    ControllerInput_SetScreenAxes(axes.right, axes.up);
    CAM_ExportView(g_currentCamera);
  }

  // The word that the sampler queues while the key is held.
  static uint32_t Sampled(int key) {
    PressKey(key);
    EXPECT_TRUE(WaitUntilMessagesHandled());
    ControllerInput_Flush();
    ControllerInput_SetEnabled(true);
    std::array<uint32_t, kMatchUsers> frame{};
    EXPECT_TRUE(Eventually([&] { return ControllerInput_TakeFrame(frame.data()); }));
    ControllerInput_SetEnabled(false);
    ControllerInput_Flush();
    ReleaseKey(key);
    USERINPUT_WaitKeyUp(key & 0x7F);
    return frame[kKeyboardUser];
  }

  // How far his man goes across the court while the key is held, and on the screen; false when
  // the play stopped meanwhile, or he stood with the ball, and nothing can be told.
  static bool Step(const Camera& camera, int half, int key, std::array<int32_t, 2>* moved,
                   std::array<double, 2>* seen) {
    UntilPlay();
    ACTOR& actor = PlaceHim(half);
    LookAtHim(camera, actor);
    const uint32_t word = Sampled(key);
    const int32_t from[2] = {actor.pos[0], actor.pos[1]};
    const auto before = OnScreen(actor.pos);
    for (int t = 0; t < kStepTicks; ++t) Tick(word);
    const auto after = OnScreen(actor.pos);
    *moved = {actor.pos[0] - from[0], actor.pos[1] - from[1]};
    *seen = {after[0] - before[0], after[1] - before[1]};
    const bool planted = CURRENTBALL->holder == actor.id && CURRENTBALL->state == kBallSet;
    return !MATCHGLOBALS.stoppage && !planted;
  }
};

TEST_F(ScreenSteering, ArrowsMoveTheManAlongTheScreenOrTheCourtAsTheOptionSays) {
  constexpr Camera kCameras[] = {
      {kCameraPress, false},    {kCameraWire, false},   {kCameraClassic, false},
      {kCameraClassic, true},   {kCameraFollow, false}, {kCameraSideline, false},
      {kCameraOverhead, false}, {kCameraBehind, false}, {kCameraHighlight, false},
      {kCameraManual, false},   {kCameraFree, false},
  };
  for (const uint8_t side : {kSideHome, kSideAway}) {
    StartMatch(side);
    for (const Camera& camera : kCameras) {
      for (const int half : {-1, 1}) {
        for (const int movement : {0, 1}) {
          USERINPUT_SetOption(kKeyboardUser, kInputMovement, movement);
          const std::string where = "camera " + std::to_string(camera.id) +
                                    (camera.reverse ? " reversed" : "") + ", side " +
                                    std::to_string(side) + ", half " + std::to_string(half) +
                                    ", movement " + std::to_string(movement);
          for (const int key : {kScanRight, kScanUp}) {
            std::array<int32_t, 2> moved;
            std::array<double, 2> seen;
            for (int tries = 0; tries < 3 && !Step(camera, half, key, &moved, &seen);) ++tries;
            const bool right = key == kScanRight;
            const std::string what = where + (right ? ", right" : ", up");
            if (movement == 0) {
              // Absolute: right is the court's +x, up its +y.
              EXPECT_GT(right ? moved[0] : moved[1], 3 * std::abs(right ? moved[1] : moved[0]))
                  << what;
              continue;
            }
            const auto [across, ahead] = seen;
            if (right)
              EXPECT_GT(across, 3 * std::abs(ahead)) << what;
            else
              EXPECT_GT(ahead, 3 * std::abs(across)) << what;
          }
        }
      }
    }
  }
}

}  // namespace
