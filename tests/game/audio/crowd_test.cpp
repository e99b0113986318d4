// The crowd of a match, on the staged banks: it swells with the play and settles again, shouts on
// top, and keeps within its volume setting whatever happens to it.

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "game/audio/court_sound.h"
#include "game/audio/crowd/crowd_cues.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/match_effects.h"
#include "game/audio/sound_manager.h"
#include "game/audio/speech/phrase_queue.h"
#include "game/audio/speech/speech_banks.h"
#include "game/state/ball.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/random.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "mkdata/synth/signal.h"
#include "platform/speakers.h"
#include "sound/sound.h"
#include "stepped_clock.h"
#include "support/game_fixture.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/file/loading/whole_file.h"

namespace {

using mkdata::Signal;
using testing::Gt;
using testing::Lt;

constexpr int kRate = 22050;
constexpr int kTicksASecond = 60;

class Crowd : public GameTest {
 protected:
  Crowd() {
    GAMESETUP.crowdvol = GAMESETUP.sfxvol = GAMESETUP.speechvol = kFullVolume;
    GAMESETUP.mode = kModeSeason;
    MATCHGLOBALS = {};
    MATCHGLOBALS.periodlength = MATCHGLOBALS.gameclock = 12 * 60 * kTicksASecond;
    BALLS[0] = {};
    TEAMRECS[0] = TEAMRECS[1] = {};
    EXPECT_GE(Sound_Init(), 0);
    EXPECT_GE(Sound_LoadBanks(kCourtBank), 0);
    Sound_ResetEffects();  // as a match's start does
    Sound_LoadCrowdBank();
    EXPECT_TRUE(Sound_HasCrowdBank());
    Sound_LoadFxBank();
    platform::ListenToSound();
    clock_.emplace();
  }

  ~Crowd() override {
    clock_.reset();
    CROWDSND_Stop();
    CROWDCUE_StopArenaLoops();
    SPEECH_EndMatch();
    Sound_FreeFxBank();
    Sound_FreeCrowdBank();
    Sound_FreeBanks(kCourtBank);
    Sound_Shutdown();
  }

  // Runs the crowd as the match does, a tick at a time, and keeps what is heard meanwhile.
  Signal Hear(double seconds) {
    Signal heard;
    while (heard.size() < seconds * kRate) {
      CROWDSND_Update();
      speech_update();
      SND_service();
      SYNCTASK_poll(0);
      const Signal more = clock_->Run(1.0 / kTicksASecond);
      heard.insert(heard.end(), more.begin(), more.end());
    }
    return heard;
  }

  // What the output plays half a second on, when all that was mixed before has been heard.
  double Loudness(double seconds = 0.5) {
    Hear(0.6);
    const Signal heard = Hear(seconds);
    double energy = 0;
    for (const float sample : heard) energy += sample * sample;
    return heard.empty() ? 0 : 20 * std::log10(std::sqrt(energy / heard.size()) + 1e-9);
  }

