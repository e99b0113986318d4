#include "game/animation/scenes/scenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fast_break.h"
#include "figure.h"
#include "game/animation/animation.h"
#include "game/animation/cameras/cameras.h"
#include "game/animation/clip_numbers.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/render/lights.h"
#include "game/state/game_setup.h"
#include "support/game_fixture.h"
#include "vaun/file/loading/whole_file.h"

namespace {

constexpr int32_t kOne = 65536;

SCENEEVENT Key(uint16_t frame, uint8_t op, int8_t role, double a, double b, double c,
               uint8_t index = 0) {
  return {frame,
          kTrackCamera,
          op,
          role,
          index,
          {static_cast<int32_t>(a * kOne), static_cast<int32_t>(b * kOne),
           static_cast<int32_t>(c * kOne)}};
}

SCENEEVENT Do(uint16_t frame, SceneTrack track, uint8_t op, int8_t role, int32_t a = 0,
              int32_t b = 0, uint8_t index = 0) {
  return {frame, track, op, role, index, {a, b, 0}};
}

std::vector<uint8_t> Bytes(const SCENE& scene) {
  std::vector<uint8_t> bytes(scenefile::kHeaderSize + scene.events.size() * 20);
  std::memcpy(bytes.data(), scenefile::kMagic, 4);
  const uint16_t header[4] = {scenefile::kVersion, static_cast<uint16_t>(scene.length),
                              static_cast<uint16_t>(scene.events.size()), 0};
  std::memcpy(bytes.data() + 4, header, sizeof header);
  for (size_t i = 0; i < scene.events.size(); ++i) {
    const SCENEEVENT& e = scene.events[i];
    uint8_t* at = bytes.data() + scenefile::kHeaderSize + i * 20;
    std::memcpy(at, &e.frame, 2);
    at[2] = e.track;
    at[3] = e.op;
    at[4] = static_cast<uint8_t>(e.role);
    at[5] = e.index;
    std::memcpy(at + 8, e.arg, 12);
  }
  return bytes;
}

class Scenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { match_ = ReadStaged(gamefile::kMatchClips); }
  void SetUp() override {
    ASSERT_TRUE(MOCAP_LoadBodyBank(match_, "mtanim.bin")) << MOCAP_LastError();
    GAMESETUP = {};
    g_currentCamera = &g_cameras[0];
    g_cameras[0] = {};
    g_cameras[1] = {};
    g_cameras[1].hide = true;
    CAM_ResetAll(0);
    for (int id = 0; id <= kRefereeObject; ++id)
      if (ACTOR* actor = ACTOR_Object(id); actor && actor->kind != kActorBall) {
        ANIM_Reset(actor);
        ANIM_SetBody(actor, clip::kStance, 1);
        actor->cliprate = 256;
      }
    KOVLIGHT_Reset();
    KovNumLights = 3;
    KOVLIGHT_Seti(0, KOVLP_ACTIVESTATE, 1);
    KovLightScale = 0.8f;
  }
  void TearDown() override { SEQ_Stop(); }

  // The lead, away player 2, celebrates for a second: the camera glides in on him for half of it
  // and then cuts wide; a beam comes on.
  SCENE Celebration() const {
    SCENE scene;
    scene.length = 60;
    scene.events = {
        Key(0, kCameraEye, kRoleLead, 10, 0, 5),
        Key(0, kCameraLook, kRoleLead, 0, 0, 5),
        Do(0, kTrackActor, kActorClip, kRoleLead, clip::kCelebrate),
        Do(0, kTrackActor, kActorQueue, kRoleLead, clip::kCelebrateJump),
        Do(0, kTrackLight, kLightSwitch, kRoleNone, 1, 0, 9),
        Do(0, kTrackActor, kActorPlace, kRoleMate1, 6 * kOne, 0),
        Key(30, kCameraEye, kRoleLead, 20, 0, 5),
        Key(40, kCameraEye, kRoleLead, 40, 0, 30, kSceneCut),
    };
    return scene;
  }

  static inline std::vector<uint8_t> match_;
  FastBreak play;
};

double EyeAlong(const ACTOR& lead) {
  const double a = FacingTurns(lead.angle[0]) * 2 * 3.14159265358979;
  const double dx = g_currentCamera->pose.x / 65536.0 - lead.pos[0] / 256.0;
  const double dy = g_currentCamera->pose.y / 65536.0 - lead.pos[1] / 256.0;
  return (dx * std::cos(a) + dy * std::sin(a)) / kCourtUnitsPerFoot;
}

