#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/base/text_table.h"
#include "game/render/player/player_marks.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/replay.h"
#include "game/state/stat_line.h"
#include "game/state/user_record.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/geom.h"

namespace {

TEST(PlayerMarks, ABarIsFortyUnitsWhenFullAndTurnsYellowThenRedAsItEmpties) {
  constexpr uint32_t kHigh = 1, kMiddle = 2, kLow = 3;
  struct Case {
    int energy, width;
    uint32_t colour;
  };
  constexpr int kFull = plrmarks::kBarFull;
  for (const Case& c : std::vector<Case>{{kFull, 40, kHigh},
                                         {kFull * 27 / 40 + 1, 27, kHigh},
                                         {kFull * 26 / 40 + 1, 26, kMiddle},
                                         {kFull * 14 / 40 + 1, 14, kMiddle},
                                         {11000, 13, kLow},
                                         {0, 0, kLow},
                                         {-200, 0, kLow},
                                         {40000, 40, kHigh}}) {
    const int width = PLRMARK_BarWidth(c.energy);
    EXPECT_EQ(width, c.width) << c.energy;
    EXPECT_EQ(PLRMARK_BarColour(width, kHigh, kMiddle, kLow), c.colour) << c.energy;
  }
}

class PlayerLabelTest : public testing::Test {
 protected:
  void SetUp() override {
    actor_.id = 3;
    actor_.slot = 3;
    actor_.number = 7;
    actor_.user = 2;
    std::strcpy(player_.NAME, "Thackridge");
    actor_.player = &player_;
    ACTOR_Object(3) = &actor_;
    std::strcpy(USERS[1].name, "Robin");
  }
  void TearDown() override {
    ACTOR_Object(3) = nullptr;
    USERS[1] = {};
    DETAILSVARS = {};
    GAMESETUP = {};
  }
  std::string Label() {
    char text[64];
    return PLRMARK_LabelText(3, text, sizeof text) ? text : "(none)";
  }
  ACTOR actor_{};
  SEPLAYER player_{};
};

TEST_F(PlayerLabelTest, TheSettingChoosesNameNumberOrUserAndAHiddenSlotHasNone) {
  struct Case {
    int setting, number;
    const char* label;
  };
  for (const Case& c : std::vector<Case>{{0, 7, "(none)"},
                                         {2, 7, "Thackridge"},
                                         {3, 7, "7"},
                                         {3, -1, "00"},
                                         {5, 7, "Robin"},
                                         {6, 7, "(none)"}}) {
    DETAILSVARS.star_ids = static_cast<uint8_t>(c.setting);
    actor_.number = static_cast<int16_t>(c.number);
    EXPECT_EQ(Label(), c.label) << c.setting;
  }
  DETAILSVARS.star_ids = 5;
  actor_.user = kComputerControlled;
  EXPECT_EQ(Label(), "(none)") << "no user, no user's name";
  DETAILSVARS.star_ids = 2;
  actor_.slot = plrmarks::kFirstHiddenSlot;
  EXPECT_EQ(Label(), "(none)");
}

// The label hangs over the player where he stands: a camera that looks at him from any side
// sees his label straight above his feet.
TEST_F(PlayerLabelTest, TheLabelStandsAboveThePlayersFeetFromEverySide) {
  CAMERA_setfov(0, 0, 640, 480, 1, 100000, kNormalFieldOfView / 720);
  actor_.renderpos[0] = 40 << 8;
  actor_.renderpos[1] = 25 << 8;
  for (const double heading : {0.0, 0.25, 0.5, 0.75, 0.1}) {
    // 60 court units back from him along the heading, 20 up, looking down a little.
    const double turn = heading * 2 * M_PI;
    CAMREC camera{};
    camera.pose = {static_cast<int32_t>((40 - 60 * std::sin(turn)) * 65536),
                   static_cast<int32_t>((25 - 60 * std::cos(turn)) * 65536),
                   20 << 16,
                   static_cast<int32_t>(static_cast<uint32_t>(heading * 65536) << 16),
                   static_cast<int32_t>(-0.03 * 65536) << 16,
                   1 << 16};
    CAM_ExportView(&camera);
    RENDER_DrawIndicators();
    const PLAYERMARK& mark = g_playerMarks[3];
    ASSERT_NE(mark.anchor[0], plrmarks::kNoAnchor) << heading;
    float feet_x, feet_y;
    const VECTOR3 feet = RENDER_PointOfPosition(actor_.renderpos) * View_Current().matrix +
                         View_Current().translation;
    GEOM_projectpoint(feet, &feet_x, &feet_y, nullptr, nullptr, nullptr);
    EXPECT_NEAR(mark.anchor[0], 320, 2) << heading;
    EXPECT_NEAR(feet_x, 320, 2) << heading;
    EXPECT_LT(mark.anchor[1], feet_y - 20) << heading;
  }
}

// Player 1 on the same side is in a user's hands: player 3 is his teammate.
TEST_F(PlayerLabelTest, AUserPlayersTeammateIsNamedWithTheButtonThatPassesToHim) {
  ACTOR user{};
  user.id = user.slot = 1;
  user.user = 1;
  ACTOR_Object(1) = &user;
  USERS[0].side = 0;
  USERS[0].controlled = 1;
  actor_.user = kComputerControlled;
  PLRMARK_LoadButtonTexts();
  const std::string shoot = TEXT_Get("GLOBALTXT_SHOOT");
  for (int setting : {0, 5, 2}) {
    DETAILSVARS.star_ids = static_cast<uint8_t>(setting);
    EXPECT_EQ(Label(), "Thackridge - " + shoot) << setting;
  }
  DETAILSVARS.star_ids = 3;
  EXPECT_EQ(Label(), "7 - " + shoot);
  // The fifth place passes by the button of the user player's own place.
  actor_.slot = 4;
  EXPECT_EQ(Label(), "7 - " + std::string(TEXT_Get("GLOBALTXT_CROSSOVER")));
  // In a replay there are no hints; nor when the record names a player who is not the user's.
  REPLAYDATA.transport = kReplayActive;
  EXPECT_EQ(Label(), "7");
  REPLAYDATA.transport = 0;
  user.user = kComputerControlled;
  EXPECT_EQ(Label(), "7");
  ACTOR_Object(1) = nullptr;
  USERS[0] = {};
}

TEST(PlayerMarks, NoPlayerIsMarkedWhileAScriptedSceneRuns) {
  ACTOR actor{};
  actor.user = 1;
  ACTOR_Object(0) = &actor;
  g_playerMarks[0] = {{1, 1}, false};
  g_sceneRunning = [] { return 1; };
  RENDER_DrawIndicators();
  EXPECT_EQ(g_playerMarks[0].anchor[0], plrmarks::kNoAnchor);
  EXPECT_TRUE(g_playerMarks[0].noindicator);
  g_sceneRunning = nullptr;
  ACTOR_Object(0) = nullptr;
}

}  // namespace