  std::optional<SteppedClock> clock_;
};

TEST_F(Crowd, AHomeBasketRaisesTheArenaAndItSettlesAgain) {
  CROWDSND_Start();
  EXPECT_THAT(CROWDSND_TableChange(kCrowdBasket, 0), testing::AllOf(testing::Ge(4000), Lt(4064)));
  EXPECT_THAT(CROWDSND_TableChange(kCrowdBasket, 5), testing::AllOf(testing::Ge(3300), Lt(3364)));
  const double quiet = Loudness();
  EXPECT_THAT(quiet, testing::AllOf(Gt(-60), Lt(-25))) << "the beds murmur";

  CROWDSND_React(kCrowdBasket, 0);
  const double cheer = Loudness(0.3);
  EXPECT_GT(cheer, quiet + 10) << "a basket's roar";
  EXPECT_THAT(CROWDSND_Level(), testing::AllOf(Gt(55), testing::Le(127)));
  EXPECT_EQ(MATCHGLOBALS.crowdlevel, CROWDSND_Level());

  // It holds, then decays by the step every tick.
  Hear(6);
  EXPECT_LT(Loudness(), cheer - 6);
  EXPECT_LT(CROWDSND_Level(), 40);
}

TEST_F(Crowd, KeepsWithinTheVolumeSettingWhenItIsLoweredUnderALoudCrowd) {
  CROWDSND_Start();
  CROWDSND_React(kCrowdOvation, 0);
  const double loud = Loudness();
  GAMESETUP.crowdvol = 16;
  for (int loop = 0; loop < 4; ++loop) EXPECT_LE(CROWDSND_GetVolume(loop, loop), 127);
  CROWDSND_React(kCrowdCheer, 0);
  Hear(2.5);  // the ovation's shout, which started before
  EXPECT_LT(Loudness(), loud - 12);
  GAMESETUP.crowdvol = 0;
  CROWDSND_React(kCrowdBasket, 0);
  Hear(1);
  EXPECT_EQ(mkdata::Peak(Hear(0.5)), 0) << "no crowd and no shout";
}

TEST_F(Crowd, OneOnOneHasNoCrowd) {
  GAMESETUP.oneonone = 1;
  CROWDSND_Start();
  CROWDSND_React(kCrowdOvation, 0);
  EXPECT_EQ(CROWDSND_Level(), 0);
  EXPECT_EQ(mkdata::Peak(Hear(0.8)), 0);
}

TEST_F(Crowd, ThePeopleShoutOverTheCrowd) {
  MATCHGLOBALS.gameclock = 1000;
  CURRENTBALL->state = kBallHeld;
  Hear(1);
  const double quiet = Loudness();
  for (int cue = 40; cue < 128; cue += 13) CROWDCUE_Play(cue);
  CROWDCUE_Play(70);  // the chant of the defence
  EXPECT_GT(Loudness(2), quiet + 10);
}

// A user pauses while a line is loading, turns the crowd down and plays on.
TEST_F(Crowd, APauseMidPhraseAndAQuieterCrowdLeaveSpeechAndCrowdGoingOn) {
  MATCHSETUP = {};
  MATCHSETUP.home.player_count = 1;
  std::strcpy(MATCHSETUP.home.players[0].NAME, "Halvorsen");
  MATCHSETUP.home.players[0].ISROM = 1;
  SPEECH_StartMatch();
  SPEECH_PrepareNames();
  CROWDSND_Start();
  CROWDCUE_StartArenaLoops();
  for (int round = 0; round < 3; ++round) {
    CROWDSND_React(kCrowdBasket, 0);
    Speech_QueuePhrase(PhraseCode(9, 7), 0, 0, 10, 65, 0, 2, 16);
    Hear(round * 0.3);
    speech_update();

    // The pause: the user has the menu, and turns the crowd down in it.
    GAMESETUP.pausedby = 0;
    Sound_Pause();
    CROWDCUE_PauseArenaLoops();
    GAMESETUP.crowdvol = 40 - round * 10;
    Hear(2.5);
    EXPECT_LT(Loudness(), -45) << "a paused arena is all but silent";

    // The way back.
    GAMESETUP.pausedby = -1;
    Sound_Resume();
    CROWDCUE_ResumeArenaLoops();
  }
  Speech_QueuePhrase(PhraseCode(9, 7), 0, 0, 10, 65, 0, 2, 16);
  EXPECT_GT(Loudness(2), -40) << "speech and crowd again";
  EXPECT_TRUE(SPEECH_IsBusy() || Loudness() > -60);
}

TEST_F(Crowd, TheBallsEffectsAreAsLoudAsItsBlow) {
  GAMESETUP.sfxvol = 100;
  const auto volume = [](int type, int vx, int vz) {
    CURRENTBALL->vel[0] = vx;
    CURRENTBALL->vel[2] = vz;
    const int sound = Sound_PlayEffect(type);
    return sound ? SND_getvolume(sound) : -1;
  };
  EXPECT_EQ(volume(0, 0, 25), -1) << "a swish of 5 is silent";
  EXPECT_EQ(volume(0, 0, 30), 100 * 6 / 128);
  EXPECT_EQ(volume(0, 0, -900), 100);
  EXPECT_EQ(volume(1, 10, 0), 100 * 64 / 128) << "the glass always sounds";
  EXPECT_EQ(volume(2, 0, 0), -1);
  EXPECT_EQ(volume(10, 0, 0), 100) << "the buzzer";
  EXPECT_GT(volume(7, 0, 0), 0);
  EXPECT_EQ(volume(7, 0, 0), -1) << "a close contact waits before it sounds again";
  // The replay's frame keeps each effect asked for, heard or not, but none that it plays itself.
  EXPECT_EQ(REPLAYDATA.effectmask, 1u << 0 | 1u << 1 | 1u << 2 | 1u << 7 | 1u << 10);
  REPLAYDATA.effectmask = 0;
  GAMESETUP.pausedby = 1;
  volume(5, 0, 0);
  volume(3, 0, 0);
  EXPECT_EQ(REPLAYDATA.effectmask, 1u << 3) << "a rim contact while paused is not kept";
  GAMESETUP.pausedby = -1;
  REPLAYDATA.transport = kReplayActive;
  volume(1, 10, 0);
  EXPECT_EQ(REPLAYDATA.effectmask, 1u << 3);
  REPLAYDATA = {};
  GAMESETUP.sfxvol = 0;
  EXPECT_EQ(volume(10, 0, 0), -1);
  EXPECT_EQ(REPLAYDATA.effectmask, 0u);
}

TEST_F(Crowd, TheCourtsReverbsAreAccepted) {
  for (const char* name : {"C:\\GAME\\demo\\sound\\rev1.fx", "C:\\GAME\\demo\\sound\\urbvrb.fx"}) {
    auto* const file = static_cast<uint8_t*>(FILE_loadatomicq(name, MEM_defaultflags));
    ASSERT_TRUE(file) << name;
    EXPECT_EQ(SND_setreverb(0, kFullVolume, kReverbFromFile, {file, size_t(MEM_blocksize(file))}),
              0)
        << name;
    SND_setreverb(0, 0, kReverbOff);
    MEM_free(file);
  }
}

TEST_F(Crowd, TheStarPlayerCueDrawsAsTheHooksCountOn) {
  SEPLAYER star = {};
  star.PLAYERID = 371;  // the star of team 1
  TEAMRECS[0].teamid = 1;
  TEAMRECS[0].players[3] = &star;
  TEAMRECS[0].lineup.index[2] = 3;
  const auto draws = [](int player) {
    const uint32_t before = GAMESETUP.seed2;
    Sound_StarPlayerCue(player);
    int count = 0;
    for (uint32_t seed = before; seed != GAMESETUP.seed2 && count < 3; ++count) RAND_Advance(seed);
    return count;
  };
  EXPECT_EQ(draws(1), 0) << "not the star";
  EXPECT_EQ(draws(7), 0) << "a visitor";
  EXPECT_THAT(draws(2), testing::AnyOf(1, 2));
  MATCHGLOBALS.gameclock = 10800;
  EXPECT_EQ(draws(-1), 0);
  MATCHGLOBALS.gameclock = 10799;
  EXPECT_EQ(draws(-1), 1);
  TEAMRECS[0].teamid = 29;
  EXPECT_EQ(draws(-1), 0);
}

}  // namespace
