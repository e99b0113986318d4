#include "game/base/screen.h"

#include <gtest/gtest.h>

#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/screen_id.h"

namespace {

// A screen opened over a match goes back to the pause menu that opened it, else to the screen of
// the stop that the match has reached.
TEST(AfterGame, OverAMatchGoesBackToThePauseMenuOrTheStopsScreen) {
  struct Case {
    bool pause;
    MatchStop stop;
    int screen;
  };
  for (const Case c :
       {Case{false, kStopHalfTime, kScreenHalftime}, Case{false, kStopEndOfGame, kScreenEndGame},
        Case{false, kStopFirstQuarter, kScreenPause}, Case{false, kStopNone, kScreenPause},
        Case{true, kStopHalfTime, kScreenPause}, Case{true, kStopEndOfGame, kScreenPause}}) {
    g_bInMatch = true;
    g_bPauseMenu = c.pause;
    MATCHGLOBALS.matchstop = c.stop;
    EXPECT_EQ(SCREEN_AfterGame(), c.screen) << c.pause << " " << c.stop;
  }
  g_bInMatch = false;
  g_bPauseMenu = false;
  GAMESETUP.mode = kModeExhibition;
  MATCHGLOBALS.matchstop = kStopEndOfGame;
  EXPECT_EQ(SCREEN_AfterGame(), kScreenGameSetup);
}

}  // namespace
