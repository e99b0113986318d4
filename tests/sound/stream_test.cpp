#include "sound/stream.h"

#include "sound/codec/vocoder.h"
#include "sound_fixture.h"
#include "support/scratch_drive.h"
#include "vaun/file/devices/file_system.h"
#include "vaun/file/streams/stream.h"

namespace {

Bytes PcmStream(const Samples& samples, Settings settings = {}) {
  settings.insert(settings.begin(), {kTagLength, static_cast<int>(samples.size())});
  Bytes file = HeaderChunk(settings) + Chunk(kCountChunk, Little({1}, 4));
  for (int at = 0; at < std::ssize(samples); at += 100) {
    const int count = std::min<int>(100, samples.size() - at);
    file = file + DataChunk(count, Pcm(Part(samples, at, count)));
  }
  return file + EndChunk();
}

// A channel on a stream that reads from memory, and so never keeps the test waiting.
class StreamTest : public MixTest {
 protected:
  void SetUp() override {
    Start();
    tap = STREAM_create(8, 1, 1, ring.data(), ring.size());
    channel = SNDSTREAM_createfromstream(tap, &play, 3, 8, &memory[1], memory.size() - 1);
    ASSERT_EQ(channel, 0);
  }

  void TearDown() override {
    SNDSTREAM_destroy(channel);
    STREAM_destroy(tap);
  }

  int Queue(const Bytes& file, int prebuffer_ms = 0) {
    const uint32_t request = STREAM_queuemem(tap, images.emplace_back(file), 0, kEndChunk);
    return SNDSTREAM_queuerequest(channel, prebuffer_ms, request);
  }

  static Heard Listen(int count) {
    Heard all;
    for (; count > 0; count -= 200) {
      SND_service();
      const Heard heard = Hear(std::min(count, 200));
      all.left.insert(all.left.end(), heard.left.begin(), heard.left.end());
      all.right.insert(all.right.end(), heard.right.begin(), heard.right.end());
    }
    return all;
  }

  static SNDSTREAMSTATUS StatusOf(int item, int expected_result = 0) {
    SNDSTREAMSTATUS status;
    EXPECT_EQ(SNDSTREAM_itemstatus(item, &status), expected_result);
    return status;
  }

