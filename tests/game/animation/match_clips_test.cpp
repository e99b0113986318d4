// The clips that the match loop plays for the players of a running match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "figure.h"
#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/match/loop/actor_animation.h"
#include "game/match/made_up_teams.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/state/game_files.h"

namespace {

const MatchInput kNoInput[kMatchUsers] = {};

class MatchClips : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MOCAP_LoadBodyBank(ReadStaged(gamefile::kMatchClips), "mtanim.bin"))
        << MOCAP_LastError();
    ASSERT_TRUE(MOCAP_LoadFaceBank(ReadStaged(gamefile::kFaceClips), "fanimnul.bin"));
    SetUpMatch();
    MATCH_Setup();
    GAME_ResetAnimation();
  }
};

bool IsGait(int clip) {
  for (int gait :
       {clip::kWalk, clip::kJog, clip::kRun, clip::kSprint, clip::kDribbleWalk, clip::kDribbleRun})
    if (clip == gait) return true;
  return false;
}

// Player 3 holds the ball for a frame and then shoots a shot of `kind`, which the next frame, of
// `ticks`, first sees `flighttime` ticks into its flight.
void SeeAShot(uint8_t kind, int flighttime, int ticks) {
  GAME_ResetAnimation();
  BALLREC& ball = *CURRENTBALL;
  ball.state = kBallHeld;
  ball.holder = 3;
  GAME_AnimateActors(1);
  ball.state = kBallShot;
  ball.holder = kNobody;
  ball.shooter = 3;
  ball.shotkind = kind;
  ball.flighttime = flighttime;
  GAME_AnimateActors(ticks);
}

// Whether the foot of a mark pair stands on the floor at a key of the cycle: from the frame of its
// mark down to the frame before its mark up.
bool Planted(const CLIP& cycle, int32_t key, ClipMark down_mark, ClipMark up_mark) {
  int down = -1, up = -1;
  for (const CLIPMARK& mark : cycle.marks) {
    if (mark.kind == down_mark) down = mark.frame;
    if (mark.kind == up_mark) up = mark.frame;
  }
  if (down < 0 || up < 0) return false;
  const int length = static_cast<int>(cycle.frames.size()) - 1;
  const double into = std::fmod(key / 65536.0 - down + length, length);
  return into <= std::fmod(up - down + length, length) - 1;
}

TEST_F(MatchClips, AnAnimatedMatchPlaysTheSameAsAHeadlessOne) {
  std::vector<uint32_t> headless;
  for (int tick = 0; tick < 60 * 90; ++tick) {
    MATCH_Tick(kNoInput);
    headless.push_back(MATCH_CheckValue());
  }
  SetUpMatch();
  MATCH_Setup();
  GAME_ResetAnimation();
  for (int tick = 0; tick < 60 * 90; ++tick) {
    MATCH_Tick(kNoInput);
    // Frames of one, two and three ticks, as a loop that drops frames draws them.
    if (tick % 3 != 1) GAME_AnimateActors(1 + tick % 3);
    ASSERT_EQ(MATCH_CheckValue(), headless[tick]) << "tick " << tick;
  }
}

// A planted foot that slides shows a gait played at another pace than the player's.
TEST_F(MatchClips, ARunnersPlantedFootStaysWhereItMetTheFloor) {
  constexpr double kInch = 64.0 / 12;
  struct Seen {
    int clip = -1;
    int16_t facing = 0;
    int32_t pos[2] = {};
    bool blending = true;
    bool planted[2] = {};
    Point3 ankle[2];
  };
  Seen seen[kPlayersOnCourt];
  double worst = 0, total = 0;
  int planted_ticks = 0;
  for (int tick = 0; tick < 60 * 120; ++tick) {
    MATCH_Tick(kNoInput);
    GAME_AnimateActors(1);
    for (int id = 0; id < kPlayersOnCourt; ++id) {
      const ACTOR& actor = *ACTOR_Object(id);
      const ANIMCHANNEL& lower = actor.channel[kChannelLower];
      const CLIP* cycle = MOCAP_Clip(lower.clip);
      Seen& last = seen[id];
      // Only where he ran on as his pace had him, not pushed aside or set down somewhere.
      const bool ran =
          actor.pos[0] - last.pos[0] == actor.vel[0] && actor.pos[1] - last.pos[1] == actor.vel[1];
      const bool steady = cycle && IsGait(lower.clip) && lower.blendclip < 0 &&
                          lower.clip == last.clip && !last.blending &&
                          actor.angle[0] == last.facing && ran;
      const Figure figure = FIGURE_Pose(actor);
      const ClipMark downs[2] = {kMarkLeftDown, kMarkRightDown};
      const ClipMark ups[2] = {kMarkLeftUp, kMarkRightUp};
      const int ankles[2] = {2, 7};
      for (int foot = 0; foot < 2; ++foot) {
        const bool planted = cycle && Planted(*cycle, lower.key, downs[foot], ups[foot]);
        const Point3 at = figure.joint[ankles[foot]];
        if (steady && planted && last.planted[foot]) {
          const double slip = std::hypot(at.x - last.ankle[foot].x, at.y - last.ankle[foot].y);
          worst = std::max(worst, slip);
          total += slip;
          ++planted_ticks;
        }
        last.planted[foot] = planted;
        last.ankle[foot] = at;
      }
      last.clip = lower.clip;
      last.facing = actor.angle[0];
      last.blending = lower.blendclip >= 0;
      last.pos[0] = actor.pos[0];
      last.pos[1] = actor.pos[1];
    }
  }
  EXPECT_GT(planted_ticks, 1000) << "the players hardly ran";
  // The simulation's facing is a coarse angle of his way, so a foot may slip a little sideways.
  EXPECT_LT(worst, kInch) << "a planted foot slid " << worst / kInch << " inches in a tick";
  EXPECT_LT(total / planted_ticks, kInch / 4)
      << "planted feet slid " << total / planted_ticks / kInch << " inches a tick";
}

