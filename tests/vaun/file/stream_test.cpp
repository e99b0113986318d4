#include "vaun/file/streams/stream.h"

#include "file_fixture.h"
#include "vaun/core/algorithms/bytes.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Chunks = std::vector<Bytes>;

constexpr uint32_t kPicture = STREAM_tag("PICT");
constexpr uint32_t kSound = STREAM_tag("SCxy");
constexpr uint32_t kEnd = STREAM_tag("LAST");

Bytes Chunk(uint32_t tag, int size) {
  Bytes chunk = Noise(size);
  BYTES_putle(BYTES_putle(chunk.data(), tag, 4), size, 4);
  return chunk;
}

Bytes Join(const Chunks& chunks) {
  Bytes joined;
  for (const Bytes& chunk : chunks) joined.insert(joined.end(), chunk.begin(), chunk.end());
  return joined;
}

// Reads a tap to the end of the stream.
Chunks Drain(STREAMTAP* tap) {
  Chunks chunks;
  EXPECT_TRUE(Eventually([&] {
    while (STREAMCHUNK* chunk = STREAM_get(tap)) {
      chunks.push_back(ToBytes(chunk->bytes()));
      STREAM_release(tap, chunk);
    }
    return STREAM_isendofstream(tap);
  }));
  return chunks;
}

// The smallest ring, at an odd address, with sound going to a second tap.
class StreamTest : public FileTest {
 protected:
  StreamTest() { STREAM_setfilter(stream, 1, 0xFFFF, STREAM_tag("SC\0\0"), 2); }
  ~StreamTest() override { STREAM_destroy(stream); }

