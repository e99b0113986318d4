#include "game/animation/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "figure.h"
#include "game/animation/clip_numbers.h"
#include "game/state/game_files.h"

namespace {

class Animation : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    match_ = ReadStaged(gamefile::kMatchClips);
    frontend_ = ReadStaged(gamefile::kFrontEndClips);
    face_ = ReadStaged(gamefile::kFaceClips);
  }
  void SetUp() override {
    ASSERT_TRUE(MOCAP_LoadBodyBank(match_, "mtanim.bin")) << MOCAP_LastError();
    ASSERT_TRUE(MOCAP_LoadFaceBank(face_, "fanimnul.bin")) << MOCAP_LastError();
  }
  static inline std::vector<uint8_t> match_, frontend_, face_;
};

TEST_F(Animation, BanksHoldEveryClipThatTheGameAsksFor) {
  std::vector<int> match = {clip::kMatchStand, clip::kPresented};
  for (int n = 0; n < clip::kMatchIdleCount; ++n) match.push_back(clip::kMatchIdle + n);
  for (int n : {clip::kWalk, clip::kRun, clip::kSprint, clip::kBackpedal, clip::kSlideLeft,
                clip::kDribbleRun, clip::kJumpShot, clip::kDunkOneHand, clip::kChestPass,
                clip::kRefThreeTry, clip::kRefThreeGood, clip::kRefTwoGood, clip::kRefFreeThrows,
                clip::kRefNoBasket, clip::kRefInbound})
    match.push_back(n);
  for (int n : match) EXPECT_NE(MOCAP_Clip(n), nullptr) << "clip " << n;
  ASSERT_TRUE(MOCAP_LoadBodyBank(frontend_, "feanim.bin")) << MOCAP_LastError();
  for (int n = 0; n <= clip::kFrontEndLast; ++n) EXPECT_NE(MOCAP_Clip(n), nullptr) << "clip " << n;
  for (int n = 0; n < faceclip::kCount; ++n) EXPECT_NE(MOCAP_FaceClip(n), nullptr);
}

TEST_F(Animation, ABrokenBankIsRefusedByNameAndTheLoadedOneStays) {
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {{"magic", 0, 'X'}, {"bones", 6, 21}, {"frames run past the end", 12 + 12, 0xFF}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = match_;
    bad[c.at + (c.at == 24 ? 3 : 0)] = c.value;
    EXPECT_FALSE(MOCAP_LoadBodyBank(bad, "mtanim.bin")) << c.what;
    EXPECT_NE(MOCAP_LastError().find("mtanim.bin"), std::string::npos);
    EXPECT_NE(MOCAP_Clip(clip::kRun), nullptr) << c.what;
  }
  // A root far off the court would carry him past what a position holds.
  std::vector<uint8_t> far = match_;
  uint32_t frames_at;
  std::memcpy(&frames_at, &far[12 + 12], 4);
  const int32_t far_off = INT32_MAX;
  std::memcpy(&far[frames_at + 4 * kBones], &far_off, 4);
  EXPECT_FALSE(MOCAP_LoadBodyBank(far, "mtanim.bin"));
  EXPECT_NE(MOCAP_LastError().find("root"), std::string::npos) << MOCAP_LastError();

  std::vector<uint8_t> cut(match_.begin(), match_.begin() + match_.size() / 2);
  EXPECT_FALSE(MOCAP_LoadBodyBank(cut, "mtanim.bin"));
  std::vector<uint8_t> face(face_.begin(), face_.begin() + face_.size() - 3);
  EXPECT_FALSE(MOCAP_LoadFaceBank(face, "fanimnul.bin"));
  EXPECT_NE(MOCAP_LastError().find("fanimnul.bin"), std::string::npos);
  EXPECT_NE(MOCAP_FaceClip(68), nullptr);
}

