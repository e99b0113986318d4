#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "game/base/text_table.h"
#include "game/ingame/strategy/play_diagram.h"
#include "game/state/match_setup.h"
#include "support/game_fixture.h"

namespace {

class PlayAssignments : public GameTest {
 protected:
  PlayAssignments() { TEXT_LoadLocal("strategy.csv"); }
  PlayChoice choices[kOffensiveChoices];
};

TEST_F(PlayAssignments, OffenceOffersEachSetThenItsPlaysAndTheDynamicPlaysAlone) {
  ASSERT_EQ(STRATEGY_BuildChoices(false, choices), kOffensiveChoices);
  EXPECT_EQ(choices[0].set, 0);
  EXPECT_EQ(choices[0].play, 0) << "the match's own choice within the set";
  EXPECT_STREQ(choices[0].text, "Box");
  EXPECT_STREQ(choices[1].text, "Box 1");
  EXPECT_EQ(choices[10].set, 1);  // after the nine plays of the first set
  for (int dynamic = 0; dynamic < 3; ++dynamic) {
    const PlayChoice& choice = choices[kOffensiveChoices - 3 + dynamic];
    EXPECT_EQ(choice.set, 14 + dynamic);
    EXPECT_EQ(choice.play, 1);
    EXPECT_FALSE(STRATEGY_Animates(false, choice));
  }
  EXPECT_FALSE(STRATEGY_Animates(false, choices[0]));
  EXPECT_TRUE(STRATEGY_Animates(false, choices[1]));
  ASSERT_EQ(STRATEGY_BuildChoices(true, choices), kDefensiveChoices);
  EXPECT_TRUE(STRATEGY_Animates(true, choices[4]));
  EXPECT_FALSE(STRATEGY_Animates(true, choices[5]));
}

TEST_F(PlayAssignments, AnAssignmentThatNoChoiceMatchesShowsTheFirst) {
  const int count = STRATEGY_BuildChoices(false, choices);
  ControllerSlot slot{};
  slot.OFFPLAY[2] = 3;
  slot.PLAYNUM[2] = 4;
  slot.OFFPLAY[5] = 3;
  slot.PLAYNUM[5] = 99;  // no such play
  const auto list = std::span<const PlayChoice>(choices, count);
  const int found = STRATEGY_FindChoice(false, slot, 2, list);
  EXPECT_EQ(choices[found].set, 3);
  EXPECT_EQ(choices[found].play, 4);
  EXPECT_EQ(STRATEGY_FindChoice(false, slot, 5, list), 0);
  STRATEGY_Assign(false, slot, 7, choices[found]);
  EXPECT_EQ(slot.OFFPLAY[7], 3);
  EXPECT_EQ(slot.PLAYNUM[7], 4);
}

TEST_F(PlayAssignments, AControllerWithoutAStoredUserTakesTheDefaults) {
  MATCHSETUP = {};
  for (int i = 0; i < 6; ++i) {
    MATCHSETUP.away_team.MAINPLAY[i] = static_cast<int16_t>(i + 1);
    MATCHSETUP.away_team.SUBPLAY[i] = static_cast<int16_t>(i + 2);
  }
  MATCHSETUP.slots[1].USERID = kNoUser;
  MATCHSETUP.slots[2].USERID = 4;
  STRATEGY_SetDefaults(1, true);
  STRATEGY_SetDefaults(2, true);
  const ControllerSlot& slot = MATCHSETUP.slots[1];
  EXPECT_THAT(slot.DEFPLAY, testing::ElementsAre(6, 8, 5, 0, 1, 2, 3, 4));
  EXPECT_THAT(slot.OFFPLAY, testing::ElementsAre(15, 16, 1, 2, 3, 4, 5, 6));
  EXPECT_THAT(slot.PLAYNUM, testing::ElementsAre(1, 1, 2, 3, 4, 5, 6, 7));
  EXPECT_THAT(MATCHSETUP.slots[2].OFFPLAY, testing::Each(0)) << "a stored user keeps his own";
}

// Two players: the first runs up the court in a step of two frames and passes to the second, who
// waits; a step too short for a frame and a holder beyond the five follow.
OFFENSIVEPLAY TwoManPlay() {
  OFFENSIVEPLAY play{};
  play.step[0] = {20, 0};
  play.step[1] = {5, 1};
  play.step[2] = {-1, 6};
  play.step[3] = {kPlayEnd, 0};
  play.path[0][0] = {0, 0};
  play.path[0][1] = {188, 100};
  play.path[0][2] = {188, 100};
  play.path[0][3] = {188, 100};
  for (int s = 0; s < 4; ++s) play.path[1][s] = {-1, -100};  // holds where he is
  play.path[1][0] = {0, -100};
  return play;
}

TEST(PlayDiagram, MarkersReachTheirKeyframesThePassArrivesAndThePlayPausesBeforeItRepeats) {
  const OFFENSIVEPLAY play = TwoManPlay();
  PlayDiagram d{};
  d.width = 240;
  d.height = 416;  // 100 pixels a half-width of 200, 188 a half-length of 376
  DIAGRAM_StartPlay(d, play);
  for (int p = 2; p < kPlayers; ++p) d.paths[p] = nullptr;
  int drawn = 0;
  for (int frame = 0; frame < 3; ++frame) drawn += DIAGRAM_Tick(d);
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(d.player[0].x >> 16, 50);
  EXPECT_EQ(d.player[0].y >> 16, 94);
  EXPECT_EQ(d.player[1].x >> 16, -50) << "a negative keyframe holds him";
  EXPECT_FALSE(d.player[2].visible);
  for (int frame = 0; frame < 20 && d.holder == 0; ++frame) DIAGRAM_Tick(d);
  EXPECT_EQ(d.holder, 1) << "the pass arrives";
  EXPECT_EQ(d.ball.x, d.player[1].x);
  // Then the ending step: twenty frames of nothing, and the play from its start.
  int paused = 0, frames = 0;
  while (d.pause == 0 && frames++ < 100) DIAGRAM_Tick(d);
  while (!DIAGRAM_Tick(d) && paused < 100) ++paused;
  EXPECT_EQ(paused, kDiagramPause);
  EXPECT_EQ(d.step, 1) << "from step 0 again";
  EXPECT_EQ(d.player[0].x >> 16, 25) << "one frame into it";
}

}  // namespace
