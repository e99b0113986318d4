#include <numeric>

#include "sound/voice/voice.h"
#include "sound_fixture.h"

namespace {

// At 22050 Hz, the first sample after a service tick.
constexpr int AtTick(int tick) { return tick * 22050 / 100 & ~15; }
// The same, when the gains have arrived.
constexpr int AfterTick(int tick) { return AtTick(tick) + 32; }

int Peak(const Samples& samples) { return *std::ranges::max_element(samples); }

TEST_F(MixTest, LevelAndPanFollowTheirLaws) {
  const struct {
    int pan, volume, velocity;
    Settings region;
    int left, right;
  } cases[] = {
      {0, 127, 127, {}, 12700, 0},
      {64, 127, 127, {}, 9500, 9500},
      {127, 127, 127, {}, 0, 12700},
      {32, 127, 127, {}, 11900, 5500},
      {0, 64, 100, {{kTagVolume, 80}}, 3100, 0},
      {48, 127, 127, {{kTagPanScale, 4}}, 12700, 0},
      {64, 127, 127, {{kTagPan, 0}}, 12700, 0},
      {0, 127, 127, {{kTagVolumeCurve, 0, Bytes(127) + Bytes{10}}}, 1000, 0},
      {0, 127, 127, {{kTagVolume, -100}, {kTagVolumeCurve, 0, Bytes{1} + Bytes(127)}}, 100, 0},
  };
  for (const auto& test : cases) {
    play.pan = test.pan;
    play.volume = test.volume;
    play.velocity = test.velocity;
    SCOPED_TRACE(&test - cases);
    const int sound = Play({Hum(12700, test.region)});
    const Heard heard = Hear(300);
    EXPECT_THAT(heard.left, Each(test.left));
    EXPECT_THAT(heard.right, Each(test.right));
    SND_stop(sound);
    SkipFade();
  }
}

TEST_F(MixTest, SumsAreRoundedToEvenAndClipped) {
  play.pitchScale = kSoundUnity / 2;
  Play({{Pcm({0, 1, 2, 3})}});
  EXPECT_THAT(Hear(6).left, ElementsAre(0, 0, 1, 2, 2, 2));
  Hear(600);
  play.pitchScale = kSoundUnity;
  const TestRegion loud = {Pcm({30000, -30000, 100})};
  Play({loud, loud});
  EXPECT_THAT(Hear(3).left, ElementsAre(32767, -32768, 200));
}

TEST_F(MixTest, PitchComesFromKeyRateScaleAndBend) {
  EXPECT_EQ(PitchFactor(0), 4096);
  EXPECT_EQ(PitchFactor(100), 4336);
  EXPECT_EQ(PitchFactor(-100), 3864);
  EXPECT_EQ(PitchFactor(-1200), 2048);

  // A slope of 16 a sample is heard as 16 times the step.
  const struct {
    int key, bend, scale;
    Settings region;
    int slope;
  } cases[] = {
      {72, 64, 4096, {}, 32},
      {60, 64, 4096, {{kTagRate, 11025}}, 8},
      {60, 64, 6144, {{kTagFineTune, -1200}}, 12},
      {60, 0, 4096, {{kTagBendRange, 24}}, 4},
      {60, 5, 4096, {{kTagBendRange, 24}, {kTagBendCurve, 0, Bytes(128, 96)}}, 32},
      {127, 64, 4096, {}, 128},  // no more than three octaves
  };
  for (const int quality : {0, 50}) {
    SND_shutdown();
    options.quality = quality;
    SND_setoptions(&options);
    Start();
    for (const auto& test : cases) {
      play.key = test.key;
      play.bend = test.bend;
      play.pitchScale = test.scale;
      const int sound = Play({{Pcm(Slope(2000, 0, 16)), test.region}});
      EXPECT_EQ(Part(Hear(240).left, 4, 236), Slope(236, 4 * test.slope, test.slope)) << test.slope;
      SND_stop(sound);
      SkipFade();
    }
  }
}

TEST_F(SoundTest, HighQualityInterpolatesWithASpline) {
  Start([](SNDOPTIONS& options) { options.quality = 50; });
  play.pitchScale = kSoundUnity / 2;
  Play({{Pcm({0, 0, 1600, 0, 0})}});
  EXPECT_THAT(Hear(9).left, ElementsAre(0, -100, 0, 900, 1600, 900, 0, -100, 0));
}

TEST_F(MixTest, BendingToAndFromUnitySkipsNoSample) {
  const int sound = Play({{Pcm(Slope(1000, 0, 16)), {{kTagBendRange, 12}}}});
  Hear(10);
  SND_setbend(sound, 0);
  EXPECT_EQ(Hear(10).left, Slope(10, 160, 8));
  SND_setbend(sound, 64);
  EXPECT_EQ(Hear(10).left, Slope(10, 240, 16));
  EXPECT_EQ(SND_setbend(sound, 64), 0);
}

TEST_F(MixTest, LoopsIncludeTheirEndAndOneShotsEnd) {
  const int once = Play({{Bytes{1, 0xFF}, {{kTagBits, 8}, {kTagLength, 2}}}});
  EXPECT_THAT(Hear(4).left, ElementsAre(256, -256, 0, 0));
  EXPECT_EQ(SND_isdone(once), 0);
  Hear(4);
  EXPECT_EQ(SND_isdone(once), 1);

  Play({{Pcm({1, 2, 3, 4, 5}), {{kTagLoopStart, 1}, {kTagLoopEnd, 3}}}});
  EXPECT_THAT(Hear(9).left, ElementsAre(1, 2, 3, 4, 2, 3, 4, 2, 3));
}

TEST_F(MixTest, EnvelopesShapeASoundAndThenEndIt) {
  const int sound = Play({Hum(12700, {{kTagEnvelopeStart, 0},
                                      {kTagEnvelopePoints, 2},
                                      {kTagEnvelope, 0, Little({4, 80, 5, 0}, 4)}})});
  const Samples heard = Hear(AtTick(10)).left;
  Samples levels;
  for (int tick = 0; tick < 10; ++tick) levels.push_back(heard[AfterTick(tick)] / 100);
  EXPECT_THAT(levels, ElementsAre(0, 20, 40, 60, 80, 100, 80, 60, 40, 20));
  EXPECT_EQ(SND_isdone(sound), 0);
  Hear(16);
  EXPECT_EQ(SND_isdone(sound), 1);
}

TEST_F(MixTest, ModulationTablesStepEachTick) {
  Play({{Pcm(Slope(1000, 0, 16)),
         {{kTagPitchModulation, 0, {64, 0}},
          {kTagPitchModulationLength, 2},
          {kTagPitchModulationDepth, 1200},
          {kTagPan, 127},
          {kTagPanScale, 0}}},
        Hum(12700, {{kTagVolumeModulation, 0, {127, 50, 10}}, {kTagVolumeModulationLength, 3}})});
  const auto [left, right] = Hear(AtTick(4));
  for (int tick = 0; tick < 4; ++tick) {
    EXPECT_EQ(left[AfterTick(tick)], (Samples{12700, 5000, 1000, 12700}[tick]));
    EXPECT_EQ(right[AfterTick(tick) + 1] - right[AfterTick(tick)], tick % 2 ? 8 : 16);
  }
}

TEST_F(MixTest, VolumeChangesRampAndFadesTakeTheirTicks) {
  const int sound = Play({Hum(3200)});
  SND_setvolume(sound, 0);
  EXPECT_EQ(Hear(32).left, Slope(32, 3100, -100));
  SND_fade(sound, 4, 100);
  Hear(AfterTick(2) - 32);
  EXPECT_EQ(SND_getvolume(sound), 50);
  SND_fade(sound, 0, 0);
  Hear(AtTick(2));
  EXPECT_EQ(SND_getvolume(sound), 0);
  SND_fade(sound, 1, -1);
  Hear(AtTick(2));
  EXPECT_EQ(SND_getvolume(sound), kSoundBadHandle);

  SND_stop(Play({Hum(3200)}));
  EXPECT_EQ(Hear(16).left, Slope(16, 3100, -100));
  EXPECT_EQ(Hear(16).left, Slope(16, 1500, -100));
}

TEST_F(MixTest, FiltersCutWhereTheyAreSet) {
  const int hum = Play({Hum(6400)});
  SND_setlowpass(hum, 2205);  // a fifth of the way each sample
  EXPECT_THAT(Hear(3).left, ElementsAre(1280, 2304, 3123));
  SND_setlowpass(hum, 11025);
  EXPECT_THAT(Hear(3).left, Each(6400));
  SND_stop(hum);

  // A period of 8 samples is at the cut-off, and one of 32 two octaves below it.
  play.highPassHz = 22050 / 8;
  for (const auto& [period, peak] : {std::pair{8, 7071}, {32, 565}}) {
    const int sound = Play({{Pcm(Tone(period, period)), {{kTagLoopEnd, period - 1}}}});
    Hear(1000);
    EXPECT_NEAR(Peak(Hear(100).left), peak, 30);
    SND_stop(sound);
  }
}

TEST_F(MixTest, ReverbEchoesAfterAPrimeDelayOnEachBranch) {
  // 10 ms and 20 ms are 223 and 443 samples; decay 75 halves each echo.
  const Bytes file = {0, 0, 0, 0, 0, 1, 1, 75, 0, 10, 0, 0, 0, 20, 0, 0};
  ASSERT_EQ(SND_setreverb(0, 127, kReverbFromFile, file), 0);
  for (size_t size = 0; size < file.size(); ++size)
    EXPECT_EQ(SND_setreverb(0, 127, kReverbFromFile, std::span(file).first(size)), kSoundFailed);
  for (const uint8_t huge_or_negative : {0x7F, 0xFF}) {
    const Bytes bad = {0, 0, 0, 0, 1, 0, 0, 75, huge_or_negative, 0, 0, 0};
    EXPECT_EQ(SND_setreverb(0, 127, kReverbFromFile, bad), kSoundFailed);
  }

  const TestRegion click = {Pcm({12700}), {{kTagReverbSend, 127}}};
  play.reverbSend = 80;
  Play({click});
  Heard expected = {Samples(600), Samples(600)};
  expected.left[0] = 12700;
  expected.left[443] = expected.right[223] = 4000;
  const Heard heard = Hear(600);
  EXPECT_EQ(heard.left, expected.left);
  EXPECT_EQ(heard.right, expected.right);

  // The built-in one lets a share through at once, rings, and dies away.
  SND_setreverb(0, 127, 2);
  Play({click});
  const Samples tail = Hear(100000).right;
  EXPECT_EQ(tail[0], std::lround(8000 * std::pow(64 / 127.0 * 76 / 127, 2)));
  EXPECT_GT(Peak(Part(tail, 5000, 5000)), 100);
  EXPECT_EQ(Peak(Part(tail, 95000, 5000)), 0);
}

TEST_F(MixTest, StretchingChangesLengthButNotPitch) {
  const Bytes periods = Bytes{0, 40} + Little({8000}, 4) + Bytes(100, 10);
  for (const double factor : {0.75, 1.0, 1.5}) {
    play.stretchScale = factor * kSoundUnity;
    Play({{Pcm(Tone(8000, 50)), {{kTagStretch0, 0, periods}}}});
    Samples heard = Hear(14000).left;
    while (heard.back() == 0) heard.pop_back();
    EXPECT_NEAR(heard.size(), 8000 * factor, 80);
    EXPECT_EQ(heard, Tone(heard.size(), 50));
  }
}

TEST_F(SoundTest, TheLowestPriorityIsStolenWhoeverAsks) {
  Start([](SNDOPTIONS& options) { options.voices = 3; });
  const int older = Play({Hum(1, {{kTagPriority, 60}})});
  Hear(AfterTick(1));
  const int lowest = Play({Hum(10, {{kTagPriority, 10}})});
  const int newer = Play({Hum(100, {{kTagPriority, 60}})});
  Play({Hum(1000, {{kTagPriority, 101}})});
  SkipFade();
  EXPECT_THAT(Hear(4).left, Each(1101));
  EXPECT_EQ(SND_isdone(lowest), 1);
  EXPECT_EQ(SND_setvolume(lowest, 5), kSoundBadHandle);
  EXPECT_EQ(SND_stop(lowest), kSoundBadHandle);

  const int meek = Play({Hum(0)});
  EXPECT_EQ(SND_isdone(older), 1);
  EXPECT_EQ(SND_isdone(newer), 0);
  const TestRegion three = {Pcm({1, 2, 3}), {{kTagChannels, 3}, {kTagLength, 1}}};
  EXPECT_EQ(Play({three}), kSoundNothingFree);
  EXPECT_EQ(SND_isdone(meek), 0);

  // A request that runs out of voices takes back what it had started.
  const TestRegion fixed = Hum(5000, {{kTagPriority, 101}});
  EXPECT_EQ(Play({fixed, fixed, fixed}), kSoundNothingFree);
  SkipFade();
  EXPECT_THAT(Hear(4).left, Each(1000));
}

TEST_F(MixTest, MatchingRegionsShareOneHandleUntilTheLastEnds) {
  const int bank = Add({{Pcm(Samples(600, 1)), {{kTagHighKey, 60}}},
                        {Pcm(Samples(600, 10)), {{kTagHighVelocity, 100}}},
                        {Pcm(Samples(20, 100)), {{kTagLowKey, 60}, {kTagHighKey, 70}}}});
  int sound = SNDBANK_play(bank, 0, &play);
  EXPECT_EQ(Hear(500).left[0], 101);
  EXPECT_EQ(SND_isdone(sound), 0);
  Hear(500);
  EXPECT_EQ(SND_isdone(sound), 1);

  sound = SNDBANK_play(bank, 0, &play);
  EXPECT_EQ(SND_stop(sound), sound % 64);
  SkipFade();
  EXPECT_THAT(Hear(4).left, Each(0));

  play.key = 71;
  EXPECT_EQ(SNDBANK_play(bank, 0, &play), kSoundNothingFree);
  for (const int sample : {-1, 1, 2}) EXPECT_EQ(SNDBANK_play(bank, sample, &play), kSoundBadHandle);
}

TEST_F(MixTest, StereoDataIsSplitOnceAndRemovalSilencesABank) {
  const Settings stereo = {{kTagChannels, 2}, {kTagLength, 3}, {kTagData0, 20}, {kTagLoopEnd, 2}};
  const int bank = Add({{Pcm({1, 10, 2, 20, 3, 30}), stereo}, {{}, stereo}});
  const int sound = SNDBANK_play(bank, 0, &play);
  const Heard heard = Hear(4);
  EXPECT_THAT(heard.left, ElementsAre(2, 4, 6, 2));
  EXPECT_THAT(heard.right, ElementsAre(20, 40, 60, 20));

  EXPECT_EQ(SNDBANK_remove(bank), 0);
  EXPECT_EQ(SND_isdone(sound), 1);
  EXPECT_EQ(SNDBANK_remove(bank), kSoundBadHandle);
  SkipFade();
  EXPECT_THAT(Hear(4).right, Each(0));

  Bytes empty = Bytes{'B', 'N', 'K', 'l', 4} + Bytes(15);
  int handle;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(SNDbankadd(&handle, empty), kBankAddedEmpty);
  EXPECT_EQ(SNDbankadd(&handle, empty), kSoundNothingFree);
  EXPECT_EQ(handle, kSoundNothingFree);
  SNDBANK_remove(kAllBanks);
}

TEST_F(MixTest, DamagedBanksAreRefusedWhileOthersPlayOn) {
  Play({Hum(77, {{kTagPriority, 101}})});
  int bank;
  const Settings faults[] = {
      {{kTagLength, 1000}},
      {{kTagLength, -1}},
      {{kTagData0, -2}},
      {{kTagChannels, 0}},
      {{kTagChannels, 5}},
      {{kTagRate, 0}},
      {{kTagLoopEnd, 4}},
      {{kTagLoopStart, 3}, {kTagLoopEnd, 2}},
      {{kTagVolumeCurve, 9999}},
      {{kTagEnvelope, 0, Little({0, 5}, 4)}},
      {{kTagEnvelope, 0, Little({1, 5}, 4)}, {kTagEnvelopePoints, 0}},
      {{kTagPitchModulation, 0, {64}}},
      {{kTagStretch0, 0, {0, 0, 9, 0, 0, 0}}},
      {{kTagStretch0, 0, {0, 1, 9, 0, 0, 0, 1}}},
  };
  for (const Settings& fault : faults) {
    Bytes image = MakeBank({{Pcm({1, 2, 3, 4}), fault}});
    EXPECT_EQ(SNDbankadd(&bank, image), kSoundFailed) << &fault - faults;
  }
  EXPECT_EQ(Play({Hum(1, {{kTagCompression, kFrameCompression}})}), kSoundFailed);
  EXPECT_EQ(Play({{Bytes(26), {{kTagLayout, 1}, {kTagCodec, kVocoderCodec}}}}), kSoundFailed);
  EXPECT_EQ(Play(std::vector(13, Hum(1))), kSoundFailed);

  // Whatever one wrong byte makes of a bank, playing it stays within bounds.
  const Bytes good = MakeBank({{Bytes(60, 0x17),
                                {{kTagChannels, 2},
                                 {kTagCompression, kDeltaCompression},
                                 {kTagLoopEnd, 29},
                                 {kTagEnvelope, 0, Little({1, 5}, 4)},
                                 {kTagStretch0, 0, {0, 5, 20, 0, 0, 0, 1, 2}}}}});
  play.stretchScale = 6000;
  for (size_t at = 0; at < good.size(); ++at) {
    Bytes cut(good.begin(), good.begin() + at);
    EXPECT_EQ(SNDbankadd(&bank, cut), kSoundFailed);
    for (const uint8_t wrong : {0x00, 0x09, 0x7F, 0xFF}) {
      Bytes image = good;
      image[at] = wrong;
      if (SNDbankadd(&bank, image) < 0) continue;
      SNDBANK_play(bank, 0, &play);
      Hear(500);
      SNDBANK_remove(bank);
    }
  }
  SkipFade();
  EXPECT_THAT(Hear(100).left, Each(77));
}

}  // namespace