TEST_F(Scenes, AScenePlaysItsTracksAndGivesTheMatchBackAsItWasWhenItEnds) {
  std::vector<ACTOR> before;
  for (int id = 0; id <= kRefereeObject; ++id) before.push_back(play.Actor(id));
  const KOVLIGHT light0 = KOVLIGHT_Table[0];
  int purged = 0;
  static int* purges = &purged;
  HOOKS_Views().overlay_purge = [] { ++*purges; };

  ASSERT_TRUE(SEQ_StartScene(7, Celebration(), 7));
  EXPECT_TRUE(SEQ_IsRunning());
  EXPECT_FALSE(SEQ_StartScene(0, Celebration(), 0)) << "a running scene is not broken into";
  EXPECT_EQ(KovNumLights, 14) << "the scene's rig";
  const ACTOR& lead = play.Actor(7);
  std::vector<double> along;
  for (int frame = 0; frame < 60; ++frame) {
    SEQ_PlayFrame();
    along.push_back(EyeAlong(lead));
    if (frame == 0) {
      EXPECT_EQ(lead.channel[kChannelLower].clip, clip::kCelebrate);
      EXPECT_EQ(lead.channel[kChannelLower].queuelength, 1);
      EXPECT_EQ(KOVLIGHT_Geti(9, KOVLP_ACTIVESTATE), 1);
      const double facing = FacingTurns(before[7].angle[0]) * 2 * 3.14159265358979;
      EXPECT_NEAR(play.Actor(8).pos[0] / 256.0 - before[7].pos[0] / 256.0,
                  6 * kCourtUnitsPerFoot * std::cos(facing), 0.01);
      EXPECT_NEAR(play.Actor(8).pos[1] / 256.0 - before[7].pos[1] / 256.0,
                  6 * kCourtUnitsPerFoot * std::sin(facing), 0.01);
    }
    CAM_Advance(2, 0);  // the match's cameras leave a held view alone
    CAM_UpdateAll(0, 0);
  }
  EXPECT_EQ(purged, 1);
  EXPECT_NEAR(along[0], 10, 0.01);
  EXPECT_NEAR(along[15], 15, 0.01) << "half way there, gliding";
  EXPECT_LT(along[5] - along[0], along[15] - along[10]) << "it starts gently";
  EXPECT_NEAR(along[30], 20, 0.01);
  EXPECT_NEAR(along[39], 20, 0.01) << "a cut is not glided into";
  EXPECT_NEAR(along[40], 40, 0.01);

  EXPECT_FALSE(SEQ_IsRunning());
  EXPECT_FALSE(CAM_ViewHeld());
  EXPECT_EQ(KovNumLights, 3);
  EXPECT_FLOAT_EQ(KovLightScale, 0.8f);
  EXPECT_EQ(std::memcmp(&KOVLIGHT_Table[0], &light0, sizeof light0), 0);
  for (int id = 0; id <= kRefereeObject; ++id)
    EXPECT_EQ(std::memcmp(&play.Actor(id), &before[id], sizeof(ACTOR)), 0) << "actor " << id;
  HOOKS_Views().overlay_purge = nullptr;
}

TEST_F(Scenes, RolesAreCastFromTheLeadsPlaceInHisSide) {
  ASSERT_TRUE(SEQ_StartScene(kSceneAnchorCourt, Celebration(), 7));
  const struct {
    int role, object;
  } cast[] = {{kRoleLead, 7},      {kRoleMate1, 8},      {kRoleMate1 + 3, 6},
              {kRoleRival0, 2},    {kRoleRival0 + 4, 1}, {kRoleReferee, kRefereeObject},
              {kRoleHome0 + 4, 4}, {kRoleAway0, 5}};
  for (const auto& c : cast) EXPECT_EQ(SEQ_RoleObject(c.role), c.object) << c.role;
  SEQ_Stop();
  ACTOR_Object(3) = nullptr;  // off the court: nobody plays him
  ASSERT_TRUE(SEQ_StartScene(kSceneAnchorCourt, Celebration(), 0));
  EXPECT_EQ(SEQ_RoleObject(kRoleMate1 + 2), -1);
  EXPECT_EQ(SEQ_RoleObject(kRoleRival0 + 1), 6);
}

TEST_F(Scenes, QueuedClipsWaitForTheSceneWhileItPlays) {
  ACTOR& idle = play.Actor(kRefereeObject);
  idle.channel[kChannelLower].done = idle.channel[kChannelUpper].done = 1;
  ANIM_QueueBody(&idle, clip::kRefTwoGood, 0);
  ASSERT_TRUE(SEQ_StartScene(kSceneAnchorCourt, Celebration(), 0));
  ANIM_UpdateIdle(&idle);
  EXPECT_EQ(idle.channel[kChannelLower].clip, clip::kStance);
  SEQ_Stop();
  ANIM_UpdateIdle(&idle);
  EXPECT_EQ(idle.channel[kChannelLower].clip, clip::kRefTwoGood);
}

