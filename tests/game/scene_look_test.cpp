// KOV_SHOTS=DIR keeps the pictures of a match's introduction, with the camera's place beside
// each in poses.txt, of its first dunk in slow motion, frame after frame, of the replay that the
// dunk asks for, and of the winners' celebration at the end of a match, for looking at; without it
// there is nothing to see and the test is skipped.

#include <cstdio>
#include <cstdlib>

#include "game/animation/scenes/scenes.h"
#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/screen_id.h"
#include "game/state/team_record.h"
#include "platform/clock.h"

namespace {

using namespace player;

void EnterMatch() { SCREEN_Set(kScreenStartMatch); }

std::string Numbered(const char* what, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%03d", what, n);
  return name;
}

TEST(SceneLook, TheIntroductionAndADunkFrameByFrame) {
  if (!std::getenv("KOV_SHOTS")) GTEST_SKIP() << "KOV_SHOTS is not set";
  const Start start{
      .driver = "rastd6z", .screen = kScreenControllerSetup, .clock_speed = 1, .prepare = [] {
        if (!SCREEN_GetEntry(kScreenGameIntro)) SCREEN_SetEntry(kScreenGameIntro, EnterMatch);
      }};
  Play(start, [] {
    GAMESETUP.quarter = 3;
    GAMESETUP.currentcamera = kCameraFollow;
    GAMESETUP.slowmo = 1;
    GAMESETUP.autoreplay = 127;
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenStarters);
    // The toolbar's click would wait for the match to end; this one is the mouse's alone.
    const RECT next = RectOf(Toolbar(kToolbarNext));
    platform::ClickMouse((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    WaitUntil("the introduction", [] { return SEQ_IsRunning() != 0; });
    FILE* poses = std::fopen((std::string(std::getenv("KOV_SHOTS")) + "/poses.txt").c_str(), "w");
    for (int n = 0; SEQ_IsRunning() && n < 80; ++n) {
      Shot(Numbered("introduction", n));
      const CAMPOSE& pose = g_currentCamera->pose;
      std::fprintf(poses, "%d: frame %d at %.1f %.1f %.1f heading %.3f pitch %.3f\n", n,
                   SEQ_Frame(), pose.x / 65536.0 / 8, pose.y / 65536.0 / 8,
                   pose.height / 65536.0 / 8, (pose.heading >> 16) / 65536.0,
                   (pose.pitch >> 16) / 65536.0);
      LetTimePass(200);
    }
    std::fclose(poses);
    for (int n = 0; n < 3; ++n) {
      LetTimePass(1000);
      Shot(Numbered("play", n));
    }
    const auto dunking = [] {
      return CURRENTBALL->state == kBallShot && CURRENTBALL->shotkind == kDunk;
    };
    // The match runs on four times as fast until a dunk, which slow motion then shows.
    platform::SetClockSpeed(4);
    for (int waited = 0; !dunking(); waited += 2) {
      if (waited > 150 * 1000) FAIL() << "no dunk in the match";
      LetTimePass(2);
    }
    platform::SetClockSpeed(1);
    for (int n = 0; n < 30; ++n) {
      Shot(Numbered("dunk", n));
      LetTimePass(33);
    }
    // The replay that the dunk asks for, from the highlight camera's shots.
    for (int waited = 0; REPLAYDATA.transport == 0; waited += 10) {
      if (waited > 20 * 1000) FAIL() << "no replay of the dunk";
      LetTimePass(10);
    }
    for (int n = 0; n < 60 && REPLAYDATA.transport != 0; ++n) {
      Shot(Numbered("replay", n));
      LetTimePass(100);
    }
  });
}

TEST(SceneLook, TheWinnersCelebrateAtTheEnd) {
  if (!std::getenv("KOV_SHOTS")) GTEST_SKIP() << "KOV_SHOTS is not set";
  const Start start{
      .driver = "rastd6z", .screen = kScreenControllerSetup, .clock_speed = 16, .prepare = [] {
        if (!SCREEN_GetEntry(kScreenGameIntro)) SCREEN_SetEntry(kScreenGameIntro, EnterMatch);
        // Play goes on over every period's end.
        for (const int over : {kScreenEqualScore, kScreenKeyPlayers, kScreenPlayerOfGame})
          SCREEN_SetEntry(over, nullptr);
      }};
  Play(start, [] {
    GAMESETUP.quarter = 11;  // thirty seconds
    GAMESETUP.currentcamera = kCameraFollow;
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenStarters);
    const RECT next = RectOf(Toolbar(kToolbarNext));
    platform::ClickMouse((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    // The last seconds at the clock's pace, so that the celebration is not over before it is seen.
    WaitUntil("the last seconds",
              [] { return MATCHGLOBALS.period >= 3 && MATCHGLOBALS.gameclock < 5 * 60; });
    platform::SetClockSpeed(1);
    WaitUntil("the end of the match", [] { return SEQ_IsRunning() && MATCH_IsOver(); });
    FILE* poses =
        std::fopen((std::string(std::getenv("KOV_SHOTS")) + "/celebration.txt").c_str(), "w");
    std::fprintf(poses, "%d-%d\n", TEAMRECS[0].score, TEAMRECS[1].score);
    for (int n = 0; SEQ_IsRunning() && n < 40; ++n) {
      Shot(Numbered("celebration", n));
      const CAMPOSE& pose = g_currentCamera->pose;
      std::fprintf(poses, "%d: camera %.1f %.1f %.1f;", n, pose.x / 65536.0 / 8,
                   pose.y / 65536.0 / 8, pose.height / 65536.0 / 8);
      for (int id = 0; id < 10; ++id)
        std::fprintf(poses, " %d at %.1f %.1f facing %d;", id, Player(id).pos[0] / double(kFoot),
                     Player(id).pos[1] / double(kFoot), Player(id).angle[0] & 1023);
      std::fprintf(poses, "\n");
      LetTimePass(200);
    }
    std::fclose(poses);
  });
}

}  // namespace
