#include <atomic>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/speakers.h"
#include "sound/arena.h"
#include "sound/capture.h"
#include "sound/device/write_ahead.h"
#include "sound/stream.h"
#include "sound_fixture.h"
#include "vaun/file/streams/stream.h"

namespace {

using testing::FloatNear;

TEST_F(SoundTest, OptionsAreBroughtWithinLimitsAndFrozenWhileRunning) {
  EXPECT_EQ(SND_shutdown(), kSoundNotStarted);
  EXPECT_EQ(SND_isdone(0), kSoundNotStarted);
  card.hardware_buffers = 4;
  Start([](SNDOPTIONS& options) {
    options.mixRate = 8000;
    options.sleepMs = 250;
    options.speakers = 4;
    options.speakerBuffers = 1;
    options.voices = 200;
  });
  options.mixRate = 44100;
  SND_setoptions(&options);
  EXPECT_EQ(SND_init(nullptr, 0), 0);
  SND_getoptions(&options);
  EXPECT_THAT((Samples{options.mixRate, options.sleepMs, options.speakers, options.speakerBuffers,
                       options.voices}),
              ElementsAre(11025, 200, 2, 0, 64));
}

TEST_F(SoundTest, AFailedStartGivesItsReasonAndLeavesNothingOpen) {
  for (const auto& [result, error] : {std::pair{DSERR_ALLOCATED, kSoundDeviceBusy},
                                      {DSERR_NODRIVER, kSoundNotStarted},
                                      {DSERR_GENERIC, kSoundFailed}}) {
    card.result = result;
    g_library.probed = false;
    EXPECT_EQ(SND_getoptions(&options), error);
    EXPECT_EQ(options.mixRate, 0);
    EXPECT_EQ(SND_init(arena.data(), arena.size()), error);
  }
  card.result = DS_OK;
  g_library.probed = false;
  for (const int size : {0, 5000, 20000}) EXPECT_EQ(SND_init(arena.data(), size), kSoundFailed);
  EXPECT_TRUE(card.buffers.empty());
}

TEST_F(SoundTest, TheArenaHoldsTheBusiestMix) {
  Start([](SNDOPTIONS& options) { options.mixRate = 44100; });
  ASSERT_EQ(SND_setreverb(0, 127, 2), 0);
  play.lowPassHz = play.highPassHz = 1000;
  const int bank = Add({{Bytes(100), {{kTagCompression, kFrameCompression}}}});
  for (int i = 0; i < options.voices; ++i) ASSERT_GE(SNDBANK_play(bank, 0, &play), 0);
  EXPECT_NEAR(SND_shutdown(), 65, 15);
}

TEST(ArenaTest, ReusesTheFirstGapAndFillsUpExactly) {
  alignas(16) uint8_t block[256];
  OpenArena(block, sizeof block);
  EXPECT_EQ(Allocate(20), block);
  EXPECT_EQ(Allocate(32), block + 32);
  EXPECT_EQ(Allocate(16), block + 64);
  EXPECT_EQ(Free(block + 8), kSoundBadHandle);
  EXPECT_EQ(Free(block + 32), 0);
  EXPECT_EQ(Allocate(32), block + 32);
  EXPECT_EQ(Allocate(145), nullptr);
  EXPECT_EQ(Allocate(144), block + 80);
  EXPECT_EQ(PeakArenaPercent(), 100);
}

TEST_F(MixTest, TickCallbacksRunAHundredTimesASecondInTheirOrder) {
  static std::string calls;
  calls.clear();
  const SoundCallback a = [] { calls += 'a'; }, b = [] { calls += 'b'; };
  for (const SoundCallback callback : {a, b, a, b, b, a}) SND_addtickcallback(callback);
  EXPECT_EQ(SND_addtickcallback(a), kSoundQueueFull);
  SND_removetickcallback(b);
  Hear(22050);
  EXPECT_EQ(calls.substr(0, 5), "aabba");
  EXPECT_EQ(calls.size(), 500u);
}

TEST(WriteAheadTest, UnderrunsLengthenTheLeadAndCalmShortensIt) {
  WriteAhead ahead(22050, true), emulated(22050, false);
  EXPECT_EQ(ahead.length(), 8816);
  for (WriteAhead* each : {&ahead, &emulated}) {
    EXPECT_EQ(each->Advance(0), 432);
    EXPECT_FALSE(each->overtaken()) << "nothing was written before";
    EXPECT_EQ(each->Advance(544), 544);
    EXPECT_TRUE(each->overtaken());
  }
  EXPECT_EQ(emulated.Advance(544 + 432), 432);
  EXPECT_TRUE(emulated.overtaken()) << "a cursor that waited at the end of what was written";
  EXPECT_EQ(emulated.Advance(544 + 432 + 224), 224);
  EXPECT_FALSE(emulated.overtaken());
  EXPECT_EQ(ahead.lead(), 432 + 112);
  EXPECT_EQ(emulated.lead(), 432);

  int cursor = 544;
  for (int pass = 0; pass < 3020; ++pass) ahead.Advance(cursor = (cursor + 224) % 8816);
  EXPECT_EQ(ahead.lead(), 544 - 32);
  EXPECT_EQ(ahead.Advance(cursor), 0);
  ahead.Advance((cursor + 8000) % 8816);
  EXPECT_EQ(ahead.lead(), 7040);
}

TEST_F(MixTest, ALostOrStalledRingIsRestoredAndPlayedAgain) {
  Card::Buffer& ring = *card.buffers.back();
  EXPECT_EQ(OutputLatencyMs(), 19);
  ring.status = DSBSTATUS_BUFFERLOST;
  MixPass();
  MixPass();
  for (int pass = 0; pass <= 100; ++pass) MixPass();
  EXPECT_EQ(ring.status, DSBSTATUS_PLAYING);
  MixPass();
  EXPECT_EQ(ring.status, 0u);
}

TEST_F(SoundTest, EachSpeakerGetsABufferWhereTheCardAllows) {
  const auto four_speakers = [](SNDOPTIONS& options) {
    options.speakers = 4;
    options.speakerBuffers = 1;
  };
  card.hardware_buffers = 16;
  Start(four_speakers);
  play.useDirection = 1;
  play.direction = 0xA000;
  Play({Hum(0x0505)});
  const std::span rings = std::span(card.buffers).last(4);
  rings[0]->cursor = 64;
  MixPass();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rings[i]->bytes[2 * 432], i == 2 ? 5 : 0);
  EXPECT_THAT(rings[2]->place, ElementsAre(FloatNear(-0.707, 1e-3), 0, FloatNear(-0.707, 1e-3)));