  Bytes ring = Bytes(40000);
  Bytes memory = Bytes(SNDSTREAM_buffersize(3, 8) + 1);
  STREAMTAP* tap;
  int channel;
};

TEST_F(StreamTest, ItemsOfOneFormatJoinSampleForSample) {
  const int first = Queue(PcmStream(Slope(22051, -20000, 1)));  // more than the ring holds
  const int second = Queue(PcmStream(Slope(777, 2051, 1)));
  EXPECT_EQ(StatusOf(first).state, kItemWaiting);
  EXPECT_EQ(Listen(22000).left, Slope(22000, -20000, 1));
  EXPECT_EQ(StatusOf(second).state, kItemBehind);
  const SNDSTREAMSTATUS status = StatusOf(first);
  EXPECT_EQ(status.state, kItemPlaying);
  EXPECT_NEAR(status.playedMs, 993, 5);
  EXPECT_NEAR(status.remainingMs, 6, 5);

  EXPECT_EQ(Listen(828).left, Slope(828, 2000, 1));
  EXPECT_THAT(Listen(600).left, Each(0));
  EXPECT_EQ(StatusOf(first).state, kItemDone);
  EXPECT_EQ(StatusOf(second).state, kItemDone);
  EXPECT_EQ(STREAM_bufferusage(tap), 0);
}

TEST_F(StreamTest, AnotherRateFollowsOnceTheFirstHasDrained) {
  Queue(PcmStream(Samples(500, 7)));
  Queue(PcmStream(Slope(300, 1000, 2), {{kTagRate, 11025}}));
  const Samples heard = Listen(2000).left;
  const int start = std::ranges::find(heard, 1000) - heard.begin();
  ASSERT_LT(start, 1200);
  EXPECT_THAT(Part(heard, 0, 500), Each(7));
  EXPECT_THAT(Part(heard, 500, start - 500), Each(0));
  EXPECT_EQ(Part(heard, start, 599), Slope(599, 1000, 1));
}

TEST_F(StreamTest, HeldItemsWaitAndSettingsOutliveTheVoice) {
  SNDSTREAM_setvolume(channel, 100);
  const int item = Queue(PcmStream(Samples(3000, 127)), kItemHold);
  EXPECT_THAT(Listen(400).left, Each(0));
  EXPECT_EQ(SNDSTREAM_setitemprebuffer(item, 0), 0);
  EXPECT_THAT(Listen(400).left, Each(100));
  SNDSTREAM_fade(channel, 30, 40);
  EXPECT_EQ(Listen(1000).left.back(), 40);

  Queue(EndChunk());
  Queue(EndChunk());
  EXPECT_EQ(Queue(PcmStream({9})), kSoundQueueFull);
  SNDSTREAM_stop(channel);
  SNDSTREAMINFO info;
  SNDSTREAM_status(channel, &info);
  EXPECT_EQ(info.items, 0);
  EXPECT_EQ(SNDSTREAM_setitemprebuffer(item, 0), kSoundBadHandle);
  EXPECT_EQ(SNDSTREAM_getvolume(channel), 40);

  // What the stopped items left in the shared stream is not played.
  SkipFade();
  Queue(PcmStream({254}));
  EXPECT_THAT(Listen(3).left, ElementsAre(80, 0, 0));
}

TEST_F(StreamTest, DamagedItemsEndWithAnErrorAndTheNextOnePlays) {
  const Bytes header = HeaderChunk({{kTagLength, 2}});
  const Bytes separate = HeaderChunk({{kTagLayout, 1}, {kTagCodec, kPcm16Codec}});
  const Bytes one = DataChunk(1, Pcm({0}));
  const Bytes damaged[] = {
      header + one + EndChunk(),  // shorter than it says
      header + one + one,         // without an end
      header + DataChunk(2, Pcm({5})) + EndChunk(),
      header + DataChunk(-2, Pcm({5})) + EndChunk(),
      header + Chunk(kDataChunk, {}) + EndChunk(),
      separate + DataChunk(1, Little({1}, 4) + Pcm({5})) + EndChunk(),
      separate + DataChunk(1, Little({-4}, 4) + Pcm({5})) + EndChunk(),
      DataChunk(1, Pcm({5})) + EndChunk(),
      HeaderChunk({{kTagChannels, 3}}) + one + EndChunk(),
      Chunk(kHeaderChunk, {0, 0, 0, 0, kTagRate, 9, 1}) + one + EndChunk(),
  };
  Play({Hum(10)});
  std::vector<int> items;
  for (const Bytes& file : damaged) {
    SCOPED_TRACE(&file - damaged);
    const int item = items.emplace_back(Queue(file));
    Queue(PcmStream({90}));
    const Samples heard = Listen(1400).left;
    EXPECT_EQ(std::ranges::count(heard, 100), 1);
    EXPECT_EQ(std::ranges::count(heard, 10), 1399);
    EXPECT_EQ(StatusOf(item, kSoundFailed).state, kItemDone);
  }
  // A reader that asks later still learns of each.
  for (const int item : items) StatusOf(item, kSoundFailed);
}

TEST_F(StreamTest, WithoutAVoiceAnItemStaysQueued) {
  const int bank = Add({Hum(0, {{kTagPriority, 101}})});
  while (SNDBANK_play(bank, 0, &play) >= 0) continue;
  const int item = Queue(PcmStream(Samples(5000, 1)));
  EXPECT_THAT(Listen(2000).left, Each(0));
  EXPECT_EQ(StatusOf(item).bufferedMs, 700 * 1000 / 22050);
}

TEST_F(StreamTest, AShortFilePlaysThoughItNeverFillsItsPrebuffer) {
  FILESYS_init(0, 0, 16);
  WriteScratchFile("short.asf", PcmStream(Slope(1102, 1, 1)));
  Bytes own(SNDSTREAM_memsize(2, 30) + 32768);
  const int reader = SNDSTREAM_create(&play, 2, 30, own.data(), own.size());
  const int item = SNDSTREAM_queue(reader, 500, "short.asf");
  ASSERT_TRUE(Eventually([&] { return !SND_service() && StatusOf(item).state == kItemPlaying; }));
  EXPECT_EQ(Listen(1102).left, Slope(1102, 1, 1));

  std::vector<Bytes> more(15, memory);
  for (Bytes& block : more) {
    const int number = SNDSTREAM_createfromstream(tap, &play, 3, 8, block.data(), block.size());
    EXPECT_EQ(number, &block == &more.back() ? +kSoundNothingFree : &block - more.data() + 2);
  }
  SND_shutdown();
  FILESYS_shutdown();
}

// --- The codecs ---

TEST_F(StreamTest, DeltaBlocksDecodeWithTheirOwnNibbleOrder) {
  // One channel has predictor 1, shift 8 and the nibbles 4, -1; the other shift 12 and 1, 2.
  const Bytes blocks = Bytes{0x10, 0x8C, 0x41, 0xF2} + Bytes(26);
  const Settings stereo = {
      {kTagCompression, kDeltaCompression}, {kTagChannels, 2}, {kTagLength, 3}};
  Play({{blocks, stereo}});
  Heard heard = Hear(3);
  EXPECT_THAT(heard.left, ElementsAre(1, 2, 0));
  EXPECT_THAT(heard.right, ElementsAre(64, 44, 41));

  Queue(HeaderChunk(stereo) + DataChunk(3, Pcm({1600, 5, 999, 5}) + blocks) + EndChunk());
  heard = Listen(600);
  EXPECT_THAT(Part(heard.left, 0, 4), ElementsAre(1564, 1450, 1360, 0));
  EXPECT_THAT(Part(heard.right, 0, 4), ElementsAre(1, 2, 0, 0));

  // Predictor 2 is 1.796875 and -0.8125.
  Queue(HeaderChunk({{kTagCompression, kDeltaCompression}}) +
        DataChunk(2, Pcm({640, 160, 9, 9}) + Bytes{0x20} + Bytes(14)) + EndChunk());
  EXPECT_THAT(Listen(2).left, ElementsAre(1020, 1313));
}

TEST_F(MixTest, ADeltaLoopRepeatsExactlyFromWithinABlock) {
  Bytes blocks(45);
  for (int i = 0; i < 45; ++i) blocks[i] = i % 15 ? i * 37 : 0x36;
  Play({{blocks,
         {{kTagCompression, kDeltaCompression},
          {kTagLength, 84},
          {kTagLoopStart, 33},
          {kTagLoopEnd, 72}}}});
  const Samples heard = Hear(400).left;
  EXPECT_NE(heard[33], heard[34]);
  EXPECT_EQ(Part(heard, 73, 300), Part(heard, 33, 300));
}

// Bits in the order in which they are read.
struct Bits {
  Bits& Code(std::string_view code) {
    for (const char bit : code) {
      if (bit == ' ') continue;
      if (count % 8 == 0) bytes.push_back(0);
      bytes.back() |= (bit == '1') << count++ % 8;
    }
    return *this;
  }