TEST_F(Scenes, ADamagedSceneIsRefused) {
  const std::vector<uint8_t> good = Bytes(Celebration());
  SCENE parsed;
  std::string error;
  ASSERT_TRUE(SCENE_Parse(good, parsed, error)) << error;
  EXPECT_EQ(parsed.events.size(), Celebration().events.size());
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"magic", 1, 'X'},
      {"version", 4, 2},
      {"no length", 6, 0},
      {"more events than bytes", 8, 9},
      {"a track that is not", 12 + 2, kSceneTracks},
      {"an op beyond its track's", 12 + 20 * 2 + 3, kSceneActorOps},
      {"an actor's event with no one", 12 + 20 * 2 + 4, 0xFF},
      {"a role beyond the cast", 12 + 20 * 2 + 4, kSceneRoles},
      {"a light beyond the table", 12 + 20 * 4 + 5, 16},
      {"an event at or after the end", 12 + 20 * 7, 60},
      {"an event before the one before it", 12 + 20 * 7, 29},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.at] = c.value;
    EXPECT_FALSE(SCENE_Parse(bad, parsed, error)) << c.what;
  }
  const std::vector<uint8_t> cut(good.begin(), good.end() - 7);
  EXPECT_FALSE(SCENE_Parse(cut, parsed, error));
}

TEST_F(Scenes, EveryShippedSceneLoadsAndPlaysItsLengthWithTheCameraOnItsCast) {
  for (const char* name : {"ENDOGAME.seb", "ENDOGAM2.seb", "1on1cel1.seb", "1on1cel2.seb",
                           "1on1cel3.seb", "PREGAME.seb"}) {
    const std::vector<uint8_t> bytes = ReadStaged({"anims", name});
    ASSERT_FALSE(bytes.empty()) << name;
    SCENE scene;
    std::string error;
    ASSERT_TRUE(SCENE_Parse(bytes, scene, error)) << name << ": " << error;
    ASSERT_TRUE(SEQ_StartScene(0, scene, 0)) << name;
    int frames = 0, away = 0;
    while (SEQ_IsRunning()) {
      SEQ_PlayFrame();
      ++frames;
      EXPECT_TRUE(CAM_ViewHeld() || !SEQ_IsRunning());
      // The camera never stands inside a player or under the floor.
      EXPECT_GT(g_currentCamera->pose.height, CourtFeet(1) << 16) << name;
      for (int id = 0; id < kPlayersOnCourt; ++id) {
        const ACTOR& p = play.Actor(id);
        const double d = std::hypot(g_currentCamera->pose.x / 65536.0 - p.pos[0] / 256.0,
                                    g_currentCamera->pose.y / 65536.0 - p.pos[1] / 256.0);
        away += d < CourtFeet(1);
      }
    }
    EXPECT_EQ(frames, scene.length) << name;
    EXPECT_EQ(away, 0) << name << ": frames with the camera inside a player";
  }
}

// The scenes as the game starts them, from its files.
class SceneFiles : public GameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MOCAP_Load(0)) << MOCAP_LastError();
    g_currentCamera = &g_cameras[0];
    CAM_ResetAll(0);
  }
  void TearDown() override { SEQ_Stop(); }
  FastBreak play;
};

TEST_F(SceneFiles, AMissingOrDamagedSceneIsSkippedByName) {
  ASSERT_TRUE(SEQ_Start(0, "1on1cel1.seb", 0)) << SEQ_LastError();
  SEQ_Stop();
  EXPECT_FALSE(SEQ_Start(0, "NOSCENE.seb", 0));
  EXPECT_NE(SEQ_LastError().find("NOSCENE.seb"), std::string::npos);
  char path[kPathSize];
  const std::vector<uint8_t> damaged = {'K', 'Z', 'S', 'E', 1, 0, 60, 0, 3, 0, 0, 0};
  ASSERT_TRUE(FILE_saveatomic(VPATH_MakePath(path, "anims", "1on1cel1.seb"), damaged));
  EXPECT_FALSE(SEQ_Start(0, "1on1cel1.seb", 0));
  EXPECT_NE(SEQ_LastError().find("1on1cel1.seb"), std::string::npos);
  EXPECT_FALSE(SEQ_IsRunning());
}

}  // namespace