TEST_F(Animation, ClipsStartQueueFourDeepAndFinish) {
  ACTOR actor = FIGURE_Actor(0);
  EXPECT_EQ(ANIM_SetBody(&actor, 9999, 1), 0);
  ASSERT_EQ(ANIM_SetBody(&actor, clip::kJumpShot, 0), 1);
  EXPECT_EQ(ANIM_SetBody(&actor, clip::kJumpShot, 0), 0);  // already playing
  EXPECT_EQ(ANIM_SetBody(&actor, clip::kJumpShot, 1), 1);
  for (int n = 0; n < kAnimQueueDepth; ++n)
    EXPECT_EQ(ANIM_QueueBody(&actor, clip::kChestPass, 0), 1);
  EXPECT_EQ(ANIM_QueueBody(&actor, clip::kMatchStand, 0), 0);
  EXPECT_EQ(ANIM_QueueLenBody(&actor), kAnimQueueDepth);
  static int ends;
  ends = 0;
  actor.channel[kChannelUpper].onend = [](ACTOR*, int channel) {
    ends += channel == kChannelUpper;
  };
  for (int tick = 0; tick < 60 * 30 && !ANIM_BodyDone(&actor); ++tick) ANIM_Advance(&actor, 0);
  EXPECT_TRUE(ANIM_BodyDone(&actor));
  EXPECT_EQ(ANIM_QueueLenBody(&actor), 0);
  EXPECT_EQ(actor.channel[kChannelLower].clip, clip::kChestPass);
  EXPECT_EQ(ends, 1 + kAnimQueueDepth);
}

TEST_F(Animation, ACycleLoopsAndCarriesHimAtItsGroundSpeed) {
  ACTOR actor = FIGURE_Actor(256);  // facing along the floor's y
  ANIM_SetBody(&actor, clip::kRun, 1);
  const CLIP* run = MOCAP_Clip(clip::kRun);
  const int ticks = 60 * 3;
  for (int tick = 0; tick < ticks; ++tick) {
    ANIM_Advance(&actor, 0);
    PLAYER_Integrate(&actor);
  }
  EXPECT_FALSE(ANIM_BodyDone(&actor));
  const double cycle = static_cast<double>(run->frames.size() - 1) / run->rate;
  const double per_second = run->frames.back().root[2] / cycle;
  EXPECT_NEAR(actor.pos[1], per_second * 3, per_second * 0.01);
  EXPECT_NEAR(actor.pos[0], 0, 64);
}

TEST_F(Animation, PlantedFeetStayWithinAnInch) {
  const double kInch = 64.0 / 12;
  for (int number : {clip::kWalk, clip::kJog, clip::kRun, clip::kSprint, clip::kBackpedal,
                     clip::kSlideLeft, clip::kSlideRight, clip::kDribbleWalk, clip::kDribbleRun}) {
    const CLIP* cycle = MOCAP_Clip(number);
    ASSERT_NE(cycle, nullptr);
    for (auto [down_mark, up_mark, ankle] :
         {std::tuple{kMarkLeftDown, kMarkLeftUp, 2}, std::tuple{kMarkRightDown, kMarkRightUp, 7}}) {
      int down = -1, up = -1;
      for (const CLIPMARK& mark : cycle->marks) {
        if (mark.kind == down_mark) down = mark.frame;
        if (mark.kind == up_mark) up = mark.frame;
      }
      ASSERT_GE(down, 0);
      ASSERT_GE(up, 0);
      const int length = static_cast<int>(cycle->frames.size()) - 1;
      ACTOR actor = FIGURE_Actor(100);
      ANIM_SetBody(&actor, number, 1);
      double worst = 0;
      bool planted = false;
      Point3 at[2];
      for (int tick = 0; tick < 60 * 3; ++tick) {
        ANIM_Advance(&actor, 0);
        PLAYER_Integrate(&actor);
        ANIM_BuildPose(&actor);
        const double frame = actor.channel[kChannelLower].key / 65536.0;
        const double into = std::fmod(frame - down + length, length);
        // Planted from the frame of its mark down to the frame before its mark up.
        const bool now = into <= std::fmod(up - down + length, length) - 1;
        const Figure figure = FIGURE_Pose(actor);
        const Point3 points[2] = {figure.joint[ankle], figure.joint[ankle + 1]};
        if (now && !planted) std::copy(points, points + 2, at);
        if (now)
          for (int i = 0; i < 2; ++i)
            worst = std::max(worst, std::hypot(points[i].x - at[i].x, points[i].y - at[i].y,
                                               points[i].z - at[i].z));
        planted = now;
      }
      EXPECT_LT(worst, kInch) << "clip " << number << " foot " << ankle;
    }
  }
}