  card.refuses_hardware = true;
  Start(four_speakers);
  EXPECT_EQ(options.speakers, 2);
  EXPECT_EQ(card.buffers.back()->wanted.format.channels, 2);
}

TEST_F(SoundTest, HardwareVoicesAreSteeredByTheSameCalls) {
  using enum SoundProperty;
  card.hardware_buffers = 16;
  Start();
  EXPECT_TRUE(options.reverbAvailable && options.voiceManagerAvailable);
  EXPECT_EQ(card.properties[kVoiceManagerMode], 2);
  SND_setreverb(0, 127, 35, {}, 1 << 20, 1 << 23);
  EXPECT_EQ(card.properties[kReverbEnvironment], 21);
  EXPECT_EQ(card.properties[kReverbDecayTime], 6.25);
  EXPECT_EQ(card.properties[kReverbDamping], 0.5);
  SND_setreverb(0, 127, kReverbOff);
  EXPECT_EQ(card.properties[kReverbVolume], 0);

  const int bank = Add({{Pcm({1, 2, 3, 4}),
                         {{kTagHardware, kHardwareWanted},
                          {kTagHardwareSlot, 0},
                          {kTagReverbSend, 127},
                          {kTagLoopStart, 1},
                          {kTagLoopEnd, 2}}}});
  Card::Buffer& own = *card.buffers.back();
  EXPECT_EQ(own.bytes, Pcm({2, 3}));
  play.key = 72;
  const int first = SNDBANK_play(bank, 0, &play);
  SND_setvolume(first, 64);
  EXPECT_TRUE(own.looping);
  EXPECT_EQ(own.frequency, 44100);
  EXPECT_NEAR(own.volume, -601, 10);
  EXPECT_NEAR(own.place[0], -1, 1e-3);
  EXPECT_EQ(card.properties[kBufferReverbMix], 1);
  EXPECT_EQ(SND_setlowpass(first, 500), kSoundNotOnHardware);

  const int duplicate = SNDBANK_play(bank, 0, &play);
  EXPECT_THAT(Hear(4).left, Each(0));
  card.buffers.back()->Stop();
  for (int pass = 0; pass < 4; ++pass) MixPass();
  EXPECT_EQ(SND_isdone(duplicate), 1);
  EXPECT_EQ(card.buffers.back(), &own);

  card.refuses_hardware = true;
  SNDBANK_play(bank, 0, &play);
  EXPECT_THAT(Hear(3).left, ElementsAre(1, 3, 3));

  SND_shutdown();
  EXPECT_TRUE(card.buffers.empty());
  EXPECT_EQ(card.properties[kVoiceManagerMode], 1);
}

// The platform's own device and the mixing thread.
class RunningSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    platform::SetSoundDriver(nullptr);
    platform::SetClockSpeed(20);
    ASSERT_EQ(SND_init(arena.data(), arena.size()), 0);
  }
  void TearDown() override { platform::SetClockSpeed(1); }
};

