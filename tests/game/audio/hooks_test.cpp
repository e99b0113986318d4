// The match's event hooks on the staged banks: what a basket, a buzzer and the ball's contacts
// make the arena do.

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_cues.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/audio/sound_manager.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/input/input_service.h"
#include "game/state/ball.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "sound/sound.h"
#include "support/game_fixture.h"
#include "vaun/core/threads/thread.h"

namespace {

std::vector<std::pair<int, int>> faces;  // player, expression row

class Hooks : public GameTest {
 protected:
  Hooks() {
    GAMESETUP.crowdvol = GAMESETUP.sfxvol = GAMESETUP.speechvol = kFullVolume;
    GAMESETUP.mode = kModeSeason;
    MATCHGLOBALS = {};
    MATCHGLOBALS.periodlength = MATCHGLOBALS.gameclock = 12 * 60 * 60;
    BALLS[0] = {};
    TEAMRECS[0] = TEAMRECS[1] = {};
    EXPECT_GE(Sound_Init(), 0);
    EXPECT_GE(Sound_LoadBanks(kCourtBank), 0);
    Sound_LoadCrowdBank();
    Sound_LoadFxBank();
    faces.clear();
    HOOKS_Views() = {};
    HOOKS_Views().expression = [](int player, int row) { faces.emplace_back(player, row); };
    Event_MatchStart();
  }

  ~Hooks() override {
    HOOKS_Views() = {};
    CROWDSND_Stop();
    CROWDCUE_StopArenaLoops();
    Sound_FreeFxBank();
    Sound_FreeCrowdBank();
    Sound_FreeBanks(kCourtBank);
    Sound_Shutdown();
  }

  // The crowd a few ticks after the event, when its ramp has begun.
  static int LevelAfter(void (*event)()) {
    const int before = CROWDSND_Level();
    event();
    for (int tick = 0; tick < 40; ++tick) {
      CROWDSND_Update();
      SND_service();
      THREAD_sleep(1000 / 60);
    }
    return CROWDSND_Level() - before;
  }
};

struct Scene {
  int anchor;
  std::string name;
  int outofplay;  // the setting while the scene starts
};
std::vector<Scene> scenes;

TEST_F(Hooks, TheWinnersOfAFiveOnFiveGameCelebrateWhenItEnds) {
  struct Case {
    int home, away, period;
    uint8_t threepoint, oneonone;
    uint16_t transport;
    int anchor;  // -1 no scene
    const char* scene;
  };
  const Case cases[] = {
      {101, 99, 3, 0, 0, 0, 0, "ENDOGAME.seb"},  // the home side wins in the fourth
      {99, 104, 4, 0, 0, 0, 5, "ENDOGAM2.seb"},  // the visitors in overtime
      {99, 99, 3, 0, 0, 0, -1, nullptr},         // level: no winner
      {60, 40, 2, 0, 0, 0, -1, nullptr},         // not the last period
      {20, 15, 3, 1, 0, 0, -1, nullptr},         // a shoot-out
      {101, 99, 3, 0, 0, 2, -1, nullptr},        // a playback shows recorded frames
      {9, 11, 0, 0, 1, 0, 0, "1on1cel2.seb"},    // one-on-one: the home player's scene
  };
  HOOKS_Views().end_celebration = PCREPLAY_EndCelebration;
  HOOKS_Views().scene_start = [](int anchor, const char* name, int) {
    scenes.push_back({anchor, name, GAMESETUP.outofplay});
    return 1;
  };
  for (const Case& c : cases) {
    scenes.clear();
    TEAMRECS[0].score = static_cast<int16_t>(c.home);
    TEAMRECS[1].score = static_cast<int16_t>(c.away);
    MATCHGLOBALS.period = static_cast<int16_t>(c.period);
    GAMESETUP.threepoint = c.threepoint;
    GAMESETUP.oneonone = c.oneonone;
    GAMESETUP.outofplay = 0;
    REPLAYDATA.transport = c.transport;
    Event_EndOfGame();
    SCOPED_TRACE(testing::Message() << c.home << "-" << c.away << " period " << c.period);
    if (c.anchor < 0) {
      EXPECT_TRUE(scenes.empty());
      continue;
    }
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].anchor, c.anchor);
    EXPECT_EQ(scenes[0].name, c.scene);
    EXPECT_EQ(scenes[0].outofplay, c.oneonone ? 0 : 1);
    EXPECT_EQ(GAMESETUP.outofplay, 0);
  }
  GAMESETUP.threepoint = GAMESETUP.oneonone = 0;
  REPLAYDATA.transport = 0;
}