  Bytes memory = Bytes(1 + STREAM_memsize(3, 3, 2) + 24'576);
  STREAMTAP* stream = STREAM_create(3, 3, 2, &memory[1], memory.size() - 1);
  STREAMTAP* sound = STREAM_taphandle(stream, 2);
};

TEST_F(StreamTest, TwoReadersGetTheirChunksInOrderThroughManyWraps) {
  Chunks all, pictures, sounds;
  std::minstd_rand random;
  const int largest = STREAM_buffersize(stream) - 8;
  for (int i = 0; i < 150; ++i) {
    const int size = i == 70 ? largest : 8 + random() % (i % 5 ? 3000 : largest - 8);
    const bool is_sound = random() % 3 == 0;
    all.push_back(Chunk(is_sound ? kSound : kPicture, size));
    (is_sound ? sounds : pictures).push_back(all.back());
  }
  const Bytes data = Join(all);
  WriteScratchFile("movie", data);

  for (const bool from_file : {true, false}) {
    from_file ? STREAM_queuefile(stream, "movie", 0, 0) : STREAM_queuemem(stream, data, 0, 0);
    std::jthread listener([&] { EXPECT_TRUE(Drain(sound) == sounds); });
    EXPECT_TRUE(Drain(stream) == pictures);
  }
  EXPECT_EQ(STREAM_bufferusage(stream), 0);
}

TEST_F(StreamTest, RequestsEndAtTheirTagLengthOrLastWholeChunk) {
  const Bytes first = Chunk(kPicture, 100), end = Chunk(kEnd, 8), after = Chunk(kPicture, 50);
  const Bytes data = Join({first, end, after});
  WriteScratchFile("whole", data);
  WriteScratchFile("cut", std::span(data).first(data.size() - 1));

  STREAM_queuefile(stream, "whole", 0, kEnd);
  STREAM_queuefile(stream, "cut", 100, 0);
  STREAM_queuefile(stream, "whole", 108, 0);
  EXPECT_EQ(STREAM_queuemem(stream, data, 0, 0), 0u);
  EXPECT_THAT(Drain(stream), ElementsAre(first, end, end, after));

  STREAM_queuemem(stream, data, 0, kEnd);
  STREAM_queuemem(stream, data, 104, 0);
  EXPECT_THAT(Drain(stream), ElementsAre(first, end, first));
}

TEST_F(StreamTest, ABadChunkOrFileEndsOnlyItsOwnRequest) {
  const Bytes good = Chunk(kPicture, 20);
  const uint32_t too_large = STREAM_buffersize(stream);
  const std::pair<uint32_t, uint32_t> headers[] = {
      {kPicture, 0}, {kPicture, 7}, {kPicture, too_large}, {kPicture, 0x01000008}, {~0u, 8}};
  for (const auto& [tag, size] : headers) {
    Bytes data = Join({good, Bytes(40'000)});
    BYTES_putle(BYTES_putle(&data[20], tag, 4), size, 4);
    WriteScratchFile("bad", data);
    STREAM_queuemem(stream, data, 0, 0);
    STREAM_queuemem(stream, good, 0, 0);
    EXPECT_THAT(Drain(stream), ElementsAre(good, good));
    EXPECT_THAT(errors.Take(), ElementsAre(StartsWith("STREAM - invalid chunk (")));
  }

  STREAM_queuefile(stream, "missing", 0, 0);
  STREAM_queuefile(stream, "bad", 0, 0);
  EXPECT_THAT(Drain(stream), ElementsAre(good));
  FILESYS_waitop(FILE_syncop(kDriveC, 255, nullptr));
  EXPECT_THAT(errors.Take(), ElementsAre("STREAM - unable to open file 'missing'\n",
                                         "STREAM - invalid chunk (ff ff ff ff 08 00 00 00)\n"));
}

TEST_F(StreamTest, AFailedReadIsNotTakenForTheEndOfTheFile) {
  const Bytes chunk = Chunk(kPicture, 5000), next = Chunk(kPicture, 20);
  WriteScratchFile("movie", Join({chunk, chunk, chunk}));
  FailAfter<platform::FileOperation::kRead>(1);
  STREAM_queuefile(stream, "movie", 0, 0);
  STREAM_queuemem(stream, next, 0, 0);
  EXPECT_THAT(Drain(stream), ElementsAre(chunk, next));
  FILESYS_waitop(FILE_syncop(kDriveC, 255, nullptr));
  EXPECT_THAT(errors.Take(), ElementsAre("STREAM - failure reading from file 'movie'\n"));
}

TEST_F(StreamTest, CancellingDropsOnlyThatRequestsWaitingChunks) {
  const Bytes before = Chunk(kSound, 30), after = Chunk(kPicture, 40);
  const Bytes long_one = Join(Chunks(50, Chunk(kPicture, 1000)));
  const uint32_t first = STREAM_queuemem(stream, before, 0, 0);
  const uint32_t second = STREAM_queuemem(stream, long_one, 0, 0);
  const uint32_t third = STREAM_queuemem(stream, after, 0, 0);
  EXPECT_EQ(STREAM_state(stream), kStreamWaiting);
  EXPECT_EQ(STREAM_requeststate(stream, first), kRequestRead);
  EXPECT_EQ(STREAM_requeststate(stream, third), kRequestQueued);
  EXPECT_EQ(STREAM_taprequestid(sound), first);
  EXPECT_EQ(STREAM_taprequestid(stream), second);

  STREAMCHUNK* held = STREAM_get(stream);
  STREAM_cancelrequest(stream, second);
  EXPECT_EQ(STREAM_bufferusage(stream), 1030);
  EXPECT_EQ(held->tag(), kPicture);
  STREAM_release(stream, held);
  STREAM_release(stream, held);
  EXPECT_THAT(errors.Take(), ElementsAre("STREAM_release - chunk has already been released\n"));
  STREAM_release(sound, STREAM_get(sound));
  EXPECT_THAT(Drain(stream), ElementsAre(after));
}

TEST_F(StreamTest, AKilledStreamStartsAfresh) {
  WriteScratchFile("long", Join(Chunks(100, Chunk(kSound, 1000))));
  const Bytes next = Chunk(kPicture, 9000);
  WriteScratchFile("next", next);
  for (int round = 0; round < 20; ++round) {
    STREAM_queuefile(stream, "long", 0, 0);
    STREAM_queuefile(stream, "long", 0, 0);
    if (round % 2) {
      ASSERT_TRUE(Eventually([&] { return STREAM_gettable(sound) > 0; }));
    }
    STREAM_kill(stream);
    STREAM_queuefile(stream, "next", 0, 0);
    EXPECT_THAT(Drain(stream), ElementsAre(next));
    EXPECT_THAT(Drain(sound), IsEmpty());
  }
  STREAM_queuefile(stream, "long", 0, 0);  // to be destroyed while it reads
}

TEST_F(StreamTest, AGreedyStreamOvertakesOtherWork) {
  WriteScratchFile("movie", Chunk(kPicture, 100));
  STREAM_setpriority(stream, 150, 0);
  WithDeviceHeld([&] {
    STREAM_queuefile(stream, "movie", 0, 0);
    FILESYS_waitop(FILE_syncop(kDriveC, 0, nullptr));
    EXPECT_EQ(STREAM_gettable(stream), 0);
    STREAM_setgreedylevel(stream, 50);
    EXPECT_EQ(Drain(stream).size(), 1u);
  });
}

TEST_F(StreamTest, FiltersDiscardAndMisuseIsReported) {
  STREAM_setfilter(stream, 2, ~0u, kEnd, kStreamDiscardTap);
  STREAM_setfilter(stream, 3, 0, 0, kStreamAbortTap);
  STREAM_queuemem(stream, Join({Chunk(kEnd, 9), Chunk(kPicture, 9), Chunk(kSound, 10)}), 0, 0);
  EXPECT_EQ(STREAM_bufferusage(stream), 10);

  STREAM_setfilter(stream, 3, 1, 1, 1);
  STREAM_setfilter(stream, 1, 1, 1, 3);
  STREAM_get(nullptr);
  Bytes other(100'000);
  EXPECT_FALSE(STREAM_create(2, 1, 1, other.data(), STREAM_memsize(2, 1, 1) + 24'575));
  EXPECT_FALSE(STREAM_create(2, 2, 3, other.data(), other.size()));
  EXPECT_THAT(errors.Take(), ElementsAre("STREAM - chunk received at abort tap\n",
                                         "STREAM_setfilter - last filter must be null\n",
                                         "STREAM_setfilter - invalid tap number\n",
                                         "STREAM_get - invalid stream handle\n",
                                         "STREAM_create - stream buffer too small\n",
                                         "STREAM_create - invalid number of taps (3)\n"));
}

}  // namespace
