#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/render/player/player_marks.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/stat_line.h"
#include "game/state/user_record.h"

namespace {

TEST(PlayerMarks, AFatigueBarIsFortyUnitsAtFullEnergyAndTurnsYellowThenRedAsItEmpties) {
  constexpr uint32_t kHigh = 1, kMiddle = 2, kLow = 3;
  struct Case {
    int energy, width;
    uint32_t colour;
  };
  for (const Case& c : std::vector<Case>{{kEnergyFull, 40, kHigh},
                                         {kEnergyFull * 27 / 40 + 1, 27, kHigh},
                                         {kEnergyFull * 26 / 40 + 1, 26, kMiddle},
                                         {kEnergyFull * 14 / 40 + 1, 14, kMiddle},
                                         {5500, 13, kLow},
                                         {0, 0, kLow},
                                         {-200, 0, kLow},
                                         {32767, 40, kHigh}}) {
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

}  // namespace