TEST_F(Animation, AnArmsOnlyClipLayersOverTheLegs) {
  ACTOR actor = FIGURE_Actor(0);
  ANIM_SetBody(&actor, clip::kRun, 1);
  ANIM_Advance(&actor, 5);
  ANIM_BuildPose(&actor);
  EXPECT_EQ(actor.layercount, 0);
  const uint32_t thigh = actor.joint[1];
  actor.channel[kChannelUpper].clip = clip::kCatch;
  ANIM_BuildPose(&actor);
  EXPECT_EQ(actor.layercount, 1);
  EXPECT_EQ(actor.joint[1], thigh);
  EXPECT_NE(actor.layer[1], 0u);
}

TEST_F(Animation, AnExpressionPlaysAndTheFaceComesBackToRest) {
  ACTOR actor = FIGURE_Actor(0);
  ACTOR* saved = ACTOR_Object(3);
  ACTOR_Object(3) = &actor;
  FACE_PlayExpression(3, 22);
  EXPECT_GT(actor.face[0].clip, 0);
  EXPECT_EQ(ANIM_QueueLenFace(&actor), 1);
  for (int tick = 0; tick < 600; ++tick) ANIM_Advance(&actor, 0);
  EXPECT_EQ(actor.face[0].clip, 0);
  EXPECT_TRUE(ANIM_FaceDone(&actor));
  const int before = actor.face[0].clip;
  FACE_PlayExpression(3, 5);  // a row that the match does not use
  EXPECT_EQ(actor.face[0].clip, before);
  ANIM_BlendFace(&actor, faceclip::kFrontEndIdleA, 50);
  for (int tick = 0; tick < 25; ++tick) ANIM_Advance(&actor, 0);
  EXPECT_EQ(actor.face[1].clip, faceclip::kFrontEndIdleA);
  EXPECT_NEAR(actor.facemix, 128, 8);
  ACTOR_Object(3) = saved;
}

TEST_F(Animation, ABlinkClosesTheEyesHalfwayAndOpensThemAgain) {
  ACTOR actor = FIGURE_Actor(0);
  ANIM_Blink(&actor);
  int closed_at = -1, open_at = -1;
  for (int tick = 1; tick <= 20 && open_at < 0; ++tick) {
    ANIM_Advance(&actor, 0);
    if (actor.blink == 128) closed_at = tick;
    if (actor.blink == 0) open_at = tick;
  }
  EXPECT_EQ(closed_at, 7);
  EXPECT_EQ(open_at, 15);
}