TEST_F(RunningSoundTest, ASoundReachesTheLeftSpeakerWholeAcrossTheRingsEnd) {
  EXPECT_TRUE(platform::SoundDeviceWasOpened() && platform::SoundIsPlaying());
  platform::ListenToSound();
  Play({{Pcm(Slope(20000, 1, 1))}});
  Samples left;
  ASSERT_TRUE(Eventually([&] {
    for (const platform::SoundFrame frame : platform::TakeHeardSound()) {
      EXPECT_EQ(frame.right, 0);
      if (frame.left || !left.empty()) left.push_back(frame.left);
    }
    return left.size() >= 20000;
  }));
  EXPECT_EQ(Part(left, 0, 20000), Slope(20000, 1, 1));

  platform::SetClockSpeed(0);
  EXPECT_GT(SND_shutdown(), 0);
  EXPECT_FALSE(platform::SoundIsPlaying());
}

TEST_F(RunningSoundTest, ThreadsPlayStopAndRemoveWhileItMixes) {
  static std::atomic<int> ticks;
  ticks = 0;
  SND_addtickcallback([] { ++ticks; });
  const auto churn = [] {
    SNDPLAYOPTS play;
    Bytes ring(30000), memory(SNDSTREAM_buffersize(1, 4));
    const Bytes file = HeaderChunk({}) + DataChunk(200, Bytes(400)) + EndChunk();
    STREAMTAP* const tap = STREAM_create(2, 1, 1, ring.data(), ring.size());
    while (ticks < 300) {
      Bytes image = MakeBank({Hum(5, {{kTagReverbSend, 9}}), {Pcm(Tone(300, 20))}});
      int bank;
      EXPECT_EQ(SNDbankadd(&bank, image), kBankAdded);
      const int channel =
          SNDSTREAM_createfromstream(tap, &play, 1, 4, memory.data(), memory.size());
      SNDSTREAM_queuerequest(channel, 0, STREAM_queuemem(tap, file, 0, kEndChunk));
      SND_service();
      SND_setreverb(0, 127, ticks % 2 * 2);
      const int sound = SNDBANK_play(bank, 0, &play);
      SND_fade(SNDBANK_play(bank, 0, &play), 2, -1);
      Sleep(5);
      EXPECT_GE(SND_stop(sound), 0);
      EXPECT_EQ(SNDBANK_remove(bank), 0);
      EXPECT_EQ(SNDSTREAM_destroy(channel), 0);
      STREAM_kill(tap);
    }
    STREAM_destroy(tap);
  };
  std::jthread one(churn), other(churn);
}

// On the host's device, by way of the driver that plays to nowhere.
TEST(HostDeviceTest, TheCursorKeepsACushionAheadOfWhatIsPlayed) {
  constexpr WAVEFORMATEX kFormat = {2, 22050};
  constexpr size_t kCushion = 882;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("KOV_HEADLESS", "0", 1);
  std::unique_ptr<IDirectSound> device;
  DirectSoundCreate(&device);
  const auto ring = device->CreateSoundBuffer({0, 1 << 24, kFormat});
  platform::ListenToSound();
  ring->Play(/*looping=*/true);
  setenv("KOV_HEADLESS", "1", 1);

  size_t played = 0;
  ASSERT_TRUE(Eventually([&] { return (played += platform::TakeHeardSound().size()) > 0; }));
  const size_t cursor = ring->GetCurrentPosition() / kFormat.frame_size();
  EXPECT_GE(cursor, played + kCushion);
  EXPECT_LE(cursor, played + platform::TakeHeardSound().size() + kCushion);
}

TEST(CaptureTest, GivesWholeBlocksAsTheyAreRecorded) {
  platform::SetClockSpeed(0);
  platform::SpeakIntoMicrophone(Pcm(Slope(8000, 0, 1)));
  EXPECT_EQ(SNDCAPTURE_open(160, 12, 8000), kSoundFailed);
  ASSERT_EQ(SNDCAPTURE_open(160, 16, 8000), 0);
  EXPECT_EQ(SNDCAPTURE_open(160, 16, 8000), kSoundDeviceBusy);
  Bytes block(320);
  for (int i = 0; i < 50; ++i) {
    platform::StepClock(10);
    EXPECT_EQ(SNDCAPTURE_read(block), kSoundFailed);
    platform::StepClock(10);
    EXPECT_EQ(SNDCAPTURE_read(block), 0);
    EXPECT_EQ(block, Pcm(Slope(160, 160 * i, 1)));
  }
  SNDCAPTURE_close();
  platform::SetClockSpeed(1);
}

TEST(CalibrationTest, ASlowerMachineScoresLess) {
  // The clock's speed stands in for the machine's: at this one, a trial fits hardly a call.
  platform::SetClockSpeed(1e5);
  EXPECT_LT(SND_calibrate(), 2);
  platform::SetClockSpeed(1);
  EXPECT_GE(SND_calibrate(), 2);
}

}  // namespace