  Bits& Number(int value, int width) {
    for (int i = 0; i < width; ++i) Code(value >> i & 1 ? "1" : "0");
    return *this;
  }

  // The variable code is for first indexes below 32, and the gains start at 128.
  Bits& Header() { return Number(0, 5).Number(15, 4).Number(0, 6); }

  Bits& Filter(int first_index) {
    Number(first_index, 6);
    for (int k = 1; k < 12; ++k) k < 4 ? Number(32, 6) : Number(16, 5);
    return *this;
  }

  Bits& Subframe(int lag, int pitch_gain, int gain, int phase, bool sparse) {
    return Number(lag, 8).Number(pitch_gain, 4).Number(gain, 6).Number(phase, 1).Number(sparse, 1);
  }

  Bits& ZerosToTheEnd() { return Code("11111111").Number(63, 6); }

  Bytes bytes;
  int count = 0;
};

TEST_F(StreamTest, FrameCodecDecodesFramesWorkedOutByHand) {
  Bits first;
  first.Header().Filter(0);
  // 1, -1, 2, -3, -1, an escape to 9, seven zeros, -6, 0.
  first.Subframe(0, 0, 0, 0, true).Code("10 01 1101 1100 010 11111110 110 1 1111111 000000");
  first.Code("11111100 00").ZerosToTheEnd();
  first.Subframe(2, 5, 0, 0, true).ZerosToTheEnd();  // a third of what was 110 samples before
  first.Subframe(0, 0, 1, 1, false).Code("00 00 00 10").ZerosToTheEnd();
  first.Subframe(0, 0, 0, 0, true).ZerosToTheEnd();
  Samples expected(432);
  for (const auto& [at, pulse] :
       {std::pair{0, 1}, {2, -1}, {4, 2}, {6, -3}, {8, -1}, {10, 9}, {26, -6}}) {
    expected[at] = 128 * pulse;
    expected[110 + at] = std::lround(128 * pulse / 3.0);
  }
  std::ranges::copy(Samples{1, 0, -8, 0, 40, 67, 40, 0, -8, 0, 1}, &expected[216 + 2]);

  Play({{first.bytes, {{kTagCompression, kFrameCompression}, {kTagLength, 432}}}});
  EXPECT_EQ(Hear(432).left, expected);

  // The simple code, with -2 at sample 36, through one pole at -0.515873.
  Bits second;
  second.Filter(42).Subframe(0, 0, 0, 0, true).Number(0, 18).Code("10");
  second.bytes.resize(60);
  Queue(HeaderChunk({{kTagCompression, kFrameCompression}}) +
        DataChunk(500, Bytes{1} + first.bytes) + DataChunk(432, Bytes{0} + second.bytes) +
        EndChunk());
  expected.resize(500);  // a packet that claims more than its bits hold ends in silence
  EXPECT_EQ(Listen(500).left, expected);
  EXPECT_THAT(Part(Listen(432).left, 35, 5), ElementsAre(0, -256, 132, -68, 35));
}

Bytes Vocode(const Samples& samples) {
  VocoderEncoder encoder;
  const std::vector<int16_t> narrow(samples.begin(), samples.end());
  Bytes frames;
  for (size_t at = 0; at < narrow.size(); at += kVocoderSamples) {
    const VocoderFrame frame =
        encoder.Encode(std::span(narrow).subspan(at).first<kVocoderSamples>());
    const auto* const bytes = reinterpret_cast<const uint8_t*>(&frame);
    frames = frames + Bytes(bytes, bytes + sizeof frame);
  }
  return frames;
}

Bytes VocoderStream(const Bytes& frames) {
  return HeaderChunk({{kTagLayout, 1}, {kTagCodec, kVocoderCodec}}) +
         DataChunk(frames.size() / sizeof(VocoderFrame) * kVocoderSamples, Bytes(4) + frames) +
         EndChunk();
}

TEST_F(StreamTest, VocoderDecodesAFrameWorkedOutByHand) {
  // Period 60 and gain one half give pulses of a quarter; the filter halves and inverts.
  Queue(VocoderStream(Bytes{0, 60, 128, 64} + Bytes(9)));
  const Samples heard = Listen(160).left;
  for (const int pulse : {0, 61, 122})
    EXPECT_THAT(Part(heard, pulse, 3), ElementsAre(8192, -4096, 2048));

  EXPECT_THAT(Vocode(Samples(320)), Each(0));
}

TEST_F(StreamTest, AVowelKeepsItsPitchThroughTheVocoder) {
  for (const int period : {55, 80}) {
    Samples vowel(3200);
    for (int i = 0; i < 3200; ++i) {
      const int t = i % period;
      vowel[i] = 9000 * std::exp(-t / 12.0) * (std::sin(t * 0.45) + 0.5 * std::sin(t * 1.1));
    }
    Queue(VocoderStream(Vocode(vowel)));
    const Samples heard = Part(Listen(3600).left, 800, 2000);
    const auto likeness = [&](int lag) {
      double sum = 0;
      for (int i = 0; i < 1800; ++i) sum += 1.0 * heard[i] * heard[i + lag];
      return sum;
    };
    EXPECT_NEAR(std::ranges::max(Slope(100, 25, 1), {}, likeness), period, 1);
    EXPECT_NEAR(std::sqrt(likeness(0) / 1800), 2200, 1100);
  }
}

}  // namespace