TEST_F(Animation, PlayersAndTheRefereeBlinkOfThemselvesEachAtTheirOwnMoments) {
  ACTOR player = FIGURE_Actor(0), other = FIGURE_Actor(0), referee = FIGURE_Actor(0);
  ACTOR ball = FIGURE_Actor(0);
  referee.kind = kActorReferee;
  ball.kind = kActorBall;
  constexpr int kTicks = 20 * 60;
  std::vector<int> closed[2];
  int referee_blinks = 0, ball_blinks = 0;
  for (int tick = 0; tick < kTicks; ++tick) {
    for (ACTOR* a : {&player, &other, &referee, &ball}) ANIM_Advance(a, 0);
    if (player.blink == 128) closed[0].push_back(tick);
    if (other.blink == 128) closed[1].push_back(tick);
    referee_blinks += referee.blink == 128;
    ball_blinks += ball.blink != 0;
  }
  constexpr int kMost = kTicks / kShortestBlinkWait + 1;
  constexpr int kLeast = kTicks / (kLongestBlinkWait + kBlinkStep) - 1;
  for (const std::vector<int>& c : closed) {
    EXPECT_GE(static_cast<int>(c.size()), kLeast);
    EXPECT_LE(static_cast<int>(c.size()), kMost);
    for (size_t i = 1; i < c.size(); ++i) EXPECT_GE(c[i] - c[i - 1], kShortestBlinkWait);
  }
  EXPECT_NE(closed[0], closed[1]);
  EXPECT_GE(referee_blinks, kLeast);
  EXPECT_EQ(ball_blinks, 0);
}

TEST_F(Animation, ADunkComesFromThePlayersPackageAndMostOftenIsTheOneThatHePrefers) {
  struct Case {
    int8_t pack, preferred;
    int first, last, favourite;  // of the dunk clips, by how plain they are
  } cases[] = {{0, 0, 0, 0, 0}, {2, 1, 0, 2, 1},
               {4, 4, 0, 4, 4}, {-3, 1, 0, 3, 1},  // a package marked negative is still his package
               {9, 7, 0, 4, 4},                    // beyond the five dunks: all of them
               {1, 3, 0, 1, 1}};  // a favourite beyond his package: the best he has
  for (const Case& c : cases) {
    SEPLAYER player{};
    player.DUNKPACK = c.pack;
    player.PREFDUNK = c.preferred;
    std::vector<int> seen(clip::kDunkCount);
    for (uint32_t variety = 0; variety < 64; ++variety) {
      const int dunk = ANIM_DunkClip(&player, variety) - clip::kDunkOneHand;
      ASSERT_GE(dunk, c.first) << int{c.pack};
      ASSERT_LE(dunk, c.last) << int{c.pack};
      ++seen[dunk];
      EXPECT_NE(MOCAP_Clip(clip::kDunkOneHand + dunk), nullptr);
    }
    for (int dunk = c.first; dunk <= c.last; ++dunk) EXPECT_GT(seen[dunk], 0) << int{c.pack};
    EXPECT_GE(seen[c.favourite], 32) << int{c.pack};
  }
  EXPECT_EQ(ANIM_DunkClip(nullptr, 5), clip::kDunkOneHand);
}

// KOV_SHOTS=DIR draws every clip of both banks as a strip of stick figures, for looking at.
TEST_F(Animation, StickFiguresOfEveryClip) {
  const char* shots = std::getenv("KOV_SHOTS");
  if (!shots) GTEST_SKIP() << "KOV_SHOTS is not set";
  for (const auto* bank : {&match_, &frontend_}) {
    ASSERT_TRUE(MOCAP_LoadBodyBank(*bank, "bank"));
    for (int number = 0; number < 1000; ++number) {
      const CLIP* clip = MOCAP_Clip(number);
      if (!clip) continue;
      ACTOR actor = FIGURE_Actor(0);
      ANIM_SetBody(&actor, number, 1);
      std::vector<Figure> figures;
      const int ticks = static_cast<int>(clip->frames.size() * 60 / clip->rate);
      for (int tick = 0; tick <= ticks; ++tick) {
        ANIM_BuildPose(&actor);
        if (tick % std::max(ticks / 8, 1) == 0) figures.push_back(FIGURE_Pose(actor));
        ANIM_Advance(&actor, 0);
        PLAYER_Integrate(&actor);
      }
      FIGURE_SavePng(std::string(shots) + "/clip" + std::to_string(number) + ".png", figures);
    }
  }
}

}  // namespace
