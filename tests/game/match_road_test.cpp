// The road from the choice of sides through the starting line-ups to a match, played and drawn,
// and back to the menus.

#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/match/loop/match_loop.h"
#include "game/match/simulation.h"
#include "game/state/court.h"
#include "game/state/match_globals.h"
#include "game/state/team_record.h"

namespace {

using namespace player;

// The introduction leads on to the match; a game without it goes there at once.
void EnterMatch() { SCREEN_Set(kScreenStartMatch); }

Start AtSides(const std::string& driver) {
  return {.driver = driver, .screen = kScreenControllerSetup, .clock_speed = 16, .prepare = [] {
            if (!SCREEN_GetEntry(kScreenGameIntro)) SCREEN_SetEntry(kScreenGameIntro, EnterMatch);
            // The match plays through the screens that wait for a click at the ends of periods,
            // rather than waiting on them for the idle time-out.
            for (const int over : {kScreenKeyPlayers, kScreenPlayerOfGame, kScreenOneOnOneVictory})
              SCREEN_SetEntry(over, nullptr);
          }};
}

using MatchRoad = WithEachDriver;

TEST_P(MatchRoad, LeadsFromTheChoiceOfSidesThroughAPlayedMatchBackToGameSetUp) {
  Play(AtSides(GetParam()), [] {
    GAMESETUP.quarter = 11;  // quarters of thirty seconds
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenStarters);
    // Through the title card and the score at the end of each period, back to the menus.
    Click(Toolbar(kToolbarNext));
    PlayMatchUntil(kScreenGameSetup);
    EXPECT_TRUE(MATCH_IsOver());
    EXPECT_FALSE(g_bInMatch);
    EXPECT_EQ(SCREEN_GetPrevious(), kScreenResumeMatch) << "the last period's score went on";
    EXPECT_EQ(MATCHGLOBALS.period, kGameOverPeriod);
    EXPECT_NE(TEAMRECS[0].score, TEAMRECS[1].score);
    EXPECT_GT(MATCHGLOBALS.tick, 4u * 30 * kMatchTicksPerSecond);
    // Frames are dropped when the machine is slow, so how many are drawn is no measure.
    EXPECT_GT(GAME_FramesDrawn(), 0u) << "the match was drawn";
  });
}

PLAY_WITH_EACH_DRIVER(MatchRoad);

}  // namespace