TEST_F(Hooks, AMatchStartDropsAPendingKeyPressAndARestartKeepsIt) {
  USERINPUT_SetKeyPress(true);
  Event_MatchStart();
  EXPECT_FALSE(USERINPUT_TakeKeyPress());
  USERINPUT_SetKeyPress(true);
  Event_MatchRestart();
  EXPECT_TRUE(USERINPUT_TakeKeyPress());
}

TEST_F(Hooks, AHomeBasketRaisesTheArenaMoreThanAnAwayOne) {
  const int home = LevelAfter([] {
    Event_ShotScored(0, 2, 2);
    Event_AfterBasket(0, 2);
  });
  CROWDSND_Stop();
  CROWDSND_Start();
  const int away = LevelAfter([] {
    Event_ShotScored(1, 7, 2);
    Event_AfterBasket(5, 7);
  });
  EXPECT_GT(home, 10) << "the home crowd roars";
  EXPECT_GT(home, away);
  // The scorer's face, and the other side's five at a live ball.
  EXPECT_THAT(faces, testing::Contains(std::pair(2, 22)));
  EXPECT_THAT(faces, testing::Contains(std::pair(7, 22)));
  for (int player = 5; player < 10; ++player)
    EXPECT_THAT(faces, testing::Contains(std::pair(player, 23)));
}

TEST_F(Hooks, TheBuzzerAndTheHornSoundOnceAStoppageAndTheChangeIsShown) {
  static std::vector<int> shown;
  shown.clear();
  HOOKS_Views().overlay_substitution = [](int side, int incoming, int outgoing) {
    shown.insert(shown.end(), {side, incoming, outgoing});
  };
  MATCHGLOBALS.stoppage = 1;
  Event_EndOfPeriodBuzzer();
  EXPECT_TRUE(HOOKS_State().stoppageonce);
  Event_Substitution(5, 3, 4);
  EXPECT_EQ(shown, (std::vector<int>{5, 3, 4}));
  Event_AudioTick();
  EXPECT_TRUE(HOOKS_State().stoppageonce) << "the stoppage still runs";
  MATCHGLOBALS.stoppage = 0;
  Event_AudioTick();
  EXPECT_FALSE(HOOKS_State().stoppageonce) << "play resumed";
}

TEST_F(Hooks, TheBallsContactsAreCountedForTheCommentaryEvenWhenSilent) {
  MATCHGLOBALS.shotclock = -1;
  Event_RimHit(0);
  Event_RimHit(2);
  Event_BackboardHit(0);
  Event_NetSwish();
  EXPECT_EQ(HOOKS_State().rimhits, 2);
  EXPECT_EQ(HOOKS_State().backboardhits, 1);
  EXPECT_EQ(HOOKS_State().swishes, 1);
  EXPECT_EQ(MATCHGLOBALS.shotclock, 1440) << "a rim touch restarts a shot clock that was off";
}

TEST_F(Hooks, AShotAttemptStoresTheShootersSideAndAFoulMakesTheNextBasketAnAndOne) {
  Event_ShotAttempt(6, 2);
  EXPECT_EQ(CURRENTBALL->shooterside, 5);
  Event_Slam(2, 6);
  EXPECT_EQ(HOOKS_State().lastshotkind, 2);
  EXPECT_EQ(HOOKS_State().dunk, 1);
  faces.clear();
  Event_AfterBasket(5, 6);
  EXPECT_THAT(faces, testing::Not(testing::Contains(std::pair(6, 22)))) << "a dunk has its own";
  Event_CelebrateExpression(6);
  EXPECT_THAT(faces, testing::Contains(std::pair(6, 1)));
}

}  // namespace

