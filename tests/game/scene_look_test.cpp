// KOV_SHOTS=DIR keeps the pictures of a match's introduction, with the camera's place beside
// each in poses.txt, of its first dunk in slow motion, frame after frame, and of the replay that
// the dunk asks for, with the ball, the dunker and the camera beside each in dunk.txt, and of the
// winners' celebration at the end of a match, for looking at; without it there is nothing to see
// and the test is skipped.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "game/animation/scenes/scenes.h"
#include "game/base/screen.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/toolbar.h"
#include "game/frontend/screen_switch.h"
#include "game/match/events/match_events.h"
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

// Straight from the line-ups into the match, and play goes on over every period's end.
void PrepareMatch() {
  if (!SCREEN_GetEntry(kScreenGameIntro)) SCREEN_SetEntry(kScreenGameIntro, EnterMatch);
  for (const int over : {kScreenEqualScore, kScreenKeyPlayers, kScreenPlayerOfGame})
    SCREEN_SetEntry(over, nullptr);
}

constexpr double kFast = 4;
// Where the ball's holder is slowed to the clock's pace: a drive goes up from five feet.
constexpr int32_t kNearBasket = 16 * kFoot;

// The shot kinds of the shot-chosen event that are slam dunks.
constexpr int kSlamKinds[] = {2, 11};

std::atomic<bool> g_dunk = false;

// On the game thread, each tick: the clock's pace near a basket, and the moment of a dunk.
void FollowTheBall(MatchEvent event, int kind, int, int) {
  if (event == kEventSlam && std::ranges::count(kSlamKinds, kind)) {
    platform::SetClockSpeed(1);
    g_dunk = true;
  }
  if (event != kEventAudioTick || g_dunk) return;
  const BALLREC& ball = *CURRENTBALL;
  const bool near = ball.holder >= 0 && ball.holder < kPlayersOnCourt &&
                    DistanceToBasket(Player(ball.holder), Player(ball.holder).side) < kNearBasket;
  platform::SetClockSpeed(near ? 1 : kFast);
}

// The sideline camera, near enough to show a dunk's hands at the rim, with its function key, which
// the match hears at once: Press would wait for the front end. The match takes its camera from
// the settings file when it starts.
void WatchFromTheSideline() { platform::TapKey(platform::KeyOf(VK_F4)); }

// Beside each picture of the dunk: the ball, the dunker and his clip, and the camera.
void NoteTheDunk(FILE* file, const std::string& shot) {
  const BALLREC& ball = *CURRENTBALL;
  const CAMPOSE& camera = g_currentCamera->pose;
  std::fprintf(file, "%s: %u ms, tick %u ball state %d kind %d at %.1f %.1f %.1f;", shot.c_str(),
               GetTickCount(), MATCHGLOBALS.tick, ball.state, ball.shotkind,
               ball.actor->pos[0] / double(kFoot), ball.actor->pos[1] / double(kFoot),
               ball.actor->pos[2] / double(kFoot));
  if (ball.shooter >= 0 && ball.shooter < kPlayersOnCourt) {
    const ACTOR& shooter = Player(ball.shooter);
    std::fprintf(file, " shooter %d at %.1f %.1f %.1f, %.1f ft from his basket, clip %d key %d;",
                 ball.shooter, shooter.pos[0] / double(kFoot), shooter.pos[1] / double(kFoot),
                 shooter.pos[2] / double(kFoot),
                 DistanceToBasket(shooter, shooter.side) / double(kFoot),
                 shooter.channel[kChannelLower].clip, shooter.channel[kChannelLower].key >> 16);
  }
  std::fprintf(file, " camera %d at %.1f %.1f %.1f\n", g_currentCamera->id,
               camera.x / 65536.0 / kCourtUnitsPerFoot, camera.y / 65536.0 / kCourtUnitsPerFoot,
               camera.height / 65536.0 / kCourtUnitsPerFoot);
}

std::string Numbered(const char* what, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%03d", what, n);
  return name;
}

TEST(SceneLook, TheIntroductionAndADunkFrameByFrame) {
  if (!std::getenv("KOV_SHOTS")) GTEST_SKIP() << "KOV_SHOTS is not set";
  const Start start{.driver = "rastd6z",
                    .screen = kScreenControllerSetup,
                    .clock_speed = 1,
                    .prepare = PrepareMatch};
  Play(start, [] {
    GAMESETUP.quarter = 3;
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
    WatchFromTheSideline();
    for (int n = 0; n < 3; ++n) {
      LetTimePass(1000);
      Shot(Numbered("play", n));
    }
    // The match runs on four times as fast until a dunk, which slow motion then shows. A dunk's
    // ball is in the air for a few ticks only, which a fast clock plays between two frames, so the
    // clock is slowed on the game thread, tick by tick, while the ball is near a basket.
    platform::SetClockSpeed(kFast);
    g_dunk = false;
    MATCHEVENT_SetListener(FollowTheBall);
    while (!g_dunk) {
      if (MATCH_IsOver()) FAIL() << "no dunk in the match";
      LetTimePass(2);
    }
    MATCHEVENT_SetListener(nullptr);
    // Until the replay that the dunk asks for, from the highlight camera's shots.
    FILE* dunk = std::fopen((std::string(std::getenv("KOV_SHOTS")) + "/dunk.txt").c_str(), "w");
    for (int n = 0; n < 30 && REPLAYDATA.transport == 0; ++n) {
      Shot(Numbered("dunk", n));
      NoteTheDunk(dunk, Numbered("dunk", n));
      LetTimePass(33);
    }
    for (int waited = 0; REPLAYDATA.transport == 0; waited += 10) {
      if (waited > 20 * 1000) FAIL() << "no replay of the dunk";
      LetTimePass(10);
    }
    for (int n = 0; n < 90 && REPLAYDATA.transport != 0; ++n) {
      Shot(Numbered("replay", n));
      NoteTheDunk(dunk, Numbered("replay", n));
      LetTimePass(50);
    }
    std::fclose(dunk);
  });
}

TEST(SceneLook, TheWinnersCelebrateAtTheEnd) {
  if (!std::getenv("KOV_SHOTS")) GTEST_SKIP() << "KOV_SHOTS is not set";
  const Start start{.driver = "rastd6z",
                    .screen = kScreenControllerSetup,
                    .clock_speed = 16,
                    .prepare = PrepareMatch};
  Play(start, [] {
    GAMESETUP.quarter = 11;  // thirty seconds
    Click(Toolbar(kToolbarNext));
    WaitForScreen(kScreenStarters);
    const RECT next = RectOf(Toolbar(kToolbarNext));
    platform::ClickMouse((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    // The last seconds at the clock's pace, so that the celebration is not over before it is seen.
    WaitUntil("the last seconds",
              [] { return MATCHGLOBALS.period >= 3 && MATCHGLOBALS.gameclock < 5 * 60; });
    WatchFromTheSideline();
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