TEST_F(MatchClips, EachGaitCoversGroundAndTheFasterOneMore) {
  int32_t last = 0;
  for (int gait : {clip::kWalk, clip::kJog, clip::kRun, clip::kSprint}) {
    const int32_t speed = GAME_GaitSpeed(static_cast<int16_t>(gait));
    EXPECT_GT(speed, last) << "clip " << gait;
    last = speed;
  }
  EXPECT_EQ(GAME_GaitSpeed(clip::kStance), 0);
  EXPECT_EQ(GAME_GaitSpeed(clip::kJumpShot), 0);
}

// Where nobody moves: the players stand as the play has them.
TEST_F(MatchClips, AStandingPlayerShowsWhatHeDoes) {
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    ACTOR& actor = *ACTOR_Object(id);
    actor.vel[0] = actor.vel[1] = 0;
  }
  BALLREC& ball = *CURRENTBALL;
  ball.state = kBallHeld;
  ball.holder = 2;
  MATCHGLOBALS.stoppage = kLiveBall;
  SIM.dribbling = 1;
  EXPECT_EQ(GAME_ChosenClip(2), clip::kDribbleStand);
  SIM.dribbling = 0;
  EXPECT_EQ(GAME_ChosenClip(2), clip::kTripleThreat);
  EXPECT_EQ(GAME_ChosenClip(7), clip::kStance);
  MATCHGLOBALS.stoppage = kDeadOutOfBounds;
  const int idle = GAME_ChosenClip(7);
  EXPECT_GE(idle, clip::kMatchIdle);
  EXPECT_LT(idle, clip::kMatchIdle + clip::kMatchIdleCount);
  // Running, with the ball and without it.
  ACTOR_Object(2)->vel[0] = ACTOR_Object(7)->vel[0] = 17 * kFoot / kSecond;
  EXPECT_EQ(GAME_ChosenClip(2), clip::kDribbleRun);
  EXPECT_EQ(GAME_ChosenClip(7), clip::kRun);
  ACTOR_Object(7)->vel[0] = 4 * kFoot / kSecond;
  EXPECT_EQ(GAME_ChosenClip(7), clip::kWalk);
  MATCHGLOBALS.period = kGameOverPeriod;
  TEAMRECS[0].score = 90;
  TEAMRECS[1].score = 88;
  EXPECT_EQ(GAME_ChosenClip(1), clip::kCelebrate);
  EXPECT_EQ(GAME_ChosenClip(6), clip::kDejected);
}

TEST_F(MatchClips, AShotPlaysTheClipOfItsKindToTheEnd) {
  struct Case {
    uint8_t kind;
    int16_t clip;
  };
  for (const Case c : {Case{kJumpShot, clip::kJumpShot}, Case{kHook, clip::kHookShot},
                       Case{kFreeThrowShot, clip::kFreeThrow}, Case{kTipIn, clip::kTipIn}}) {
    SeeAShot(c.kind, 0, 1);
    EXPECT_EQ(GAME_ChosenClip(3), c.clip) << "kind " << int{c.kind};
    const CLIP* shot = MOCAP_Clip(c.clip);
    ASSERT_NE(shot, nullptr);
    // It plays on while the ball flies, and gives way when it is over.
    GAME_AnimateActors(4);
    EXPECT_EQ(ACTOR_Object(3)->channel[kChannelLower].clip, c.clip);
    for (size_t frame = 0; frame < shot->frames.size() * 2; ++frame) GAME_AnimateActors(1);
    EXPECT_NE(GAME_ChosenClip(3), c.clip) << "kind " << int{c.kind};
  }
}

// A dunker's hands meet the ring as the ball gets there, at the top of his rise: his clip's
// contact comes on the tick that the rise ends, whether the frame that first sees the dunk comes
// at once or late, and whatever the frames' length after it.
TEST_F(MatchClips, ADunksContactComesAtTheTopOfTheRiseHoweverLateItsFirstFrame) {
  struct Case {
    int first;  // the ticks of the rise when the first frame sees it
    int frame;  // the ticks of each frame after it
  };
  for (const Case c : {Case{1, 1}, Case{1, 3}, Case{7, 2}, Case{20, 4}, Case{31, 3}}) {
    SeeAShot(kDunk, c.first, c.first);
    BALLREC& ball = *CURRENTBALL;
    const int16_t dunk = GAME_ChosenClip(3);
    ASSERT_GE(dunk, clip::kDunkOneHand);
    ASSERT_LT(dunk, clip::kDunkOneHand + clip::kDunkCount);
    const CLIP* shot = MOCAP_Clip(dunk);
    ASSERT_NE(shot, nullptr);
    int contact = -1;
    for (const CLIPMARK& mark : shot->marks)
      if (mark.kind == kMarkContact) contact = mark.frame;
    ASSERT_GE(contact, 0);
    while (ball.flighttime < kDunkRiseTicks) {
      const int ticks = std::min(c.frame, kDunkRiseTicks - ball.flighttime);
      ball.flighttime += ticks;
      GAME_AnimateActors(ticks);
    }
    const ANIMCHANNEL& lower = ACTOR_Object(3)->channel[kChannelLower];
    const int32_t key = lower.blendclip == dunk ? lower.blendkey : lower.key;
    EXPECT_EQ(lower.blendclip == dunk ? lower.blendclip : lower.clip, dunk);
    EXPECT_NEAR(key / 65536.0, contact, 0.05) << "first " << c.first << " frame " << c.frame;
  }
}

}  // namespace