namespace {

std::vector<std::pair<int, int>> captions;  // id, value

TEST_F(Hooks, ACallShowsTheCaptionOfItsRuling) {
  HOOKS_Views().overlay_show = [](int id, int value, const char*) {
    captions.emplace_back(id, value);
  };
  const struct {
    int ruling;
    std::vector<std::pair<int, int>> shown;
  } calls[] = {
      {1, {{38, 3}, {28, 3}}},                             // a defensive foul, and the foul caption
      {2, {{38, 3}}},           {3, {{38, 3}}},            // an offensive foul
      {7, {{37, 3}}},                                      // travelling
      {8, {{33, 0}, {37, 3}}},  {15, {{39, 3}, {28, 3}}},  // a technical foul
      {19, {{40, 3}, {28, 3}}}, {21, {}},                  // no such ruling
  };
  for (const auto& call : calls) {
    captions.clear();
    Event_Foul(call.ruling, 3);
    EXPECT_EQ(captions, call.shown) << "ruling " << call.ruling;
  }
}

}  // namespace

namespace {

// The referee's signals as the hooks call them: 666 and the like, -2 the foul, -3 the time-out.
std::vector<int> signals;
int signalling = -1;  // what the referee is doing when the hook asks

TEST_F(Hooks, TheRefereeSignalsTheCallsOfThePlay) {
  HOOKS_Views().referee_signal = [](int clip) { signals.push_back(clip); };
  HOOKS_Views().referee_foul = [] { signals.push_back(-2); };
  HOOKS_Views().referee_timeout = [] { signals.push_back(-3); };
  HOOKS_Views().referee_clip = [] { return signalling; };
  const struct {
    const char* what;
    void (*event)();
    int clock, signalling, freethrows;  // the free throws of the stoppage, -1 none
    uint8_t whistle;
    std::vector<int> on, off;  // with the referee on court, and without him
  } cases[] = {
      {"a three tried", [] { Event_ShotAttempt(2, 3); }, 600, -1, -1, 0, {666}, {}},
      {"a two tried", [] { Event_ShotAttempt(2, 2); }, 600, -1, -1, 0, {}, {}},
      {"a shot at the buzzer", [] { Event_ShotAttempt(2, 2); }, 0, -1, -1, 0, {719}, {719}},
      {"a three made", [] { Event_ShotScored(0, 2, 3); }, 600, 666, -1, 0, {667}, {}},
      {"a three made after the count", [] { Event_ShotScored(0, 2, 3); }, 600, -1, -1, 0, {}, {}},
      {"a two made", [] { Event_ShotScored(1, 7, 2); }, 600, -1, -1, 0, {713}, {}},
      {"a two made on a whistle", [] { Event_ShotScored(1, 7, 2); }, 600, -1, -1, 3, {}, {}},
      {"a two made with free throws", [] { Event_ShotScored(1, 7, 2); }, 600, -1, 1, 0, {}, {}},
      {"a free throw made", [] { Event_ShotScored(0, 2, 1); }, 600, -1, 1, 0, {}, {}},
      {"a foul", [] { Event_Foul(1, 3); }, 600, -1, -1, 0, {-2}, {}},
      {"a time-out", [] { Event_Timeout(5); }, 600, -1, -1, 0, {-3}, {-3}},
      {"an inbound", [] { Event_InboundOrFoul(0); }, 600, -1, -1, 0, {738}, {}},
      {"an inbound while signalling", [] { Event_InboundOrFoul(0); }, 600, 713, -1, 0, {}, {}},
      {"two shots given", EMOTE_PlayForStoppage, 600, -1, 2, 3, {714}, {}},
      {"one shot given", EMOTE_PlayForStoppage, 600, -1, 1, 3, {}, {}},
  };
  for (const auto& c : cases) {
    for (uint8_t referee : {1, 0}) {
      signals.clear();
      GAMESETUP.referee = referee;
      MATCHGLOBALS.gameclock = c.clock;
      MATCHGLOBALS.stoppage = c.freethrows > 0 ? kDeadFoul : 0;
      MATCHGLOBALS.whistle[0] = c.whistle;
      MATCHGLOBALS.freethrow.shooter = static_cast<int16_t>(c.freethrows > 0 ? 2 : -1);
      MATCHGLOBALS.freethrow.count = static_cast<int16_t>(c.freethrows > 0 ? c.freethrows : 2);
      signalling = c.signalling;
      c.event();
      EXPECT_EQ(signals, referee ? c.on : c.off) << c.what << (referee ? "" : " without him");
    }
  }
  signals.clear();
  MATCHGLOBALS.periodlength = MATCHGLOBALS.gameclock = 0;  // one-on-one's
  Event_ShotAttempt(2, 2);
  EXPECT_TRUE(signals.empty()) << "a match without a clock has no buzzer";
  GAMESETUP.referee = 0;
}

}  // namespace
